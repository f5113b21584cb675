#pragma once
// The program's value in the Windows Run keys, and the path it holds.

#include <cstddef>
#include <cstdint>

// The program's value name in the Run key.
extern const char kRunValueName[];

// Whose Run key: the current user's (any value but kRunMachine) or the machine's.
enum RunScope : int32_t { kRunCurrentUser = 0, kRunMachine = 1 };
// The Run key itself (any value but kRunOnce), or the RunOnce key beside it.
enum RunPermanence : int32_t { kRunOnce = 0, kRunEveryStart = 1 };

const char* RunKeyPath(RunScope scope, RunPermanence permanence);
// Empty text when the value is missing, "Empty" when it holds empty text,
// otherwise its text, which stands until the next value is read.
const char* RunValueRead(RunScope scope, RunPermanence permanence, const char* name);
// Creates the key when needed and writes the value as REG_SZ.
void RunValueWrite(RunScope scope, RunPermanence permanence, const char* name, const char* data);
void RunValueDelete(RunScope scope, RunPermanence permanence, const char* name);

// What Save does to the program's Run value, given its current text as the
// Run key reads it (empty when there is no such value).
enum class RunValueAction { Keep, Write, Delete };
RunValueAction RunValueActionFor(uint8_t autoRun, const char* currentValue);

// Room of a program's path, its NUL included.
constexpr size_t kImagePathRoom = 260;
// A program's path, or that path in double quotation marks.
struct PathText {
    char Text[kImagePathRoom + 2];
};

// The Run value's data: the program's path (of up to kImagePathRoom - 1
// characters; the rest is left out) in double quotation marks.
PathText QuotedPath(const char* path);

// Save in the settings window: the current user's Run value follows
// `autoRun`; one that is there is kept whatever path it holds. A value to
// write holds the path of the process that owns the tray host window.
void SyncRunValue(uint8_t autoRun);

// The full path of the executable of the process that owns the window (a
// window number). Ends the program when the system cannot say.
PathText ProcessImagePath(int32_t window);
