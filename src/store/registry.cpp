#include "store/registry.h"

#include <cstring>

namespace {

using namespace platform;

// The root a path names, on the local machine or connected on another one,
// and the subkey below it.
struct KeyBase {
    RegKey Root = 0;
    // Set only after a successful connection, so that CloseBase closes a connected root and leaves
    // a local one open.
    bool Remote = false;
    const char* SubKey = ""; // the tail of the path
};

bool IsLocal(const char* machine) {
    return machine == nullptr || std::strcmp(machine, ".") == 0;
}

bool OpenBase(const char* keyPath, const char* machine, KeyBase* base) {
    RegRoot root;
    if (!RegRootFromPath(keyPath, &root))
        return false;
    if (IsLocal(machine)) {
        base->Root = RegistryRootKey(root);
    } else {
        if (RegistryConnect(machine, root, &base->Root) != 0)
            return false;
        base->Remote = true;
    }
    base->SubKey = RegSubKeyFromPath(keyPath);
    return true;
}

void CloseBase(const KeyBase& base) {
    if (base.Remote)
        RegistryCloseKey(base.Root);
}

using OpenFn = uint32_t (*)(RegKey, const char*, RegKey*);

// The key of a path, opened by `open` and closed, with a remote root it was
// reached through, when it goes.
struct PathKey {
    PathKey(const char* keyPath, const char* machine, OpenFn open) {
        if (!OpenBase(keyPath, machine, &Base))
            return;
        // A failed open resets Key to 0, the one sign of failure that callers and the destructor
        // look at. A connected root is still closed later.
        if (open(Base.Root, Base.SubKey, &Key) != 0)
            Key = 0;
    }
    ~PathKey() {
        // The subkey goes before the root it was reached through.
        if (Key != 0)
            RegistryCloseKey(Key);
        CloseBase(Base);
    }
    // A copy would close the same handles a second time.
    PathKey(const PathKey&) = delete;
    PathKey& operator=(const PathKey&) = delete;

    KeyBase Base;
    RegKey Key = 0;
};

// The one value read, with room for twice the bytes it may have: a text is
// measured in UTF-16 on its way through the registry, up to twice the bytes
// it has in the code page, and what was read decides.
uint8_t g_ValueBytes[2 * kRegValueRoom];
// The text last made of a value, and the bytes of one being written.
char g_ValueText[RegTextRoom(kRegValueRoom)];
uint8_t g_WriteBytes[kRegValueRoom];

} // namespace

bool RegKeyCreate(const char* keyPath, const char* machine) {
    // The temporary lives to the end of the full expression, so Key is compared before the
    // destructor closes it.
    return PathKey(keyPath, machine, RegistryCreateKey).Key != 0;
}

RegValueFound RegValueQuery(const char* keyPath, const char* valueName, const char* machine) {
    RegValueFound found{RegValueFound::Missing, 0, 0, g_ValueBytes};
    PathKey key(keyPath, machine, RegistryOpenKey);
    if (key.Key == 0)
        return found;
    uint32_t size = 2 * kRegValueRoom;
    const uint32_t rc = RegistryQueryValue(key.Key, valueName, &found.Type, g_ValueBytes, &size);
    if (rc == kErrorMoreData || (rc == 0 && size > kRegValueRoom))
        found.What = RegValueFound::TooLong;
    else if (rc == 0) {
        found.What = RegValueFound::Read;
        found.Size = size;
    }
    return found;
}

bool RegValueExists(const char* keyPath, const char* valueName, const char* machine) {
    return RegValueQuery(keyPath, valueName, machine).What != RegValueFound::Missing;
}

const char* RegFoundText(const RegValueFound& found) {
    if (found.What != RegValueFound::Read)
        g_ValueText[0] = '\0';
    else
        RegDataToText(found.Type, found.Data, found.Size, g_ValueText);
    return g_ValueText;
}

const char* RegValueRead(const char* keyPath, const char* valueName, const char* machine) {
    return RegFoundText(RegValueQuery(keyPath, valueName, machine));
}

bool RegValueWrite(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                   const char* machine) {
    uint32_t size = 0;
    if (!RegTextToData(type, data, g_WriteBytes, sizeof g_WriteBytes, &size))
        return false;
    PathKey key(keyPath, machine, RegistryOpenKeyForWriting);
    return key.Key != 0 && RegistrySetValue(key.Key, valueName, type, g_WriteBytes, size) == 0;
}

bool RegValueCreate(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                    const char* machine) {
    // The result can be passed over, because RegValueWrite opens the key itself and returns false
    // when it cannot.
    RegKeyCreate(keyPath, machine);
    return RegValueWrite(keyPath, valueName, data, type, machine);
}

bool RegValueDelete(const char* keyPath, const char* valueName, const char* machine) {
    PathKey key(keyPath, machine, RegistryOpenKeyForWriting);
    return key.Key != 0 && RegistryDeleteValue(key.Key, valueName) == 0;
}
