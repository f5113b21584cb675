/*
 * Answers the message box, program end and window image calls from one global, program, which a
 * test sets up beforehand and reads afterwards.
 */
#include "fakes/fake_program.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fake {

Program program;

void ResetProgram() {
    program = Program{};
}

} // namespace fake

namespace platform {

int ShowMessage(const char* caption, const char* text, uint32_t flags) {
    fake::program.Messages.push_back({caption, text, flags});
    std::fprintf(stderr, "ShowMessage [%s] [%s] %u\n", caption, text, flags);
    return fake::program.Answer;
}

void EndProgram() {
    std::fprintf(stderr, "EndProgram\n");
    // Done by hand because _Exit runs no exit handlers or static destructors and need not flush
    // open streams.
    std::fflush(stderr);
    std::_Exit(0);
}

bool ProcessImageOfWindow(int32_t window, char* path, uint32_t capacity) {
    fake::program.ImageWindow = window;
    path[0] = '\0';
    if (!fake::program.HavePsapi)
        return false;
    std::strncpy(path, fake::program.ImagePath.c_str(), capacity - 1);
    path[capacity - 1] = '\0';
    return true;
}

} // namespace platform
