#pragma once
// The start-up and the shut-down of the program.

// Everything up to the event loop: windows, images, menu, state, tray icon
// and the one-second timer.
void StartUp();

// Saves, stops the timer and ends the program.
[[noreturn]] void ShutDown();
