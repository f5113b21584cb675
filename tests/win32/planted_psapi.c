/* A stand-in PSAPI.DLL planted beside a test program: it answers every
   question about a module's file with "planted". */
#include <windows.h>

__declspec(dllexport) DWORD WINAPI
    GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
    (void)process;
    (void)module;
    lstrcpynA(name, "planted", (int)size);
    return 7;
}
