/*
 * probe_iftable: prints what a Win32 program sees of the interface table and
 * the connection state, for checking the traffic test bed under Wine.
 *
 *   probe_iftable.exe [SAMPLES [INTERVAL_MS]]
 *
 * Each sample prints one line per interface row and one line for the
 * connection state:
 *   row index=I type=T addr=XX-XX-.. addrlen=L in=IN out=OUT oper=S descr=NAME
 *   connected=0|1 flags=0xF
 * then, where the system has the newer table (GetIfTable2), one line per row
 * of it:
 *   row2 index=I type=T addrlen=L in=IN out=OUT alias=ALIAS descr=DESCRIPTION
 * (counters in 64 bits, texts in UTF-8), then a line "end" (or "error
 * getiftable=CODE"), and flushes, so that a script can read samples as they
 * come.
 */
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <wininet.h>
#include <stdio.h>
#include <stdlib.h>

static void PrintAddress(const MIB_IFROW* row) {
    if (row->dwPhysAddrLen == 0) {
        printf("-");
        return;
    }
    for (DWORD i = 0; i < row->dwPhysAddrLen && i < MAXLEN_PHYSADDR; i++)
        printf(i ? "-%02X" : "%02X", row->bPhysAddr[i]);
}

typedef DWORD(WINAPI* GetIfTable2Fn)(PMIB_IF_TABLE2*);
typedef VOID(WINAPI* FreeMibTableFn)(PVOID);

static void PrintUtf8(const WCHAR* text) {
    char utf8[1024];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
        utf8[0] = '\0';
    printf("%s", utf8);
}

static void SampleTable2(void) {
    HMODULE iphlpapi = GetModuleHandleA("iphlpapi.dll");
    GetIfTable2Fn get =
        iphlpapi ? (GetIfTable2Fn)(void*)GetProcAddress(iphlpapi, "GetIfTable2") : NULL;
    FreeMibTableFn release =
        iphlpapi ? (FreeMibTableFn)(void*)GetProcAddress(iphlpapi, "FreeMibTable") : NULL;
    MIB_IF_TABLE2* table = NULL;
    if (!get || !release || get(&table) != NO_ERROR || !table)
        return;
    for (ULONG i = 0; i < table->NumEntries; i++) {
        const MIB_IF_ROW2* row = &table->Table[i];
        printf("row2 index=%lu type=%lu addrlen=%lu in=%llu out=%llu alias=",
               (unsigned long)row->InterfaceIndex, (unsigned long)row->Type,
               (unsigned long)row->PhysicalAddressLength, (unsigned long long)row->InOctets,
               (unsigned long long)row->OutOctets);
        PrintUtf8(row->Alias);
        printf(" descr=");
        PrintUtf8(row->Description);
        printf("\n");
    }
    release(table);
}

static int Sample(void) {
    static BYTE buffer[1 << 20];
    MIB_IFTABLE* table = (MIB_IFTABLE*)buffer;
    ULONG size = sizeof buffer;
    DWORD result = GetIfTable(table, &size, FALSE);
    if (result != NO_ERROR) {
        printf("error getiftable=%lu\n", (unsigned long)result);
    } else {
        for (DWORD i = 0; i < table->dwNumEntries; i++) {
            const MIB_IFROW* row = &table->table[i];
            printf("row index=%lu type=%lu addr=", (unsigned long)row->dwIndex,
                   (unsigned long)row->dwType);
            PrintAddress(row);
            printf(" addrlen=%lu in=%lu out=%lu oper=%lu descr=%.*s\n",
                   (unsigned long)row->dwPhysAddrLen, (unsigned long)row->dwInOctets,
                   (unsigned long)row->dwOutOctets, (unsigned long)row->dwOperStatus,
                   (int)(row->dwDescrLen < MAXLEN_IFDESCR ? row->dwDescrLen : MAXLEN_IFDESCR),
                   (const char*)row->bDescr);
        }
    }
    SampleTable2();
    DWORD flags = 0;
    BOOL connected = InternetGetConnectedState(&flags, 0);
    printf("connected=%d flags=0x%lx\n", connected ? 1 : 0, (unsigned long)flags);
    printf("end\n");
    fflush(stdout);
    return result == NO_ERROR;
}

int main(int argc, char** argv) {
    int samples = argc > 1 ? atoi(argv[1]) : 1;
    int interval = argc > 2 ? atoi(argv[2]) : 1000;
    int ok = 1;
    for (int i = 0; i < samples || samples <= 0; i++) {
        if (i)
            Sleep((DWORD)interval);
        ok = Sample() && ok;
    }
    return ok ? 0 : 1;
}
