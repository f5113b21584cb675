/*
 * The smallest program of the same kind, for the traffic benchmark to
 * measure beside pelmora.exe: one hidden window that owns one tray icon and
 * a one-second timer that does nothing. A close request ends it.
 */
#include <windows.h>
#include <shellapi.h>

#define TRAY_CALLBACK (WM_USER + 100)

static NOTIFYICONDATAA g_icon;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        return 0;
    case WM_CLOSE:
        KillTimer(window, 1);
        Shell_NotifyIconA(NIM_DELETE, &g_icon);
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
    (void)previous;
    (void)commandLine;
    (void)show;
    WNDCLASSA wc = {0};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TrayMinimalWindow";
    if (!RegisterClassA(&wc))
        return 1;
    HWND window =
        CreateWindowA("TrayMinimalWindow", "", WS_CAPTION, 0, 0, 0, 0, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    g_icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    g_icon.hWnd = window;
    g_icon.uID = 1;
    g_icon.uFlags = NIF_MESSAGE | NIF_ICON;
    g_icon.uCallbackMessage = TRAY_CALLBACK;
    g_icon.hIcon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    Shell_NotifyIconA(NIM_ADD, &g_icon);
    SetTimer(window, 1, 1000, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
