/* A stand-in COMCTL32.DLL planted beside a test program: it registers no
   class and says so in its answer. */
#include <windows.h>

__declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void* classes) {
    (void)classes;
    return FALSE;
}
