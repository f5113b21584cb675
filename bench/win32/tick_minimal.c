/*
 * The yardstick of bench/side_by_side.sh: the least a tray traffic counter
 * can do, written the plain way. Once a second it makes the calls every tick
 * of pelmora.exe needs and nothing else: the tray icon's presence test (and
 * the icon added again when the shell lost it), the connection state, the
 * interface table, the texts of seven value fields on a small always-shown
 * popup and the tooltip, each sent every tick whether it changed or not.
 * A close request ends it.
 */
#include <windows.h>
#include <shellapi.h>
#include <iphlpapi.h>
#include <wininet.h>

#define TRAY_CALLBACK (WM_USER + 100)
#define TABLE_ROWS 513
#define FIELDS 7

static HWND g_host;
static HWND g_fields[FIELDS];
static HICON g_icon;
static unsigned char* g_table;
static DWORD g_lastIn, g_lastOut;
static LONGLONG g_totalIn, g_totalOut;
static int g_haveBaseline;

/* The structure for icon 1 of the host window, of the given size and flags. */
static NOTIFYICONDATAA IconData(DWORD size, UINT flags) {
    NOTIFYICONDATAA d;
    ZeroMemory(&d, sizeof d);
    d.cbSize = size;
    d.hWnd = g_host;
    d.uID = 1;
    d.uFlags = flags;
    return d;
}

static void AddIcon(void) {
    NOTIFYICONDATAA d = IconData(NOTIFYICONDATAA_V1_SIZE, NIF_MESSAGE | NIF_ICON);
    d.uCallbackMessage = TRAY_CALLBACK;
    d.hIcon = g_icon;
    Shell_NotifyIconA(NIM_ADD, &d);
}

static BOOL IconPresent(void) {
    NOTIFYICONDATAA d = IconData(NOTIFYICONDATAA_V2_SIZE, NIF_STATE);
    d.dwStateMask = NIS_HIDDEN;
    return Shell_NotifyIconA(NIM_MODIFY, &d);
}

static void SetTip(const char* text) {
    NOTIFYICONDATAA d = IconData(NOTIFYICONDATAA_V1_SIZE, NIF_TIP);
    lstrcpynA(d.szTip, text, 64);
    Shell_NotifyIconA(NIM_MODIFY, &d);
}

/* The first PPP row with an address; FALSE when there is none. */
static BOOL Sample(DWORD* in, DWORD* out) {
    MIB_IFTABLE* table = (MIB_IFTABLE*)g_table;
    ULONG size = sizeof(DWORD) + TABLE_ROWS * sizeof(MIB_IFROW);
    DWORD i;
    if (GetIfTable(table, &size, FALSE) != NO_ERROR)
        return FALSE;
    for (i = 0; i < table->dwNumEntries && i < TABLE_ROWS; ++i) {
        const MIB_IFROW* row = &table->table[i];
        if (row->dwType == IF_TYPE_PPP && row->dwPhysAddrLen != 0) {
            *in = row->dwInOctets;
            *out = row->dwOutOctets;
            return TRUE;
        }
    }
    return FALSE;
}

static void Tick(void) {
    DWORD flags = 0, in = 0, out = 0, dIn = 0, dOut = 0;
    char text[FIELDS][24];
    char tip[128];
    int i;
    if (!IconPresent())
        AddIcon();
    if (!InternetGetConnectedState(&flags, 0)) {
        for (i = 0; i < 4; ++i)
            SetWindowTextA(g_fields[i], "offline");
        SetTip("offline");
        g_haveBaseline = 0;
        return;
    }
    if (Sample(&in, &out)) {
        if (g_haveBaseline) {
            dIn = in - g_lastIn;
            dOut = out - g_lastOut;
            g_totalIn += dIn;
            g_totalOut += dOut;
        }
        g_lastIn = in;
        g_lastOut = out;
        g_haveBaseline = 1;
    }
    wsprintfA(text[0], "%lu", in / 1024);
    wsprintfA(text[1], "%lu", out / 1024);
    wsprintfA(text[2], "%lu", dIn / 1024);
    wsprintfA(text[3], "%lu", dOut / 1024);
    wsprintfA(text[4], "%lu", (DWORD)(g_totalIn / 1048576));
    wsprintfA(text[5], "%lu", (DWORD)(g_totalOut / 1048576));
    wsprintfA(text[6], "%lu", (DWORD)((g_totalIn + g_totalOut) / 1048576));
    for (i = 0; i < FIELDS; ++i)
        SetWindowTextA(g_fields[i], text[i]);
    wsprintfA(tip, "In %s\nOut %s\nAll %s", text[4], text[5], text[6]);
    SetTip(tip);
}

static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    NOTIFYICONDATAA d;
    switch (message) {
    case WM_TIMER:
        Tick();
        return 0;
    case WM_CLOSE:
        KillTimer(window, 1);
        d = IconData(NOTIFYICONDATAA_V1_SIZE, 0);
        Shell_NotifyIconA(NIM_DELETE, &d);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    WNDCLASSA wc;
    HWND popup;
    MSG msg;
    RECT work;
    int i;
    (void)previous;
    (void)commandLine;
    (void)show;
    g_table = (unsigned char*)HeapAlloc(GetProcessHeap(), 0,
                                        sizeof(DWORD) + TABLE_ROWS * sizeof(MIB_IFROW));
    if (g_table == NULL)
        return 1;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TickMinimalWindow";
    if (!RegisterClassA(&wc))
        return 1;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TickMinimalPopup";
    if (!RegisterClassA(&wc))
        return 1;
    g_host =
        CreateWindowA("TickMinimalWindow", "", WS_CAPTION, 0, 0, 0, 0, NULL, NULL, instance, NULL);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    popup = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "TickMinimalPopup",
                            "", WS_POPUP, work.right - 300, work.bottom - 120, 280, 100, NULL, NULL,
                            instance, NULL);
    if (g_host == NULL || popup == NULL)
        return 1;
    for (i = 0; i < FIELDS; ++i)
        g_fields[i] = CreateWindowA("Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, i < 4 ? 74 : 220,
                                    20 + (i % 4) * 20, 60, 15, popup, (HMENU)(INT_PTR)(32 + 2 * i),
                                    instance, NULL);
    SetLayeredWindowAttributes(popup, 0, 220, LWA_ALPHA);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    g_icon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    AddIcon();
    SetTimer(g_host, 1, 1000, NULL);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
