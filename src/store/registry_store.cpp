#include "store/registry_store.h"

#include "base/number_format.h"
#include "platform/platform.h"
#include "store/registry.h"

#include <cstdint>
#include <cstring>

FlagValueName FlagTestValueName() {
    FlagValueName name;
    JoinText(name.Text, "Just a test to know if writing is possible ",
             FormatDecimal(platform::CurrentProcessId()).Text, "");
    return name;
}

namespace {

constexpr char kLocalMachine[] = ".";

// The chosen key, a text that lasts as long as the program; null until FlagInit.
const char* g_FlagKeyPath = nullptr;

// Every use of the store must follow a FlagInit; one that does not is a
// fault of the program, which then ends without saving. The message's text
// ("Launch FlagInit Fist") stands as the program has always shown it.
const char* KeyPath() {
    if (g_FlagKeyPath == nullptr) {
        platform::ShowMessage("Flag Library not initialised", "Launch FlagInit Fist",
                              platform::kMbIconError);
        platform::EndProgram();
    }
    return g_FlagKeyPath;
}

} // namespace

bool FlagInit(const char* keyPath) {
    g_FlagKeyPath = keyPath;
    RegKeyCreate(keyPath, kLocalMachine);
    const FlagValueName test = FlagTestValueName();
    FlagWrite(test.Text, "OK");
    if (std::strcmp(FlagRead(test.Text), "OK") != 0)
        return false;
    FlagDelete(test.Text);
    return true;
}

bool FlagExists(const char* name) {
    return RegValueExists(KeyPath(), name, kLocalMachine);
}

bool FlagMissing(const char* name) {
    return !FlagExists(name);
}

bool FlagSet(const char* name) {
    return FlagWrite(name, "OK");
}

bool FlagWrite(const char* name, const char* text) {
    return RegValueWrite(KeyPath(), name, text, platform::kRegSz, kLocalMachine);
}

const char* FlagRead(const char* name) {
    return RegValueRead(KeyPath(), name, kLocalMachine);
}

RegValueFound FlagQuery(const char* name) {
    return RegValueQuery(KeyPath(), name, kLocalMachine);
}

bool FlagDelete(const char* name) {
    return RegValueDelete(KeyPath(), name, kLocalMachine);
}
