#pragma once
// An in-memory registry for the seam's registry operations: a tree of keys
// per machine, names compared without regard to ASCII case, values with
// their type and bytes as written. Behaves as the Win32 registry does where
// the program relies on it: a value's size is reported also when it does not
// fit (and the buffer is then left scribbled on), a key may refuse writes,
// empty path parts are passed over and a leading backslash is refused.

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace fake {

struct RegValue {
    uint32_t Type;
    std::string Data;
};

struct RegNode {
    std::map<std::string, std::unique_ptr<RegNode>> Subkeys; // by lower-cased name
    std::map<std::string, RegValue> Values;                  // by lower-cased name
    // Opening for all access, creating below it and writing are refused, as
    // for a standard user on a key of the machine.
    bool RefuseWrite = false;
    // Opens for all access, but RegSetValueExA is refused.
    bool RefuseSet = false;
};

struct RegHandle {
    RegNode* Node;
    bool Writable;
};

struct Registry {
    // "" is the local machine; any other name is a machine RegConnectRegistryA reaches.
    std::map<std::string, std::array<RegNode, 6>> Machines; // by RegRoot
    std::map<platform::RegKey, RegHandle> Open;             // opened keys and connected roots
    platform::RegKey NextHandle = 1000;
    uint32_t Connects = 0;
    uint32_t SetCalls = 0;
};

extern Registry reg;
void ResetRegistry();

// The key at `subkey` below a root, or nullptr.
RegNode* FindKey(platform::RegRoot root, const std::string& subkey,
                 const std::string& machine = "");
// The key, made with the keys above it when missing.
RegNode& MakeKey(platform::RegRoot root, const std::string& subkey,
                 const std::string& machine = "");
void PutValue(platform::RegRoot root, const std::string& subkey, const std::string& name,
              uint32_t type, const std::string& data, const std::string& machine = "");
void PutText(platform::RegRoot root, const std::string& subkey, const std::string& name,
             const std::string& text, const std::string& machine = ""); // REG_SZ with its NUL
const RegValue* FindValue(platform::RegRoot root, const std::string& subkey,
                          const std::string& name, const std::string& machine = "");
// The value's text without its NUL; "<missing>" when it is not there.
std::string ValueText(platform::RegRoot root, const std::string& subkey, const std::string& name);
size_t OpenKeyCount();

} // namespace fake
