#pragma once
// The one event loop of the main thread.

// Runs until the exit command or a close request at TrayHostWindow, then
// returns so that the caller shuts down.
void RunEventLoop();
