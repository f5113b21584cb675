#pragma once
// The registry primitives. Each takes a full key path (root, backslash,
// subkey: "HKEY_CURRENT_USER\Software"), opens the key, does one thing and
// closes it again. The machine is "." for the local registry, otherwise a
// name for RegConnectRegistryA.

#include "store/registry_convert.h"

#include <string>

// Room the existence test and the first read query give a value: data of
// more bytes (its NUL included) counts as missing.
constexpr uint32_t kRegValueRoom = 255;
// Room of the read of REG_BINARY data.
constexpr uint32_t kRegBinaryRoom = 1024;

// True when the key exists or was created.
bool RegKeyCreate(const char* keyPath, const char* machine);
// True when the value can be queried into kRegValueRoom bytes.
bool RegValueExists(const char* keyPath, const char* valueName, const char* machine);
// The value as text; empty when it is missing.
std::string RegValueRead(const char* keyPath, const char* valueName, const char* machine);
// Writes `data` as a value of `type` (REG_SZ, REG_EXPAND_SZ, REG_DWORD or
// REG_BINARY); true when the value was written.
bool RegValueWrite(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                   const char* machine);
// RegKeyCreate, then RegValueWrite.
bool RegValueCreate(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                    const char* machine);
// True when the value was deleted.
bool RegValueDelete(const char* keyPath, const char* valueName, const char* machine);
