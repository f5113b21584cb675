// The newer interface table, read where the system has it. Its types need
// the IP definitions (ws2ipdef.h) before iphlpapi.h, and those need Winsock
// 2's headers before windows.h brings in the old ones: so this file of its
// own, with its system headers first.
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include "platform/win32/interface_table2.h"
#include "platform/win32/system_library.h"

#include <cstring>

namespace {

static_assert(sizeof(MIB_IF_ROW2) == 1352, "MIB_IF_ROW2 layout");

// The newer table (Windows Vista and later), with 64-bit counters; the
// system allocates it and FreeMibTable gives it back.
using GetIfTable2Fn = DWORD(WINAPI*)(PMIB_IF_TABLE2*);
using FreeMibTableFn = VOID(WINAPI*)(PVOID);
GetIfTable2Fn g_GetIfTable2 = nullptr;
FreeMibTableFn g_FreeMibTable = nullptr;
bool g_NoTable2 = false; // looked for once and not there: the older table only

// A text of the row in the ANSI code page, as the settings' texts are; the
// row's field need not end with a '\0' when it is full.
template <size_t N>
void CopyWideText(char (&to)[platform::kInterfaceNameRoom], const WCHAR (&from)[N]) {
    int length = 0;
    while (length < static_cast<int>(N) && from[length] != L'\0')
        ++length;
    const int written =
        WideCharToMultiByte(CP_ACP, 0, from, length, to, sizeof to - 1, nullptr, nullptr);
    to[written > 0 ? written : 0] = '\0'; // too long for the room, or not to be had: no name
}

} // namespace

namespace win32 {

bool ReadInterfaceTable2(platform::InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount,
                         uint32_t* result) {
    if (g_NoTable2)
        return false;
    const GetIfTable2Fn getIfTable2 =
        win32::SystemFunction(&g_GetIfTable2, "IPHLPAPI.DLL", "GetIfTable2");
    const FreeMibTableFn freeMibTable =
        win32::SystemFunction(&g_FreeMibTable, "IPHLPAPI.DLL", "FreeMibTable");
    if (getIfTable2 == nullptr || freeMibTable == nullptr) {
        g_NoTable2 = true; // XP: the functions are not there
        return false;
    }
    MIB_IF_TABLE2* table = nullptr;
    if (getIfTable2(&table) != NO_ERROR || table == nullptr)
        return false;
    const uint32_t n = table->NumEntries;
    if (n > capacity) {
        freeMibTable(table);
        *rowCount = n;
        *result = platform::kErrorInsufficientBuffer;
        return true;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const MIB_IF_ROW2& src = table->Table[i];
        platform::InterfaceRow& dst = rows[i];
        dst.Index = src.InterfaceIndex;
        dst.Type = src.Type;
        dst.PhysAddrLength = src.PhysicalAddressLength;
        std::memcpy(dst.PhysAddr, src.PhysicalAddress, sizeof dst.PhysAddr);
        dst.InOctets = src.InOctets;
        dst.OutOctets = src.OutOctets;
        dst.CounterBits = 64;
        dst.Filter = src.InterfaceAndOperStatusFlags.FilterInterface != FALSE;
        CopyWideText(dst.Name, src.Alias);
        CopyWideText(dst.Description, src.Description);
    }
    freeMibTable(table);
    *rowCount = n;
    *result = platform::kNoError;
    return true;
}

} // namespace win32
