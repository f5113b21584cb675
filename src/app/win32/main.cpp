// The process entry: start-up, the event loop, the shut-down. The program
// takes nothing from its command line and ends through EndProgram, but for a
// second copy, which ends at once.

#include "app/win32/event_loop.h"
#include "app/win32/one_copy.h"
#include "app/win32/start_up.h"
#include "platform/win32/system_library.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything loads a library: what the system's DLLs load later by
    // bare name (the theme libraries of the common controls, say) then comes
    // from the system directory, not from beside the program.
    win32::KeepLibrarySearchInSystemDirectory();
    // A second copy would count the same traffic again and save over the
    // first one's totals: it shows the running copy's popup instead.
    if (!TakeOneCopyLock()) {
        AskRunningCopyToShowPopup();
        return 0;
    }
    StartUp();
    RunEventLoop();
    ShutDown();
}
