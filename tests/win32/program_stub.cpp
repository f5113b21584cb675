// The program's own operations for Win32 test programs that link the store
// without the program. Neither is reached when the store is used rightly:
// reaching EndProgram ends the test program with code 3, a failure.

#include "platform/platform.h"

#include <windows.h>

#include <cstdio>

namespace platform {

int ShowMessage(const char* caption, const char* text, uint32_t flags) {
    std::fprintf(stderr, "ShowMessage [%s] [%s] %u\n", caption, text, flags);
    return IDOK;
}

void EndProgram() {
    std::fprintf(stderr, "EndProgram\n");
    std::fflush(stderr);
    ExitProcess(3);
}

} // namespace platform
