#pragma once
// Key paths and value data as text: the root table, the subkey, and the
// conversions between the registry's value types and the program's text.
// Pure functions, no registry.

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The root a key path names by its text up to the first backslash
// ("HKEY_LOCAL_MACHINE", letters in any case); none for any other text.
std::optional<platform::RegRoot> RegRootFromPath(const char* keyPath);
// Everything after the first backslash, less one backslash that begins it:
// the tail of `keyPath` itself, or "".
const char* RegSubKeyFromPath(const char* keyPath);
// Hexadecimal digits (either case) up to the first other character,
// wrapping in 32 bits.
uint32_t HexToNumber(const char* text);

// Value data as text: strings without their terminating NUL, a DWORD as
// signed decimal, binary data as two upper-case hex digits a byte; empty
// text for every other type.
std::string RegDataToText(uint32_t type, const uint8_t* data, size_t size);
// The data a text is written as: strings with their NUL, a DWORD from the
// decimal number, binary data from pairs of hex digits (a last lone digit
// left out), its bytes held in a string. False for a type that is not written.
bool RegTextToData(uint32_t type, const char* text, std::string* data);
