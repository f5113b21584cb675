/*
 * Keeps a registry as trees of keys, one set of roots for each machine, with the local one under
 * the empty name. Tests build and inspect the trees directly, while the platform calls reach them
 * through handles that carry a node and whether it may be written. Names are lower-cased on the
 * way in and on lookup, so case doesn't matter. Setting and deleting values also ask TakeStep, so
 * a simulated process end stops registry and file changes alike.
 */
#include "fakes/fake_registry.h"

#include "fakes/fake_files.h"

#include <cstring>
#include <vector>

namespace fake {

Registry reg;

namespace {

std::string Lower(const std::string& s) {
    return LowerAscii(s);
}

constexpr platform::RegKey kFirstRootHandle = 1; // local roots are 1..6

RegNode& Root(platform::RegRoot root, const std::string& machine) {
    // Indexing makes the machine when it is new. This is how keys a test puts under a machine name
    // make that machine reachable for RegistryConnect.
    return reg.Machines[machine][static_cast<size_t>(root)];
}

// Path parts; false for a path the registry refuses (a leading backslash).
bool SplitPath(const char* subkey, std::vector<std::string>* parts) {
    parts->clear();
    if (subkey == nullptr)
        return true;
    if (subkey[0] == '\\')
        return false;
    std::string part;
    for (const char* p = subkey;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!part.empty())
                parts->push_back(Lower(part));
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part.push_back(*p);
        }
    }
    return true;
}

// Local roots need no opening and are writable. They share one static entry, so a pointer got for
// a root holds only until the next root is looked up.
RegHandle* FindHandle(platform::RegKey key) {
    static RegHandle root;
    if (key >= kFirstRootHandle && key < kFirstRootHandle + 6) {
        root = RegHandle{&Root(static_cast<platform::RegRoot>(key - kFirstRootHandle), ""), true};
        return &root;
    }
    auto it = reg.Open.find(key);
    return it != reg.Open.end() ? &it->second : nullptr;
}

platform::RegKey NewHandle(RegNode* node, bool writable) {
    // Numbers count up and a closed one isn't handed out again, so a stale handle isn't mistaken
    // for a newer key.
    const platform::RegKey h = reg.NextHandle++;
    reg.Open[h] = RegHandle{node, writable};
    return h;
}

// With no parts this returns the node it was given; the first missing part ends the walk with
// nullptr.
RegNode* Walk(RegNode* node, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        auto it = node->Subkeys.find(part);
        if (it == node->Subkeys.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

uint32_t OpenKey(platform::RegKey base, const char* subkey, platform::RegKey* key,
                 bool forWriting) {
    *key = 0;
    RegHandle* h = FindHandle(base);
    if (h == nullptr)
        return 6; // ERROR_INVALID_HANDLE
    std::vector<std::string> parts;
    if (!SplitPath(subkey, &parts))
        return platform::kErrorBadPathname;
    RegNode* node = Walk(h->Node, parts);
    if (node == nullptr)
        return platform::kErrorFileNotFound;
    // Asking for writing fails here at once. A plain open of the same key succeeds, but its handle
    // isn't writable, so a later set is refused.
    if (forWriting && node->RefuseWrite)
        return platform::kErrorAccessDenied;
    *key = NewHandle(node, !node->RefuseWrite);
    return 0;
}

} // namespace

void ResetRegistry() {
    // Open handles go together with the trees, since they point to nodes in them.
    reg = Registry{};
}

RegNode* FindKey(platform::RegRoot root, const std::string& subkey, const std::string& machine) {
    std::vector<std::string> parts;
    if (!SplitPath(subkey.c_str(), &parts))
        return nullptr;
    return Walk(&Root(root, machine), parts);
}

RegNode& MakeKey(platform::RegRoot root, const std::string& subkey, const std::string& machine) {
    std::vector<std::string> parts;
    SplitPath(subkey.c_str(), &parts);
    RegNode* node = &Root(root, machine);
    // Missing keys are made along the way without looking at RefuseWrite, so a test can fill a key
    // that the core may not change.
    for (const std::string& part : parts) {
        std::unique_ptr<RegNode>& next = node->Subkeys[part];
        if (!next)
            next = std::make_unique<RegNode>();
        node = next.get();
    }
    return *node;
}

void PutValue(platform::RegRoot root, const std::string& subkey, const std::string& name,
              uint32_t type, const std::string& data, const std::string& machine) {
    // Replaces a value of the same name in any case. It takes no step and isn't counted in
    // SetCalls, so test setup doesn't disturb either.
    MakeKey(root, subkey, machine).Values[Lower(name)] = RegValue{type, data};
}

void PutText(platform::RegRoot root, const std::string& subkey, const std::string& name,
             const std::string& text, const std::string& machine) {
    // The ending zero is part of the stored data, so a two-letter text takes 3 bytes.
    PutValue(root, subkey, name, platform::kRegSz, text + std::string(1, '\0'), machine);
}

const RegValue* FindValue(platform::RegRoot root, const std::string& subkey,
                          const std::string& name, const std::string& machine) {
    const RegNode* node = FindKey(root, subkey, machine);
    if (node == nullptr)
        return nullptr;
    auto it = node->Values.find(Lower(name));
    return it != node->Values.end() ? &it->second : nullptr;
}

std::string ValueText(platform::RegRoot root, const std::string& subkey, const std::string& name) {
    const RegValue* v = FindValue(root, subkey, name);
    // The marker lets a test tell a missing value from an empty one.
    if (v == nullptr)
        return "<missing>";
    std::string text = v->Data;
    // Only one ending zero is dropped; any further ones stay and show up in a comparison.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

size_t OpenKeyCount() {
    // Local roots never enter Open, so 0 means that every handle given out was closed again.
    return reg.Open.size();
}

} // namespace fake

namespace platform {

RegKey RegistryRootKey(RegRoot root) {
    return fake::kFirstRootHandle + static_cast<RegKey>(root);
}

uint32_t RegistryConnect(const char* machine, RegRoot root, RegKey* remote) {
    // Failed attempts count too. A null, empty or unknown machine name gets the error below.
    ++fake::reg.Connects;
    *remote = 0;
    const std::string name = machine != nullptr ? machine : "";
    if (name.empty() || fake::reg.Machines.find(name) == fake::reg.Machines.end())
        return 53; // ERROR_BAD_NETPATH
    *remote = fake::NewHandle(&fake::Root(root, name), true);
    return 0;
}

uint32_t RegistryCreateKey(RegKey base, const char* subkey, RegKey* key) {
    *key = 0;
    fake::RegHandle* h = fake::FindHandle(base);
    if (h == nullptr)
        return 6;
    std::vector<std::string> parts;
    if (!fake::SplitPath(subkey, &parts))
        return kErrorBadPathname;
    fake::RegNode* node = h->Node;
    for (const std::string& part : parts) {
        std::unique_ptr<fake::RegNode>& next = node->Subkeys[part];
        if (!next) {
            // Rights matter only where a key has to be made; existing keys on the way are passed
            // through without a check.
            if (node->RefuseWrite || !h->Writable) {
                // Indexing has already put an empty entry in the map. Left there, a later Walk
                // would find the part and follow a null node.
                node->Subkeys.erase(part);
                return kErrorAccessDenied;
            }
            next = std::make_unique<fake::RegNode>();
        }
        node = next.get();
    }
    if (node->RefuseWrite)
        return kErrorAccessDenied; // KEY_ALL_ACCESS is more than the caller may have
    *key = fake::NewHandle(node, true);
    return 0;
}

uint32_t RegistryOpenKey(RegKey base, const char* subkey, RegKey* key) {
    return fake::OpenKey(base, subkey, key, false);
}

uint32_t RegistryOpenKeyForWriting(RegKey base, const char* subkey, RegKey* key) {
    return fake::OpenKey(base, subkey, key, true);
}

uint32_t RegistryQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data,
                            uint32_t* size) {
    fake::RegHandle* h = fake::FindHandle(key);
    if (h == nullptr)
        return 6;
    // A null name means the key's unnamed value, kept under the empty name.
    auto it = h->Node->Values.find(fake::Lower(name != nullptr ? name : ""));
    if (it == h->Node->Values.end())
        return kErrorFileNotFound;
    const fake::RegValue& v = it->second;
    *type = v.Type;
    const uint32_t length = static_cast<uint32_t>(v.Data.size());
    // Asking without a buffer gives type and size only, so a caller can make room first.
    if (data == nullptr) {
        *size = length;
        return 0;
    }
    // A value of 10 bytes with room for 4 puts four X in the buffer, sets size to 10 and returns
    // kErrorMoreData, so a caller that uses the partial data shows up.
    if (*size < length) {
        std::memset(data, 'X', *size); // what is in the buffer then means nothing
        *size = length;
        return kErrorMoreData;
    }
    std::memcpy(data, v.Data.data(), length);
    *size = length;
    return 0;
}

uint32_t RegistrySetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data,
                          uint32_t size) {
    // Counted before any check, so refused sets are included.
    ++fake::reg.SetCalls;
    fake::RegHandle* h = fake::FindHandle(key);
    if (h == nullptr)
        return 6;
    if (!h->Writable || h->Node->RefuseSet)
        return kErrorAccessDenied;
    // Asked after the rights, so a refused set uses up no step.
    if (!fake::TakeStep())
        return kErrorAccessDenied; // the process is gone
    h->Node->Values[fake::Lower(name != nullptr ? name : "")] =
        fake::RegValue{type, std::string(reinterpret_cast<const char*>(data), size)};
    return 0;
}

uint32_t RegistryDeleteValue(RegKey key, const char* name) {
    fake::RegHandle* h = fake::FindHandle(key);
    if (h == nullptr)
        return 6;
    // The step is taken only for a writable handle, but before the lookup, so deleting a missing
    // value uses one up too.
    if (!h->Writable || !fake::TakeStep())
        return kErrorAccessDenied;
    return h->Node->Values.erase(fake::Lower(name != nullptr ? name : "")) != 0
               ? 0
               : kErrorFileNotFound;
}

void RegistryCloseKey(RegKey key) {
    // A handle that isn't in Open is ignored, so closing twice does no harm.
    fake::reg.Open.erase(key);
}

} // namespace platform
