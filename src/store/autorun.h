#pragma once
// The program's value in the Windows Run keys, and the path it holds.

#include <cstdint>
#include <string>

// The program's value name in the Run key.
extern const char kRunValueName[];

// scope 1: the machine's Run key, any other: the current user's;
// permanence 0: the RunOnce key beside it.
std::string RunKeyPath(int32_t scope, int32_t permanence);
// Empty text when the value is missing, "Empty" when it holds empty text,
// otherwise its text.
std::string RunValueRead(int32_t scope, int32_t permanence, const char* name);
// Creates the key when needed and writes the value as REG_SZ.
void RunValueWrite(int32_t scope, int32_t permanence, const char* name, const char* data);
void RunValueDelete(int32_t scope, int32_t permanence, const char* name);

// The full path of the executable of the process that owns the window (a
// window number). Ends the program when the system cannot say.
std::string ProcessImagePath(int32_t window);
