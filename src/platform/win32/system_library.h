#pragma once
// System libraries that the program loads at run time, and where Windows
// looks for the libraries that others load by bare name.

#include <windows.h>

namespace win32 {

// Loads a library by its full path in the system directory; nullptr when it
// cannot be had. Never by a bare name, which would also find a planted copy
// beside the program or in the current directory.
HMODULE LoadSystemLibrary(const char* fileName);

// At the very start: has Windows take the libraries loaded later by bare
// name (system DLLs load some of their own that way) from the system
// directory alone, and never from the current directory, where this Windows
// knows how; and loads IPHLPAPI from the system directory now, for the run.
void KeepLibrarySearchInSystemDirectory();

} // namespace win32
