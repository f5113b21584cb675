/*
 * A test-only iphlpapi.dll. It is placed in the prefix's system directory for
 * 32-bit programs, where the program loads IPHLPAPI from, with a copy of
 * Wine's own iphlpapi.dll named iphlpapi_wine.dll beside it, and chosen for
 * pelmora.exe alone through the prefix's AppDefaults DllOverrides. Every export
 * but GetIfTable is forwarded to the copy (see the generated .def file).
 *
 * GetIfTable calls the copy's GetIfTable and changes only the rows of type
 * PPP (23) that carry no physical address: those get the six-byte address
 * 00-53-45-00-00-00 that Windows gives its RAS adapter, and their octet
 * counters get the fixed offsets that the test asks for through the
 * environment variables NETBED_IN_OFFSET and NETBED_OUT_OFFSET (decimal,
 * added modulo 2^32; absent or not a number means 0), so that a 32-bit
 * wrap comes within seconds.
 */
#include <windows.h>
#include <iphlpapi.h>
#include <stdlib.h>
#include <string.h>

typedef DWORD(WINAPI* GetIfTableFn)(PMIB_IFTABLE, PULONG, BOOL);

static HMODULE g_self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

/* Wine's copy, loaded by its full path beside this dll, never by a bare name. */
static GetIfTableFn RealGetIfTable(void) {
    static GetIfTableFn real;
    if (real)
        return real;
    WCHAR path[MAX_PATH + 32];
    DWORD length = GetModuleFileNameW(g_self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return NULL;
    WCHAR* name = path + length;
    while (name > path && name[-1] != L'\\' && name[-1] != L'/')
        name--;
    static const WCHAR kCopy[] = L"iphlpapi_wine.dll";
    memcpy(name, kCopy, sizeof kCopy);
    HMODULE copy = LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!copy)
        return NULL;
    real = (GetIfTableFn)(void*)GetProcAddress(copy, "GetIfTable");
    return real;
}

static DWORD Offset(const char* name) {
    char text[32];
    DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    if (length == 0 || length >= sizeof text)
        return 0;
    char* end = NULL;
    unsigned long long value = strtoull(text, &end, 10);
    if (*end || text[0] == '-')
        return 0;
    return (DWORD)value;
}

DWORD WINAPI GetIfTable(PMIB_IFTABLE table, PULONG size, BOOL order) {
    GetIfTableFn real = RealGetIfTable();
    if (!real)
        return ERROR_NOT_SUPPORTED;
    DWORD result = real(table, size, order);
    if (result != NO_ERROR || !table)
        return result;
    static const BYTE kRasAddress[6] = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00};
    DWORD in_offset = Offset("NETBED_IN_OFFSET");
    DWORD out_offset = Offset("NETBED_OUT_OFFSET");
    for (DWORD i = 0; i < table->dwNumEntries; i++) {
        MIB_IFROW* row = &table->table[i];
        if (row->dwType != IF_TYPE_PPP || row->dwPhysAddrLen != 0)
            continue;
        memset(row->bPhysAddr, 0, sizeof row->bPhysAddr);
        memcpy(row->bPhysAddr, kRasAddress, sizeof kRasAddress);
        row->dwPhysAddrLen = sizeof kRasAddress;
        row->dwInOctets += in_offset;
        row->dwOutOctets += out_offset;
    }
    return result;
}
