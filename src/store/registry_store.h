#pragma once
// A small store of text values ("flags") under one registry key chosen by
// FlagInit, on the local machine.

#include "store/registry.h"

// Chooses the key (a text that lasts as long as the program), creating it when missing, and tests
// that a value can be written and read back there. The key stays chosen whatever the test gives.
bool FlagInit(const char* keyPath);
bool FlagExists(const char* name);
bool FlagMissing(const char* name);
// Writes "OK".
bool FlagSet(const char* name);
// Writes the text as REG_SZ; true when it was written.
bool FlagWrite(const char* name, const char* text);
// The text stands until the next value is read (RegValueRead).
const char* FlagRead(const char* name);
// The value's type and bytes as they are, read whole or found too long.
RegValueFound FlagQuery(const char* name);
bool FlagDelete(const char* name);

struct FlagValueName {
    char Text[64];
};
// The value FlagInit writes and deletes again to test the key: its name
// carries the process id, so that two processes testing the same key at
// once never delete each other's.
FlagValueName FlagTestValueName();
