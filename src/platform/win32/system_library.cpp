#include "platform/win32/system_library.h"

#include <cstring>

namespace win32 {

HMODULE LoadSystemLibrary(const char* fileName) {
    char path[MAX_PATH];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    const size_t nameLength = std::strlen(fileName);
    if (n == 0 || n + 1 + nameLength + 1 > MAX_PATH)
        return nullptr;
    path[n] = '\\';
    std::memcpy(path + n + 1, fileName, nameLength + 1);
    return LoadLibraryA(path);
}

void KeepLibrarySearchInSystemDirectory() {
    // Both are looked up: SetDefaultDllDirectories came with Windows 8 (and an
    // update to Windows 7), SetDllDirectoryA with Windows XP SP1.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr)
        return;
    using DefaultDirectoriesFn = BOOL(WINAPI*)(DWORD);
    using DllDirectoryFn = BOOL(WINAPI*)(LPCSTR);
    auto defaultDirectories = reinterpret_cast<DefaultDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    auto dllDirectory = reinterpret_cast<DllDirectoryFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
    if (defaultDirectories != nullptr)
        defaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dllDirectory != nullptr)
        dllDirectory(""); // the current directory leaves the search path

    // System libraries ask for IPHLPAPI by its bare name (WinINet does), and
    // Wine looks for such a name along the program's own folder whatever the
    // default directories say. A name that is already loaded is never looked
    // for, so the system's copy, which the tick reads anyway, is loaded
    // first, and stays.
    LoadSystemLibrary("IPHLPAPI.DLL");
}

} // namespace win32
