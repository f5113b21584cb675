// The executable path of a window's process, through PSAPI loaded at run time.

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

#include <windows.h>

namespace platform {

uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

// False means that PSAPI or its function could not be had. True does not promise a path: when the
// process cannot be opened or asked, the path is empty. The capacity must be at least 1.
bool ProcessImageOfWindow(int32_t window, char* path, uint32_t capacity) {
    path[0] = '\0';
    DWORD processId = 0;
    // With no such window the id stays 0, which OpenProcess refuses, so the result is true with an
    // empty path.
    GetWindowThreadProcessId(win32::WindowHandle(window), &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);

    HMODULE psapi = win32::LoadSystemLibrary("PSAPI.DLL");
    using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    auto moduleFileName = reinterpret_cast<ModuleFileNameFn>(reinterpret_cast<void*>(
        psapi != nullptr ? GetProcAddress(psapi, "GetModuleFileNameExA") : nullptr));
    if (moduleFileName == nullptr) {
        if (psapi != nullptr)
            FreeLibrary(psapi);
        if (process != nullptr)
            CloseHandle(process);
        return false;
    }
    if (process != nullptr) {
        const DWORD length = moduleFileName(process, nullptr, path, capacity);
        // A length equal to the capacity means a cut path: at 260 the '\0' goes to byte 259.
        path[length < capacity ? length : capacity - 1] = '\0';
        CloseHandle(process);
    }
    FreeLibrary(psapi);
    return true;
}

} // namespace platform
