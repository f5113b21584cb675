#pragma once
// The registry primitives. Each takes a full key path (root, backslash,
// subkey: "HKEY_CURRENT_USER\Software"), opens the key, does one thing and
// closes it again. The machine is "." for the local registry, otherwise a
// name for RegConnectRegistryA.

#include "store/registry_convert.h"

// The most bytes a value is read with, a text's NUL included. It holds
// every text the program writes, the longest being the chosen connections
// (16 names of up to 259 characters and their separators), four times over.
// A longer value is not read at all, never cut.
constexpr uint32_t kRegValueRoom = 16384;

// A value as it was found: its type and its bytes as stored, in the room
// the store keeps for the one value last read.
struct RegValueFound {
    enum State : uint8_t { Missing, Read, TooLong };
    State What;
    uint32_t Type;
    uint32_t Size;       // Read only: the bytes
    const uint8_t* Data; // Read only: they, until the next read
};

// True when the key exists or was created.
bool RegKeyCreate(const char* keyPath, const char* machine);
// True when the value is there, whatever its type and length. It is read
// for that: a value read before stands no longer.
bool RegValueExists(const char* keyPath, const char* valueName, const char* machine);
// The value's type and bytes, read whole when it has kRegValueRoom bytes at most.
RegValueFound RegValueQuery(const char* keyPath, const char* valueName, const char* machine);
// A value found, as text by its type (RegDataToText); empty unless it was
// read. The text stands until the next one is made.
const char* RegFoundText(const RegValueFound& found);
// The value as text; empty when it is missing or too long to be read. The
// text stands until the next value is read.
const char* RegValueRead(const char* keyPath, const char* valueName, const char* machine);
// Writes `data` as a value of `type` (REG_SZ, REG_EXPAND_SZ, REG_DWORD or
// REG_BINARY); true when the value was written. A text that would make a
// value longer than kRegValueRoom, which could not be read back, is not.
bool RegValueWrite(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                   const char* machine);
// RegKeyCreate, then RegValueWrite.
bool RegValueCreate(const char* keyPath, const char* valueName, const char* data, uint32_t type,
                    const char* machine);
// True when the value was deleted.
bool RegValueDelete(const char* keyPath, const char* valueName, const char* machine);
