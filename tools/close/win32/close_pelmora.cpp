// Asks a running Pelmora to end, as a user's log-off tool would: posts a
// close request to its tray host window. Exit code 0 when a window was found.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HWND host = FindWindowA("PelmoraTrayHostWindow", nullptr);
    if (host == nullptr)
        return 1;
    return PostMessageA(host, WM_CLOSE, 0, 0) ? 0 : 2;
}
