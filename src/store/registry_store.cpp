#include "store/registry_store.h"

#include "app/program.h"
#include "store/registry.h"

#include <cstdint>

const char kFlagTestValue[] = "Just a test to know if writing is possible";

namespace {

constexpr char kLocalMachine[] = ".";
constexpr uint32_t kMbIconError = 0x10;

// The chosen key; empty until FlagInit.
std::string g_FlagKeyPath;

// Every use of the store must follow a FlagInit; one that does not is a
// fault of the program, which then ends without saving.
const char* KeyPath() {
    if (g_FlagKeyPath.empty()) {
        ShowMessage("Flag Library not initialised", "Launch FlagInit Fist", kMbIconError);
        EndProgram();
    }
    return g_FlagKeyPath.c_str();
}

} // namespace

bool FlagInit(const char* keyPath) {
    g_FlagKeyPath = keyPath;
    RegKeyCreate(keyPath, kLocalMachine);
    FlagWrite(kFlagTestValue, "OK");
    if (FlagRead(kFlagTestValue) != "OK")
        return false;
    FlagDelete(kFlagTestValue);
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

std::string FlagRead(const char* name) {
    return RegValueRead(KeyPath(), name, kLocalMachine);
}

bool FlagDelete(const char* name) {
    return RegValueDelete(KeyPath(), name, kLocalMachine);
}
