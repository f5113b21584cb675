#pragma once
// Key paths and value data as text: the root table, the subkey, and the
// conversions between the registry's value types and the program's text.
// Pure functions, no registry.

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

// The root a key path names by its text up to the first backslash
// ("HKEY_LOCAL_MACHINE", letters in any case); false for any other text.
bool RegRootFromPath(const char* keyPath, platform::RegRoot* root);
// Everything after the first backslash, less one backslash that begins it:
// the tail of `keyPath` itself, or "".
const char* RegSubKeyFromPath(const char* keyPath);
// Hexadecimal digits (either case) up to the first other character,
// wrapping in 32 bits.
uint32_t HexToNumber(const char* text);

// Value data as text: strings without their terminating NUL, a DWORD as
// signed decimal, binary data as two upper-case hex digits a byte; empty
// text for every other type. Into `text`, with room for RegTextRoom(size)
// bytes; its length.
constexpr size_t RegTextRoom(size_t size) {
    return 2 * size + 12;
}
size_t RegDataToText(uint32_t type, const uint8_t* data, size_t size, char* text);
// The data a text is written as: strings with their NUL, a DWORD from the
// decimal number, binary data from pairs of hex digits (a last lone digit
// left out), into `data` of `room` bytes, their number in `size`. False for
// a type that is not written and for data beyond the room.
bool RegTextToData(uint32_t type, const char* text, uint8_t* data, size_t room, uint32_t* size);
