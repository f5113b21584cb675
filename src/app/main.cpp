// The process entry: start-up, the event loop, the shut-down. The program
// takes nothing from its command line and always ends through EndProgram.

#include "app/event_loop.h"
#include "app/start_up.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    StartUp();
    RunEventLoop();
    ShutDown();
}
