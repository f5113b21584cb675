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

bool SameKey(const std::string& a, const char* b, size_t bLength) {
    if (a.size() != bLength)
        return false;
    for (size_t i = 0; i < bLength; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

DataEntry ParseLine(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n && IsBlank(p[i]))
        ++i;
    const char* s = reinterpret_cast<const char*>(p);
    DataEntry e{DataEntry::KeyLine, {}, {}};
    if (i < n && p[i] == ';') {
        e.What = DataEntry::Comment;
        ++i;
        if (i < n && p[i] == ' ')
            ++i;
        e.Key.assign(s + i, n - i);
        return e;
    }
    if (i < n && p[i] == '[') {
        e.What = DataEntry::Group;
        ++i;
        const void* close = std::memchr(p + i, ']', n - i);
        const size_t end = close != nullptr ? static_cast<const uint8_t*>(close) - p : n;
        e.Key.assign(s + i, end - i);
        return e;
    }
    const void* eq = std::memchr(p + i, '=', n - i);
    const size_t keyEnd = eq != nullptr ? static_cast<const uint8_t*>(eq) - p : n;
    size_t k = keyEnd;
    while (k > i && IsBlank(p[k - 1]))
        --k;
    e.Key.assign(s + i, k - i);
    if (eq != nullptr) {
        size_t v = keyEnd + 1;
        while (v < n && IsBlank(p[v]))
            ++v;
        e.Value.assign(s + v, n - v);
    }
    return e;
}

} // namespace

int64_t ParseNumber(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && IsBlank(static_cast<uint8_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic: an over-long number wraps instead of overflowing.
    uint64_t value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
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
        const uint32_t digit = static_cast<uint32_t>(text[i] - '0');
        if (v > (static_cast<uint32_t>(INT32_MAX) - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    const size_t last = i;
    while (IsBlank(static_cast<uint8_t>(text[i])))
        ++i;
    if (last == first || text[i] != '\0')
        return false;
    *value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
    return true;
}

std::string FormatNumber(int64_t value) {
    return FormatDecimal(value).Text;
}

DataText ParseDataText(const uint8_t* bytes, size_t length) {
    DataText text;
    size_t i = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text.Utf8 = true;
        i = 3;
    }
    while (i < length) {
        while (i < length && IsLineEnd(bytes[i]))
            ++i;
        const size_t start = i;
        while (i < length && !IsLineEnd(bytes[i]))
            ++i;
        size_t first = start;
        while (first < i && IsBlank(bytes[first]))
            ++first;
        if (first < i) // lines of nothing but blanks vanish like empty ones
            text.Entries.push_back(ParseLine(bytes + start, i - start));
    }
    return text;
}

std::string BuildDataText(const DataText& text) {
    std::string out;
    if (text.Utf8)
        out += "\xEF\xBB\xBF\r\n";
    for (const DataEntry& e : text.Entries) {
        switch (e.What) {
        case DataEntry::KeyLine:
            out += e.Key;
            out += " = ";
            out += e.Value;
            break;
        case DataEntry::Comment:
            out += "; ";
            out += e.Key;
            break;
        case DataEntry::Group:
            out += '[';
            out += e.Key;
            out += ']';
            break;
        }
        out += "\r\n";
    }
    return out;
}

ptrdiff_t FindDataKey(const DataText& text, const char* key) {
    const size_t keyLength = std::strlen(key);
    for (size_t i = 0; i < text.Entries.size(); ++i) {
        const DataEntry& e = text.Entries[i];
        if (e.What == DataEntry::Group)
            break; // keys under a group header are not the program's
        if (e.What == DataEntry::KeyLine && SameKey(e.Key, key, keyLength))
            return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

void SetDataNumber(DataText& text, const char* key, int64_t value) {
    const ptrdiff_t found = FindDataKey(text, key);
    if (found >= 0) {
        DataEntry& e = text.Entries[static_cast<size_t>(found)];
        e.Key = key;
        e.Value = FormatNumber(value);
        return;
    }
    size_t at = 0;
    while (at < text.Entries.size() && text.Entries[at].What != DataEntry::Group)
        ++at;
    text.Entries.insert(text.Entries.begin() + static_cast<ptrdiff_t>(at),
                        DataEntry{DataEntry::KeyLine, key, FormatNumber(value)});
}
