// The executable path of a window's process, through PSAPI loaded at run time
// (and kept for the run once it is had).

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

#include <windows.h>

namespace platform {

uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

bool ProcessImageOfWindow(int32_t window, char* path, uint32_t capacity) {
    using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    static ModuleFileNameFn moduleFileName = nullptr;
    path[0] = '\0';
    if (win32::SystemFunction(&moduleFileName, "PSAPI.DLL", "GetModuleFileNameExA") == nullptr)
        return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(win32::WindowHandle(window), &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process != nullptr) {
        const DWORD length = moduleFileName(process, nullptr, path, capacity);
        path[length < capacity ? length : capacity - 1] = '\0';
        CloseHandle(process);
    }
    return true;
}

} // namespace platform
