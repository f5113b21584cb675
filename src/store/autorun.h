#pragma once
// The program's value in the Windows Run keys, and the path it holds.

#include <cstdint>
#include <string>

// The program's value name in the Run key.
extern const char kRunValueName[];

// Whose Run key: the current user's (any value but kRunMachine) or the machine's.
enum RunScope : int32_t { kRunCurrentUser = 0, kRunMachine = 1 };
// The Run key itself (any value but kRunOnce), or the RunOnce key beside it.
enum RunPermanence : int32_t { kRunOnce = 0, kRunEveryStart = 1 };

std::string RunKeyPath(RunScope scope, RunPermanence permanence);
// Empty text when the value is missing, "Empty" when it holds empty text,
// otherwise its text.
std::string RunValueRead(RunScope scope, RunPermanence permanence, const char* name);
// Creates the key when needed and writes the value as REG_SZ.
void RunValueWrite(RunScope scope, RunPermanence permanence, const char* name, const char* data);
void RunValueDelete(RunScope scope, RunPermanence permanence, const char* name);

// The full path of the executable of the process that owns the window (a
// window number). Ends the program when the system cannot say.
std::string ProcessImagePath(int32_t window);
