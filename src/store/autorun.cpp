/*
 * Reads, writes and deletes text values under the Run and RunOnce keys of the current user or the
 * machine, and keeps the program's own Run value in step with its auto-run setting. SyncRunValue
 * reads the current user's value, RunValueActionFor turns that text and the setting into an
 * action, and a write stores the quoted path of the running image. The decision rests on empty
 * text standing for a missing value and nothing else.
 */
#include "store/autorun.h"

#include "platform/platform.h"
#include "store/registry.h"

#include <cstring>

const char kRunValueName[] = "Pelmora";

namespace {
constexpr char kLocalMachine[] = ".";
constexpr char kMachineRun[] =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kUserRun[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kMachineRunOnce[] =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr char kUserRunOnce[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
} // namespace

const char* RunKeyPath(RunScope scope, RunPermanence permanence) {
    if (scope == kRunMachine)
        return permanence == kRunOnce ? kMachineRunOnce : kMachineRun;
    return permanence == kRunOnce ? kUserRunOnce : kUserRun;
}

const char* RunValueRead(RunScope scope, RunPermanence permanence, const char* name) {
    const RegValueFound found = RegValueQuery(RunKeyPath(scope, permanence), name, kLocalMachine);
    if (found.What == RegValueFound::Missing)
        return "";
    const char* text = RegFoundText(found);
    // A value that holds empty text must not pass for a missing one: as "Empty" it counts as
    // present, so RunValueActionFor keeps or deletes it rather than writing.
    return text[0] == '\0' ? "Empty" : text;
}

void RunValueWrite(RunScope scope, RunPermanence permanence, const char* name, const char* data) {
    RegValueCreate(RunKeyPath(scope, permanence), name, data, platform::kRegSz, kLocalMachine);
}

void RunValueDelete(RunScope scope, RunPermanence permanence, const char* name) {
    RegValueDelete(RunKeyPath(scope, permanence), name, kLocalMachine);
}

PathText ProcessImagePath(int32_t window) {
    PathText path;
    if (!platform::ProcessImageOfWindow(window, path.Text, kImagePathRoom))
        platform::EndProgram(); // without PSAPI the program cannot keep its Run value right
    return path;
}

RunValueAction RunValueActionFor(uint8_t autoRun, const char* currentValue) {
    const bool none = currentValue[0] == '\0';
    // Only 1 means on; 0 and 2 alike delete a value that is there.
    if (autoRun == 1)
        return none ? RunValueAction::Write : RunValueAction::Keep;
    return none ? RunValueAction::Keep : RunValueAction::Delete;
}

PathText QuotedPath(const char* path) {
    PathText quoted;
    size_t n = std::strlen(path);
    // At the limit, 259 path characters, two quotation marks and the NUL fill the 262 bytes of
    // Text exactly.
    if (n > kImagePathRoom - 1)
        n = kImagePathRoom - 1;
    quoted.Text[0] = '"';
    std::memcpy(quoted.Text + 1, path, n);
    quoted.Text[n + 1] = '"';
    quoted.Text[n + 2] = '\0';
    return quoted;
}

void SyncRunValue(uint8_t autoRun) {
    switch (
        RunValueActionFor(autoRun, RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName))) {
    case RunValueAction::Write:
        // Both PathText temporaries live until the whole call has returned, so the pointers into
        // them hold while the value is written.
        RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName,
                      QuotedPath(ProcessImagePath(platform::kTrayHostWindow).Text).Text);
        break;
    case RunValueAction::Delete:
        RunValueDelete(kRunCurrentUser, kRunEveryStart, kRunValueName);
        break;
    case RunValueAction::Keep:
        break;
    }
}
