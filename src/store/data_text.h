#pragma once
// The text of a data file: key = value lines, comments and group headers,
// and the decimal numbers the stores keep. Pure functions, no files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decimal text to a number: blanks and tabs skipped, one optional sign, then
// digits up to the first other character, wrapping in 64 bits. No digits
// give 0.
int64_t ParseNumber(const char* text, size_t length);
inline int64_t ParseNumber(const std::string& text) {
    return ParseNumber(text.data(), text.size());
}

// The whole text as one decimal number: blanks and tabs around it, one
// optional sign, digits and nothing else. False for any other text and for a
// number beyond what a signed 32-bit number holds.
bool ParseWholeNumber(const char* text, int32_t* value);

// A signed decimal without leading zeros or a plus sign.
std::string FormatNumber(int64_t value);

struct DataEntry {
    enum Kind : uint8_t { KeyLine, Comment, Group };
    Kind What;
    std::string Key;   // the key, the comment's text or the group's name
    std::string Value; // key lines only
};

struct DataText {
    bool Utf8 = false; // the file began with the UTF-8 mark
    std::vector<DataEntry> Entries;
};

// Splits a whole file into entries.
DataText ParseDataText(const uint8_t* bytes, size_t length);
// The bytes a file of these entries holds, CR LF after every line.
std::string BuildDataText(const DataText& text);

// The key line that answers `key` (ASCII case not minded, only before the
// first group header, the first one wins), or -1.
ptrdiff_t FindDataKey(const DataText& text, const char* key);
// Sets the key's value, spelling the key as given; a missing key is added
// just before the first group header (at the end when there is none).
void SetDataNumber(DataText& text, const char* key, int64_t value);
