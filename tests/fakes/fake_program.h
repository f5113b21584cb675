#pragma once
// The program's own operations for the native tests. ShowMessage records the
// box and answers as told; EndProgram prints "EndProgram" on stderr and ends
// the process with code 0, so a test sees it through a death test
// (EXPECT_EXIT). ShowMessage prints its caption and text on stderr too.

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct MessageBox {
    std::string Caption;
    std::string Text;
    uint32_t Flags;
};

struct Program {
    std::vector<MessageBox> Messages;
    int Answer = 1; // IDOK
    // What ProcessImageOfWindow finds.
    bool HavePsapi = true;
    std::string ImagePath = "C:\\Program Files\\Pelmora\\pelmora.exe";
    int32_t ImageWindow = -1; // the window it was last asked about
};

extern Program program;
void ResetProgram();

} // namespace fake
