// The seam's registry operations, on Win32 (ADVAPI32).

#include "platform/platform.h"

#include <windows.h>

namespace platform {

// Value types pass through RegistryQueryValue and RegistrySetValue as plain numbers, so they must
// be equal on both sides.
static_assert(kRegSz == REG_SZ && kRegExpandSz == REG_EXPAND_SZ && kRegBinary == REG_BINARY &&
                  kRegDword == REG_DWORD,
              "value types");
// The functions below return the system's codes unchanged, and callers compare them with these
// constants.
static_assert(kErrorMoreData == ERROR_MORE_DATA && kErrorAccessDenied == ERROR_ACCESS_DENIED &&
                  kErrorFileNotFound == ERROR_FILE_NOT_FOUND &&
                  kErrorBadPathname == ERROR_BAD_PATHNAME,
              "error codes");

namespace {
HKEY Key(RegKey key) {
    return reinterpret_cast<HKEY>(key);
}
RegKey Number(HKEY key) {
    return reinterpret_cast<RegKey>(key);
}

// The root keys' handles are these numbers, as the headers write them:
// ((HKEY)(ULONG_PTR)((LONG)0x80000000)) and on.
HKEY RootHandle(RegRoot root) {
    return reinterpret_cast<HKEY>(
        static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000u | static_cast<uint32_t>(root))));
}

// Hands out the opened key, or 0 when the call failed. Called after the
// opening call, never in the same expression: `opened` is read here.
uint32_t Opened(LONG rc, HKEY opened, RegKey* key) {
    *key = rc == ERROR_SUCCESS ? Number(opened) : 0;
    // The code is returned beside the key, so that a caller can tell a missing key from a refused
    // one.
    return static_cast<uint32_t>(rc);
}
} // namespace

RegKey RegistryRootKey(RegRoot root) {
    return Number(RootHandle(root));
}

// The key handed out is the caller's to close with RegistryCloseKey, as are those from the create
// and open calls below.
uint32_t RegistryConnect(const char* machine, RegRoot root, RegKey* remote) {
    HKEY opened = nullptr;
    const LONG rc = RegConnectRegistryA(machine, RootHandle(root), &opened);
    return Opened(rc, opened, remote);
}

uint32_t RegistryCreateKey(RegKey base, const char* subkey, RegKey* key) {
    HKEY opened = nullptr;
    // Opens the key if it exists and otherwise creates it, with the missing keys on the way to it.
    // Full access is asked for, so an existing key the user may only read gives an access error.
    const LONG rc = RegCreateKeyExA(Key(base), subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    return Opened(rc, opened, key);
}

uint32_t RegistryOpenKey(RegKey base, const char* subkey, RegKey* key) {
    HKEY opened = nullptr;
    const LONG rc = RegOpenKeyExA(Key(base), subkey, 0, MAXIMUM_ALLOWED, &opened);
    return Opened(rc, opened, key);
}

uint32_t RegistryOpenKeyForWriting(RegKey base, const char* subkey, RegKey* key) {
    HKEY opened = nullptr;
    // A key without write permission fails here, at the opening, rather than at the first write.
    const LONG rc = RegOpenKeyExA(Key(base), subkey, 0, KEY_ALL_ACCESS, &opened);
    return Opened(rc, opened, key);
}

// On entry *size is the room in `data`, on return the bytes the value has. With room for 10 and a
// value of 24 the result is kErrorMoreData and *size is 24. A stored text need not end with '\0',
// so the caller must see to that.
uint32_t RegistryQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data,
                            uint32_t* size) {
    DWORD t = 0;
    DWORD s = *size;
    const LONG rc = RegQueryValueExA(Key(key), name, nullptr, &t, data, &s);
    *type = t;
    *size = s;
    return static_cast<uint32_t>(rc);
}

uint32_t RegistrySetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data,
                          uint32_t size) {
    // For a text the size counts the '\0' as well: "abc" is 4 bytes.
    return static_cast<uint32_t>(RegSetValueExA(Key(key), name, 0, type, data, size));
}

uint32_t RegistryDeleteValue(RegKey key, const char* name) {
    return static_cast<uint32_t>(RegDeleteValueA(Key(key), name));
}

void RegistryCloseKey(RegKey key) {
    RegCloseKey(Key(key));
}

} // namespace platform
