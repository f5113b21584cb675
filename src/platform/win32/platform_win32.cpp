// The seam's Win32 side: each operation is the Win32 call the core's
// operation stands for, with the conversion of its arguments.

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/interface_table2.h"
#include "platform/win32/system_library.h"

#include <windows.h>
#include <iphlpapi.h>
#include <wininet.h>

#include <cstring>

namespace {

constexpr uint32_t kRowBytes = sizeof(MIB_IFROW);
static_assert(sizeof(MIB_IFROW) == 860, "MIB_IFROW layout");

// The raw table buffer: room for as many rows as the core asks for, kept
// between calls (441,184 bytes for the usual 513 rows). GetIfTable writes
// every byte that is read back, so the room is not cleared: pages the table
// never reaches are never touched.
unsigned char* g_TableBuffer = nullptr;
size_t g_TableBytes = 0;

unsigned char* TableBuffer(uint32_t rows) {
    const size_t bytes = sizeof(DWORD) + static_cast<size_t>(rows) * kRowBytes;
    if (g_TableBytes < bytes) {
        void* grown = g_TableBuffer == nullptr
                          ? HeapAlloc(GetProcessHeap(), 0, bytes)
                          : HeapReAlloc(GetProcessHeap(), 0, g_TableBuffer, bytes);
        if (grown == nullptr)
            return nullptr;
        g_TableBuffer = static_cast<unsigned char*>(grown);
        g_TableBytes = bytes;
    }
    return g_TableBuffer;
}

using GetIfTableFn = DWORD(WINAPI*)(PMIB_IFTABLE, PULONG, BOOL);
GetIfTableFn g_GetIfTable = nullptr;
using InternetGetConnectedStateFn = BOOL(WINAPI*)(LPDWORD, DWORD);
InternetGetConnectedStateFn g_InternetGetConnectedState = nullptr;

// bDescr, which need not end with '\0', as the row's name.
void CopyText(char (&to)[platform::kInterfaceNameRoom], const char* from, size_t length) {
    size_t n = 0;
    while (n < length && n + 1 < sizeof to && from[n] != '\0')
        ++n;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

} // namespace

namespace platform {

uint32_t ReadInterfaceTable(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    uint32_t result = kNoError;
    if (win32::ReadInterfaceTable2(rows, capacity, rowCount, &result))
        return result;
    const GetIfTableFn getIfTable =
        win32::SystemFunction(&g_GetIfTable, "IPHLPAPI.DLL", "GetIfTable");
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
    for (uint32_t i = 0; i < n; ++i) {
        const MIB_IFROW& src = table->table[i];
        InterfaceRow& dst = rows[i];
        dst.Index = src.dwIndex;
        dst.Type = src.dwType;
        dst.OperStatus = src.dwOperStatus;
        dst.PhysAddrLength = src.dwPhysAddrLen;
        std::memcpy(dst.PhysAddr, src.bPhysAddr, sizeof dst.PhysAddr);
        dst.InOctets = src.dwInOctets;
        dst.OutOctets = src.dwOutOctets;
        dst.CounterBits = 32;
        dst.Filter = false;
        CopyText(dst.Name, reinterpret_cast<const char*>(src.bDescr),
                 src.dwDescrLen < sizeof src.bDescr ? src.dwDescrLen : sizeof src.bDescr);
        std::memcpy(dst.Description, dst.Name, sizeof dst.Description);
    }
    *rowCount = n;
    return kNoError;
}

uint32_t MillisecondsNow() {
    return GetTickCount();
}

bool IsConnected() {
    const InternetGetConnectedStateFn connected = win32::SystemFunction(
        &g_InternetGetConnectedState, "WININET.DLL", "InternetGetConnectedState");
    DWORD flags = 0;
    return connected != nullptr && connected(&flags, 0) != FALSE; // no WinINet, no connection
}

void SetControlText(int32_t window, int32_t control, const char* text) {
    HWND c = win32::ControlHandle(window, control);
    if (c != nullptr)
        SetWindowTextA(c, text);
}

void SetControlTextColor(int32_t window, int32_t control, uint32_t color) {
    HWND c = win32::ControlHandle(window, control);
    if (c == nullptr)
        return;
    win32::StoreControlTextColor(window, control, color);
    InvalidateRect(c, nullptr, TRUE);
}

bool ControlExists(int32_t window, int32_t control) {
    return win32::ControlHandle(window, control) != nullptr;
}

bool WindowExists(int32_t window) {
    return win32::WindowHandle(window) != nullptr;
}

void SetWindowAlpha(int32_t window, uint8_t alpha) {
    if (HWND w = win32::WindowHandle(window))
        SetLayeredWindowAttributes(w, 0, alpha, LWA_ALPHA);
}

void ShowWindowNumber(int32_t window, bool show) {
    if (HWND w = win32::WindowHandle(window))
        ShowWindow(w, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool GetWindowClientSize(int32_t window, int32_t* width, int32_t* height) {
    HWND w = win32::WindowHandle(window);
    RECT r;
    if (w == nullptr || !GetClientRect(w, &r))
        return false;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

void MoveWindowTo(int32_t window, int32_t x, int32_t y) {
    if (HWND w = win32::WindowHandle(window))
        SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetScreenSize(int32_t* width, int32_t* height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

bool GetTrayNotifyRect(Rect* rect) {
    *rect = Rect{0, 0, 0, 0};
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    HWND notify =
        tray != nullptr ? FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr) : nullptr;
    RECT r;
    if (notify == nullptr || !GetWindowRect(notify, &r))
        return false;
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool GetTaskbarRect(Rect* rect) {
    *rect = Rect{0, 0, 0, 0};
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    RECT r;
    if (tray == nullptr || !IsWindowVisible(tray) || !GetWindowRect(tray, &r))
        return false;
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool GetWorkArea(Rect* rect) {
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return false;
    *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

namespace {
struct ThreadStart {
    void (*Body)(void*);
    void* Arg;
};
DWORD WINAPI ThreadEntry(LPVOID param) {
    ThreadStart start = *static_cast<ThreadStart*>(param);
    HeapFree(GetProcessHeap(), 0, param);
    start.Body(start.Arg);
    return 0;
}
} // namespace

bool StartThread(void (*body)(void*), void* arg) {
    auto* start = static_cast<ThreadStart*>(HeapAlloc(GetProcessHeap(), 0, sizeof(ThreadStart)));
    if (start == nullptr)
        return false;
    start->Body = body;
    start->Arg = arg;
    HANDLE thread = CreateThread(nullptr, 0, ThreadEntry, start, 0, nullptr);
    if (thread == nullptr) {
        HeapFree(GetProcessHeap(), 0, start);
        return false;
    }
    CloseHandle(thread); // never joined: the thread ends by itself
    return true;
}

void SleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}

namespace {
CRITICAL_SECTION g_FadeLock;
// Made before WinMain runs, while there is only the main thread.
const bool g_FadeLockMade = (InitializeCriticalSection(&g_FadeLock), true);
} // namespace

void EnterFadeLock() {
    EnterCriticalSection(&g_FadeLock);
}
void LeaveFadeLock() {
    LeaveCriticalSection(&g_FadeLock);
}

LocalTime GetLocalDateTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool ShellNotifyIcon(uint32_t message, const TrayIconData& data) {
    NOTIFYICONDATAA nid;
    std::memset(&nid, 0, sizeof nid);
    static_assert(sizeof(NOTIFYICONDATAA) >= 504, "NOTIFYICONDATAA layout");
    nid.cbSize = data.StructSize;
    nid.hWnd = win32::WindowHandle(data.Window);
    nid.uID = data.Id;
    nid.uFlags = data.Flags;
    nid.uCallbackMessage = data.CallbackMessage;
    nid.hIcon = win32::ImageHandle(data.Image);
    std::memcpy(nid.szTip, data.Tip, sizeof nid.szTip);
    nid.szTip[sizeof nid.szTip - 1] = '\0';
    nid.dwState = data.State;
    nid.dwStateMask = data.StateMask;
    std::memcpy(nid.szInfo, data.Info, sizeof nid.szInfo);
    nid.szInfo[sizeof nid.szInfo - 1] = '\0';
    nid.uTimeout = data.Timeout;
    std::memcpy(nid.szInfoTitle, data.InfoTitle, sizeof nid.szInfoTitle);
    nid.szInfoTitle[sizeof nid.szInfoTitle - 1] = '\0';
    nid.dwInfoFlags = data.InfoFlags;
    return Shell_NotifyIconA(message, &nid) != FALSE;
}

bool GetOsVersion(OsVersion* version) {
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return false;
    version->PlatformId = info.dwPlatformId;
    version->Major = info.dwMajorVersion;
    version->Minor = info.dwMinorVersion;
    return true;
}

} // namespace platform
