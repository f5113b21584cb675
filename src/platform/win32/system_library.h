#pragma once
// System libraries that the program loads at run time, and where Windows
// looks for the libraries that others load by bare name.

#include <windows.h>

namespace win32 {

// Loads a library by its full path in the system directory; nullptr when it
// cannot be had. Never by a bare name, which would also find a planted copy
// beside the program or in the current directory.
HMODULE LoadSystemLibrary(const char* fileName);

// A function of a system library that is loaded only when it is needed, or
// that is no KnownDLL (IPHLPAPI, and WININET on Windows 8 and later) and so
// would be taken from beside the program as an import: the library is loaded
// from the system directory at the first call and stays loaded for the run.
// `known` keeps the function; nullptr while it cannot be had, and the next
// call tries again.
template <typename Function>
Function SystemFunction(Function* known, const char* library, const char* name) {
    if (*known != nullptr)
        return *known;
    HMODULE module = LoadSystemLibrary(library);
    if (module == nullptr)
        return nullptr;
    *known = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (*known == nullptr)
        FreeLibrary(module);
    return *known;
}

// At the very start: has Windows take the libraries loaded later by bare
// name (system DLLs load some of their own that way) from the system
// directory alone, and never from the current directory, where this Windows
// knows how; and loads IPHLPAPI from the system directory now, for the run.
void KeepLibrarySearchInSystemDirectory();

} // namespace win32
