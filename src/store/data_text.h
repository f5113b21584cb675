#pragma once
// The text of a data file: key = value lines, comments and group headers,
// and the decimal numbers the stores keep. Pure functions, no files.

#include <cstddef>
#include <cstdint>

// Decimal text to a number: blanks and tabs skipped, one optional sign, then
// digits up to the first other character, wrapping in 64 bits. No digits
// give 0.
int64_t ParseNumber(const char* text, size_t length);

// The whole text as one decimal number: blanks and tabs around it, one
// optional sign, digits and nothing else. False for any other text and for a
// number beyond what a signed 32-bit number holds.
bool ParseWholeNumber(const char* text, int32_t* value);

// A data file's text in the form the program writes it back, in a room its
// owner gives: every line as "key = value", "; comment" or "[group]", each
// ended by CR LF, after the UTF-8 mark and an empty line when the file began
// with the mark. Keys hold no "=", and no line a CR or an LF.
struct DataText {
    char* Bytes;
    uint32_t Room;
    uint32_t Length;
    bool Utf8; // the file began with the UTF-8 mark
};

// The room a file of `length` bytes needs in that form (a line of one byte
// and its line end grows to six), with room left for a few keys more.
constexpr uint32_t DataTextRoom(uint32_t length) {
    return 3 * length + 256;
}

// A whole file into the text, in place of what it held: lines of nothing but
// blanks vanish like empty ones. False when it does not fit the room.
bool ParseDataText(const uint8_t* bytes, size_t length, DataText* text);

// The value of the key line that answers `key` (ASCII case not minded, only
// before the first group header, the first one wins) and its length; null
// when there is none.
const char* FindDataValue(const DataText& text, const char* key, size_t* length);
// Sets the key's value, spelling the key as given; a missing key is added
// just before the first group header (at the end when there is none). False,
// the text left as it was, when the room has no space for it.
bool SetDataNumber(DataText& text, const char* key, int64_t value);
