/* A stand-in IPHLPAPI.DLL planted beside a test program: its interface table
   is one PPP row that no system has, index 0x504C4E54 ("PLNT"). */
#include <windows.h>
#include <iphlpapi.h>
#include <string.h>

__declspec(dllexport) DWORD WINAPI GetIfTable(PMIB_IFTABLE table, PULONG size, BOOL order) {
    (void)order;
    if (size == NULL)
        return ERROR_INVALID_PARAMETER;
    if (table == NULL || *size < sizeof(MIB_IFTABLE)) {
        *size = sizeof(MIB_IFTABLE);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    memset(table, 0, sizeof(MIB_IFTABLE));
    table->dwNumEntries = 1;
    MIB_IFROW* row = &table->table[0];
    row->dwIndex = 0x504C4E54;
    row->dwType = IF_TYPE_PPP;
    row->dwPhysAddrLen = 6;
    memcpy(row->bPhysAddr, "PLANTD", 6);
    row->dwInOctets = 1234;
    row->dwOutOctets = 5678;
    return NO_ERROR;
}
