#include "store/data_text.h"

#include "base/number_format.h"

#include <cstring>

namespace {

bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(uint8_t c) {
    return c == '\r' || c == '\n';
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Appends `n` bytes; false when the room has no space for them.
bool Put(DataText* t, const void* bytes, size_t n) {
    if (n > t->Room - t->Length)
        return false;
    std::memcpy(t->Bytes + t->Length, bytes, n);
    t->Length += static_cast<uint32_t>(n);
    return true;
}

// A line of the file in the program's form: its head, its first part, its
// middle, its second part (a key line's value), CR LF. A line of nothing but
// blanks vanishes like an empty one.
bool PutParsedLine(DataText* t, const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n && IsBlank(p[i]))
        ++i;
    if (i == n)
        return true;
    const char* head = "";
    const char* middle = " = ";
    size_t firstEnd = n;
    size_t second = n;
    if (p[i] == ';') {
        head = "; ";
        middle = "";
        ++i;
        if (i < n && p[i] == ' ')
            ++i;
    } else if (p[i] == '[') {
        head = "[";
        middle = "]";
        ++i;
        const void* close = std::memchr(p + i, ']', n - i);
        if (close != nullptr)
            firstEnd = static_cast<size_t>(static_cast<const uint8_t*>(close) - p);
    } else {
        const void* eq = std::memchr(p + i, '=', n - i);
        if (eq != nullptr)
            second = static_cast<size_t>(static_cast<const uint8_t*>(eq) - p);
        firstEnd = second;
        while (firstEnd > i && IsBlank(p[firstEnd - 1]))
            --firstEnd;
        if (second < n)
            ++second; // past the "="
        while (second < n && IsBlank(p[second]))
            ++second;
    }
    const void* pieces[5] = {head, p + i, middle, p + second, "\r\n"};
    const size_t lengths[5] = {std::strlen(head), firstEnd - i, std::strlen(middle), n - second, 2};
    for (int k = 0; k < 5; ++k)
        if (!Put(t, pieces[k], lengths[k]))
            return false;
    return true;
}

// The line that answers `key`, from its first byte up to its CR; false with
// `start` where a new one goes, before the first group header or at the end.
bool FindLine(const DataText& t, const char* key, uint32_t* start, uint32_t* end) {
    const size_t keyLength = std::strlen(key);
    uint32_t at = t.Utf8 ? 5 : 0;                 // past the mark and its empty line
    while (at < t.Length && t.Bytes[at] != '[') { // keys under a group are not the program's
        const char* line = t.Bytes + at;
        size_t i = 0;
        while (i < keyLength && AsciiLower(line[i]) == AsciiLower(key[i]))
            ++i;
        const uint32_t length = static_cast<uint32_t>(
            static_cast<const char*>(std::memchr(line, '\r', t.Length - at)) - line);
        // The key's line begins with it and " =": no key holds a "=", and a
        // comment's line begins with ";".
        if (i == keyLength && line[0] != ';' && line[i] == ' ' && line[i + 1] == '=') {
            *start = at;
            *end = at + length;
            return true;
        }
        at += length + 2;
    }
    *start = at;
    return false;
}

} // namespace

int64_t ParseNumber(const char* text, size_t length) {
    const char* c = text;
    const char* const end = text + length;
    while (c < end && IsBlank(static_cast<uint8_t>(*c)))
        ++c;
    bool negative = false;
    if (c < end && (*c == '-' || *c == '+')) {
        negative = *c == '-';
        ++c;
    }
    // Unsigned arithmetic: an over-long number wraps instead of overflowing.
    uint64_t value = 0;
    for (; c < end; ++c) {
        const uint32_t digit = static_cast<uint8_t>(*c) - uint32_t{'0'};
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    if (negative)
        value = 0 - value;
    return static_cast<int64_t>(value);
}

bool ParseWholeNumber(const char* text, int32_t* value) {
    size_t i = 0;
    while (IsBlank(static_cast<uint8_t>(text[i])))
        ++i;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const size_t first = i;
    uint32_t v = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the range, not wrapped: "99999999999999999999" is no number.
        if (v > INT32_MAX / 10)
            return false;
        v = v * 10 + static_cast<uint32_t>(text[i] - '0'); // at most INT32_MAX + 9: no wrap
        if (v > INT32_MAX)
            return false;
    }
    const size_t last = i;
    while (IsBlank(static_cast<uint8_t>(text[i])))
        ++i;
    if (last == first || text[i] != '\0')
        return false;
    *value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
    return true;
}

bool ParseDataText(const uint8_t* bytes, size_t length, DataText* text) {
    text->Length = 0;
    text->Utf8 = false;
    size_t i = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text->Utf8 = true;
        i = 3;
        if (!Put(text, "\xEF\xBB\xBF\r\n", 5))
            return false;
    }
    // Every CR or LF ends a line; the empty lines between them vanish.
    for (size_t start = i; i <= length; ++i) {
        if (i < length && !IsLineEnd(bytes[i]))
            continue;
        if (!PutParsedLine(text, bytes + start, i - start))
            return false;
        start = i + 1;
    }
    return true;
}

const char* FindDataValue(const DataText& text, const char* key, size_t* length) {
    uint32_t start = 0, end = 0;
    if (!FindLine(text, key, &start, &end))
        return nullptr;
    const uint32_t value = start + static_cast<uint32_t>(std::strlen(key)) + 3; // past " = "
    *length = end - value;
    return text.Bytes + value;
}

bool SetDataNumber(DataText& text, const char* key, int64_t value) {
    uint32_t start = 0, end = 0;
    const bool found = FindLine(text, key, &start, &end);
    // The line's key and value in place of the old ones, or a whole new line.
    char tail[32];
    JoinText(tail, " = ", FormatDecimal(value).Text, found ? "" : "\r\n");
    const size_t keyLength = std::strlen(key);
    const size_t tailLength = std::strlen(tail);
    const size_t old = found ? end - start : 0;
    const size_t length = keyLength + tailLength;
    if (length > old && length - old > text.Room - text.Length)
        return false;
    char* at = text.Bytes + start;
    std::memmove(at + length, at + old, text.Length - start - old);
    std::memcpy(at, key, keyLength);
    std::memcpy(at + keyLength, tail, tailLength);
    text.Length = static_cast<uint32_t>(text.Length + length - old);
    return true;
}
