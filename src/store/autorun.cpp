#include "store/autorun.h"

#include "platform/platform.h"
#include "store/registry.h"

const char kRunValueName[] = "Pelmora";

namespace {
constexpr char kLocalMachine[] = ".";
constexpr char kMachineRun[] =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kUserRun[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
} // namespace

std::string RunKeyPath(RunScope scope, RunPermanence permanence) {
    std::string path = scope == kRunMachine ? kMachineRun : kUserRun;
    if (permanence == kRunOnce)
        path += "Once";
    return path;
}

std::string RunValueRead(RunScope scope, RunPermanence permanence, const char* name) {
    const std::string path = RunKeyPath(scope, permanence);
    if (!RegValueExists(path.c_str(), name, kLocalMachine))
        return std::string();
    std::string text = RegValueRead(path.c_str(), name, kLocalMachine);
    return text.empty() ? std::string("Empty") : text;
}

void RunValueWrite(RunScope scope, RunPermanence permanence, const char* name, const char* data) {
    RegValueCreate(RunKeyPath(scope, permanence).c_str(), name, data, platform::kRegSz,
                   kLocalMachine);
}

void RunValueDelete(RunScope scope, RunPermanence permanence, const char* name) {
    RegValueDelete(RunKeyPath(scope, permanence).c_str(), name, kLocalMachine);
}

std::string ProcessImagePath(int32_t window) {
    char path[260];
    if (!platform::ProcessImageOfWindow(window, path, sizeof path))
        platform::EndProgram(); // without PSAPI the program cannot keep its Run value right
    return std::string(path);
}

RunValueAction RunValueActionFor(uint8_t autoRun, const std::string& currentValue) {
    if (autoRun == 1)
        return currentValue.empty() ? RunValueAction::Write : RunValueAction::Keep;
    return currentValue.empty() ? RunValueAction::Keep : RunValueAction::Delete;
}

std::string QuotedPath(const std::string& path) {
    return "\"" + path + "\"";
}

void SyncRunValue(uint8_t autoRun) {
    switch (
        RunValueActionFor(autoRun, RunValueRead(kRunCurrentUser, kRunEveryStart, kRunValueName))) {
    case RunValueAction::Write:
        RunValueWrite(kRunCurrentUser, kRunEveryStart, kRunValueName,
                      QuotedPath(ProcessImagePath(platform::kTrayHostWindow)).c_str());
        break;
    case RunValueAction::Delete:
        RunValueDelete(kRunCurrentUser, kRunEveryStart, kRunValueName);
        break;
    case RunValueAction::Keep:
        break;
    }
}
