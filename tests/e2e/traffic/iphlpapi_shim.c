/*
 * A test-only iphlpapi.dll. It is placed in the prefix's system directory for
 * 32-bit programs, where the program loads IPHLPAPI from, with a copy of
 * Wine's own iphlpapi.dll named iphlpapi_wine.dll beside it, and chosen for
 * pelmora.exe alone through the prefix's AppDefaults DllOverrides. Every export
 * but GetIfTable, GetIfTable2 and their one-row forms GetIfEntry and
 * GetIfEntry2 is forwarded to the copy (see the generated .def file).
 *
 * GetIfTable calls the copy's GetIfTable and changes only the rows of type
 * PPP (23) that carry no physical address: those get the six-byte address
 * 00-53-45-00-00-00 that Windows gives its RAS adapter, and their octet
 * counters get the fixed offsets that the test asks for through the
 * environment variables NETBED_IN_OFFSET and NETBED_OUT_OFFSET (decimal,
 * added modulo 2^32; absent or not a number means 0), so that a 32-bit
 * wrap comes within seconds.
 *
 * A row whose name (bDescr, or the alias in the newer table) is the one in
 * NETBED_WWAN_NAME gets the type of a mobile broadband row (243).
 *
 * GetIfTable2, the newer table, answers only when NETBED_TABLE2 is 1 (with
 * Wine's table changed in the same way, the offsets added to the 64-bit
 * counters); otherwise it fails with ERROR_NOT_SUPPORTED and the program
 * reads the older table, as after a failure of the newer one. GetIfEntry and
 * GetIfEntry2 change the row they read as the tables change theirs.
 */
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <stdlib.h>
#include <string.h>

typedef DWORD(WINAPI* GetIfTableFn)(PMIB_IFTABLE, PULONG, BOOL);
typedef DWORD(WINAPI* GetIfTable2Fn)(PMIB_IF_TABLE2*);
typedef DWORD(WINAPI* GetIfEntryFn)(PMIB_IFROW);
typedef DWORD(WINAPI* GetIfEntry2Fn)(PMIB_IF_ROW2);

/* A mobile broadband row (GSM), which this Wine's headers do not name. */
enum { kIfTypeWwanPp = 243 };

static HMODULE g_self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

/* A function of Wine's copy, loaded by its full path beside this dll, never
 * by a bare name. */
static FARPROC RealFunction(const char* function) {
    static HMODULE copy;
    if (!copy) {
        WCHAR path[MAX_PATH + 32];
        DWORD length = GetModuleFileNameW(g_self, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return NULL;
        WCHAR* name = path + length;
        while (name > path && name[-1] != L'\\' && name[-1] != L'/')
            name--;
        static const WCHAR kCopy[] = L"iphlpapi_wine.dll";
        memcpy(name, kCopy, sizeof kCopy);
        copy = LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!copy)
            return NULL;
    }
    return GetProcAddress(copy, function);
}

static int WwanName(const char* name) {
    char wanted[260];
    DWORD length = GetEnvironmentVariableA("NETBED_WWAN_NAME", wanted, sizeof wanted);
    return length != 0 && length < sizeof wanted && strcmp(name, wanted) == 0;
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

/* A row as the test bed shows it: the named row made a mobile one, a PPP row
 * without an address given the RAS adapter's, with the counter offsets. */
static void ChangeRow(MIB_IFROW* row, DWORD in_offset, DWORD out_offset) {
    static const BYTE kRasAddress[6] = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00};
    char descr[MAXLEN_IFDESCR + 1];
    DWORD descr_length = row->dwDescrLen < MAXLEN_IFDESCR ? row->dwDescrLen : MAXLEN_IFDESCR;
    memcpy(descr, row->bDescr, descr_length);
    descr[descr_length] = '\0';
    if (WwanName(descr))
        row->dwType = kIfTypeWwanPp;
    if (row->dwType != IF_TYPE_PPP || row->dwPhysAddrLen != 0)
        return;
    memset(row->bPhysAddr, 0, sizeof row->bPhysAddr);
    memcpy(row->bPhysAddr, kRasAddress, sizeof kRasAddress);
    row->dwPhysAddrLen = sizeof kRasAddress;
    row->dwInOctets += in_offset;
    row->dwOutOctets += out_offset;
}

static void ChangeRow2(MIB_IF_ROW2* row, DWORD in_offset, DWORD out_offset) {
    static const BYTE kRasAddress[6] = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00};
    char alias[260];
    if (WideCharToMultiByte(CP_ACP, 0, row->Alias, -1, alias, sizeof alias, NULL, NULL) &&
        WwanName(alias))
        row->Type = kIfTypeWwanPp;
    if (row->Type != IF_TYPE_PPP || row->PhysicalAddressLength != 0)
        return;
    memset(row->PhysicalAddress, 0, sizeof row->PhysicalAddress);
    memcpy(row->PhysicalAddress, kRasAddress, sizeof kRasAddress);
    row->PhysicalAddressLength = sizeof kRasAddress;
    row->InOctets += in_offset;
    row->OutOctets += out_offset;
}

/* The newer table and its rows answer only when the test asks for them. */
static int Table2Wanted(void) {
    char wanted[8];
    DWORD length = GetEnvironmentVariableA("NETBED_TABLE2", wanted, sizeof wanted);
    return length == 1 && wanted[0] == '1';
}

DWORD WINAPI GetIfTable(PMIB_IFTABLE table, PULONG size, BOOL order) {
    GetIfTableFn real = (GetIfTableFn)(void*)RealFunction("GetIfTable");
    if (!real)
        return ERROR_NOT_SUPPORTED;
    DWORD result = real(table, size, order);
    if (result != NO_ERROR || !table)
        return result;
    DWORD in_offset = Offset("NETBED_IN_OFFSET");
    DWORD out_offset = Offset("NETBED_OUT_OFFSET");
    for (DWORD i = 0; i < table->dwNumEntries; i++)
        ChangeRow(&table->table[i], in_offset, out_offset);
    return result;
}

DWORD WINAPI GetIfEntry(PMIB_IFROW row) {
    GetIfEntryFn real = (GetIfEntryFn)(void*)RealFunction("GetIfEntry");
    if (!real)
        return ERROR_NOT_SUPPORTED;
    DWORD result = real(row);
    if (result == NO_ERROR && row)
        ChangeRow(row, Offset("NETBED_IN_OFFSET"), Offset("NETBED_OUT_OFFSET"));
    return result;
}

DWORD WINAPI GetIfTable2(PMIB_IF_TABLE2* table) {
    if (!Table2Wanted())
        return ERROR_NOT_SUPPORTED;
    GetIfTable2Fn real = (GetIfTable2Fn)(void*)RealFunction("GetIfTable2");
    if (!real)
        return ERROR_NOT_SUPPORTED;
    DWORD result = real(table);
    if (result != NO_ERROR || !table || !*table)
        return result;
    DWORD in_offset = Offset("NETBED_IN_OFFSET");
    DWORD out_offset = Offset("NETBED_OUT_OFFSET");
    for (ULONG i = 0; i < (*table)->NumEntries; i++)
        ChangeRow2(&(*table)->Table[i], in_offset, out_offset);
    return result;
}

DWORD WINAPI GetIfEntry2(PMIB_IF_ROW2 row) {
    if (!Table2Wanted())
        return ERROR_NOT_SUPPORTED;
    GetIfEntry2Fn real = (GetIfEntry2Fn)(void*)RealFunction("GetIfEntry2");
    if (!real)
        return ERROR_NOT_SUPPORTED;
    DWORD result = real(row);
    if (result == NO_ERROR && row)
        ChangeRow2(row, Offset("NETBED_IN_OFFSET"), Offset("NETBED_OUT_OFFSET"));
    return result;
}
