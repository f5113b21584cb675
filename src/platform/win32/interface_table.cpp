// The interface table and its rows: the newer table where the system has it,
// the older one else, both from IPHLPAPI loaded at run time from the system
// directory. The newer table's types need the IP definitions (ws2ipdef.h)
// before iphlpapi.h, and those need Winsock 2's headers before windows.h
// brings in the old ones: so this file of its own, with its system headers
// first.
#include <winsock2.h>
#include <windows.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include "platform/platform.h"
#include "platform/win32/system_library.h"

#include <cstdlib>
#include <cstring>

namespace {

static_assert(sizeof(MIB_IF_ROW2) == 1352, "MIB_IF_ROW2 layout");
static_assert(sizeof(MIB_IFROW) == 860, "MIB_IFROW layout");
constexpr uint32_t kRowBytes = sizeof(MIB_IFROW);

// The newer table (Windows Vista and later), with 64-bit counters; the
// system allocates it and FreeMibTable gives it back.
using GetIfTable2Fn = DWORD(WINAPI*)(PMIB_IF_TABLE2*);
using FreeMibTableFn = VOID(WINAPI*)(PVOID);
using GetIfEntry2Fn = DWORD(WINAPI*)(PMIB_IF_ROW2);
using GetIfTableFn = DWORD(WINAPI*)(PMIB_IFTABLE, PULONG, BOOL);
using GetIfEntryFn = DWORD(WINAPI*)(PMIB_IFROW);
using GetNumberOfInterfacesFn = DWORD(WINAPI*)(PDWORD);
using GetIpForwardTableFn = DWORD(WINAPI*)(PMIB_IPFORWARDTABLE, PULONG, BOOL);
GetIfTable2Fn g_GetIfTable2 = nullptr;
FreeMibTableFn g_FreeMibTable = nullptr;
GetIfEntry2Fn g_GetIfEntry2 = nullptr;
GetIfTableFn g_GetIfTable = nullptr;
GetIfEntryFn g_GetIfEntry = nullptr;
GetNumberOfInterfacesFn g_GetNumberOfInterfaces = nullptr;
GetIpForwardTableFn g_GetIpForwardTable = nullptr;

template <typename Fn> Fn Iphlpapi(Fn* slot, const char* name) {
    return win32::SystemFunction(slot, "IPHLPAPI.DLL", name);
}

// The older table's raw buffer: room for as many rows as the core asks for,
// kept between calls (441,184 bytes for the usual 513 rows). GetIfTable
// writes every byte that is read back, so the room is not cleared: pages the
// table never reaches are never touched.
unsigned char* g_TableBuffer = nullptr;
size_t g_TableBytes = 0;

unsigned char* TableBuffer(uint32_t rows) {
    const size_t bytes = sizeof(DWORD) + static_cast<size_t>(rows) * kRowBytes;
    if (g_TableBytes < bytes) {
        void* grown = std::realloc(g_TableBuffer, bytes);
        if (grown == nullptr)
            return nullptr;
        g_TableBuffer = static_cast<unsigned char*>(grown);
        g_TableBytes = bytes;
    }
    return g_TableBuffer;
}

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

// bDescr, which need not end with '\0', as the row's name.
void CopyText(char (&to)[platform::kInterfaceNameRoom], const char* from, size_t length) {
    size_t n = 0;
    while (n < length && n + 1 < sizeof to && from[n] != '\0')
        ++n;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void FromRow2(const MIB_IF_ROW2& src, platform::InterfaceRow& dst) {
    dst.Index = src.InterfaceIndex;
    dst.Type = src.Type;
    dst.OperStatus = static_cast<uint32_t>(src.OperStatus);
    dst.PhysAddrLength = src.PhysicalAddressLength;
    std::memcpy(dst.PhysAddr, src.PhysicalAddress, sizeof dst.PhysAddr);
    dst.InOctets = src.InOctets;
    dst.OutOctets = src.OutOctets;
    dst.Luid = src.InterfaceLuid.Value;
    dst.CounterBits = 64;
    dst.Filter = src.InterfaceAndOperStatusFlags.FilterInterface != FALSE;
    CopyWideText(dst.Name, src.Alias);
    CopyWideText(dst.Description, src.Description);
}

void FromRow(const MIB_IFROW& src, platform::InterfaceRow& dst) {
    dst.Index = src.dwIndex;
    dst.Type = src.dwType;
    dst.OperStatus = src.dwOperStatus;
    dst.PhysAddrLength = src.dwPhysAddrLen;
    std::memcpy(dst.PhysAddr, src.bPhysAddr, sizeof dst.PhysAddr);
    dst.InOctets = src.dwInOctets;
    dst.OutOctets = src.dwOutOctets;
    dst.Luid = 0;
    dst.CounterBits = 32;
    dst.Filter = false;
    CopyText(dst.Name, reinterpret_cast<const char*>(src.bDescr),
             src.dwDescrLen < sizeof src.bDescr ? src.dwDescrLen : sizeof src.bDescr);
    std::memcpy(dst.Description, dst.Name, sizeof dst.Description);
}

} // namespace

namespace platform {

uint32_t ReadInterfaceTable2(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    const GetIfTable2Fn getIfTable2 = Iphlpapi(&g_GetIfTable2, "GetIfTable2");
    const FreeMibTableFn freeMibTable = Iphlpapi(&g_FreeMibTable, "FreeMibTable");
    if (getIfTable2 == nullptr || freeMibTable == nullptr)
        return kErrorProcNotFound; // XP: the functions are not there
    MIB_IF_TABLE2* table = nullptr;
    const DWORD rc = getIfTable2(&table);
    if (rc != NO_ERROR || table == nullptr)
        return rc != NO_ERROR ? rc : ERROR_GEN_FAILURE;
    const uint32_t n = table->NumEntries;
    *rowCount = n;
    if (n > capacity) {
        freeMibTable(table);
        return kErrorInsufficientBuffer;
    }
    for (uint32_t i = 0; i < n; ++i)
        FromRow2(table->Table[i], rows[i]);
    freeMibTable(table);
    return kNoError;
}

uint32_t ReadInterfaceTable(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    const GetIfTableFn getIfTable = Iphlpapi(&g_GetIfTable, "GetIfTable");
    if (getIfTable == nullptr)
        return ERROR_PROC_NOT_FOUND; // no table, so no row
    unsigned char* buffer = TableBuffer(capacity);
    if (buffer == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    ULONG size = static_cast<ULONG>(sizeof(DWORD) + static_cast<size_t>(capacity) * kRowBytes);
    auto* table = reinterpret_cast<MIB_IFTABLE*>(buffer);
    const DWORD rc = getIfTable(table, &size, FALSE);
    if (rc == ERROR_INSUFFICIENT_BUFFER) {
        *rowCount = size > sizeof(DWORD)
                        ? static_cast<uint32_t>((size - sizeof(DWORD) + kRowBytes - 1) / kRowBytes)
                        : capacity + 1;
        return kErrorInsufficientBuffer;
    }
    if (rc != NO_ERROR)
        return rc;
    const uint32_t n = table->dwNumEntries < capacity ? table->dwNumEntries : capacity;
    for (uint32_t i = 0; i < n; ++i)
        FromRow(table->table[i], rows[i]);
    *rowCount = n;
    return kNoError;
}

// The row GetIfEntry2 fills, kept out of the caller's frame (main thread
// only, as every read of the table).
MIB_IF_ROW2 g_Entry2;

uint32_t ReadInterfaceRow(InterfaceRow* row) {
    if (row->CounterBits == 64) {
        const GetIfEntry2Fn getIfEntry2 = Iphlpapi(&g_GetIfEntry2, "GetIfEntry2");
        if (getIfEntry2 == nullptr)
            return ERROR_PROC_NOT_FOUND;
        // The LUID finds the row at the cost of one interface; the index
        // alone would have the system look it up first.
        MIB_IF_ROW2& entry = g_Entry2;
        entry = MIB_IF_ROW2{};
        entry.InterfaceLuid.Value = row->Luid;
        entry.InterfaceIndex = row->Index;
        const DWORD rc = getIfEntry2(&entry);
        if (rc == NO_ERROR)
            FromRow2(entry, *row);
        return rc;
    }
    const GetIfEntryFn getIfEntry = Iphlpapi(&g_GetIfEntry, "GetIfEntry");
    if (getIfEntry == nullptr)
        return ERROR_PROC_NOT_FOUND;
    MIB_IFROW entry{};
    entry.dwIndex = row->Index;
    const DWORD rc = getIfEntry(&entry);
    if (rc == NO_ERROR)
        FromRow(entry, *row);
    return rc;
}

bool CountInterfaces(uint32_t* count) {
    const GetNumberOfInterfacesFn getNumber =
        Iphlpapi(&g_GetNumberOfInterfaces, "GetNumberOfInterfaces");
    DWORD n = 0;
    if (getNumber == nullptr || getNumber(&n) != NO_ERROR)
        return false;
    *count = n;
    return true;
}

uint32_t DefaultGateway() {
    const GetIpForwardTableFn getTable = Iphlpapi(&g_GetIpForwardTable, "GetIpForwardTable");
    ULONG bytes = 0;
    if (getTable == nullptr || getTable(nullptr, &bytes, FALSE) != ERROR_INSUFFICIENT_BUFFER)
        return 0;
    auto* table = static_cast<MIB_IPFORWARDTABLE*>(std::malloc(bytes));
    uint32_t gateway = 0;
    DWORD metric = 0;
    if (table != nullptr && getTable(table, &bytes, FALSE) == NO_ERROR) {
        // The default route with the lowest metric, through a next hop.
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const MIB_IPFORWARDROW& r = table->table[i];
            const DWORD hop = r.dwForwardNextHop; // network order
            if (r.dwForwardDest != 0 || r.dwForwardMask != 0 || hop == 0 ||
                (gateway != 0 && r.dwForwardMetric1 >= metric))
                continue;
            metric = r.dwForwardMetric1;
            gateway = __builtin_bswap32(hop);
        }
    }
    std::free(table);
    return gateway;
}

} // namespace platform
