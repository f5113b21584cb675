#pragma once
// The program's own operations that every part may call.

#include <cstdint>

// Deletes the tray icon, destroys the icons and the windows and ends the
// process with exit code 0. Saves nothing.
[[noreturn]] void EndProgram();

// Shows a message box owned by the program's foreground window, with the
// program's other windows disabled while it is open. Returns the button
// pressed (IDOK, IDYES, IDNO).
int ShowMessage(const char* caption, const char* text, uint32_t flags);
