/*
 * Turns registry paths and value bytes into the forms the store works with, and text back into
 * bytes, using the caller's buffers and keeping no state. A path is taken apart by two independent
 * calls, one matching its root against a table, the other finding where the subkey begins. The two
 * value conversions switch on the registry type. Only the one that makes bytes checks its room;
 * the one that makes text relies on the caller having provided enough.
 */
#include "store/registry_convert.h"

#include "base/number_format.h"
#include "store/data_text.h"

#include <cstring>

namespace {

struct RootName {
    const char* Name;
    platform::RegRoot Root;
};

constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", platform::RegRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", platform::RegRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", platform::RegRoot::LocalMachine},
    {"HKEY_USERS", platform::RegRoot::Users},
    {"HKEY_CURRENT_CONFIG", platform::RegRoot::CurrentConfig},
};

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool RegRootFromPath(const char* keyPath, platform::RegRoot* root) {
    for (const RootName& r : kRoots) {
        size_t i = 0;
        while (r.Name[i] != '\0' && AsciiUpper(keyPath[i]) == r.Name[i])
            ++i;
        // Both names must end together: "hkey_users\A" matches, "HKEY_USERSX" and "HKEY_USER" do
        // not. A short path stops the loop at its NUL, so nothing beyond it is read.
        if (r.Name[i] == '\0' && (keyPath[i] == '\\' || keyPath[i] == '\0')) {
            *root = r.Root;
            return true;
        }
    }
    return false;
}

const char* RegSubKeyFromPath(const char* keyPath) {
    const char* slash = std::strchr(keyPath, '\\');
    if (slash == nullptr)
        return "";
    const char* sub = slash + 1;
    if (*sub == '\\')
        ++sub;
    return sub;
}

uint32_t HexToNumber(const char* text) {
    uint32_t value = 0;
    // "1F" gives 1 * 16 + 15 = 31; text without a leading digit gives 0.
    for (int d; (d = HexDigit(*text)) >= 0; ++text)
        value = value * 16 + static_cast<uint32_t>(d);
    return value;
}

size_t RegDataToText(uint32_t type, const uint8_t* data, size_t size, char* text) {
    size_t length = 0;
    switch (type) {
    case platform::kRegSz:
    case platform::kRegExpandSz:
        // Up to the terminating NUL, or all of it when the writer left the
        // NUL out; never past the data.
        for (; length < size && data[length] != 0; ++length)
            text[length] = static_cast<char>(data[length]);
        break;
    case platform::kRegDword: {
        uint32_t value = 0;
        // Lowest byte first: 10 01 00 00 is 272. Missing high bytes count as zero, and bytes after
        // the fourth are ignored.
        for (size_t i = 0; i < size && i < 4; ++i)
            value |= static_cast<uint32_t>(data[i]) << (8 * i);
        // The sign comes from the top bit, so FF FF FF FF reads as "-1".
        length = std::strlen(std::strcpy(text, FormatDecimal(static_cast<int32_t>(value)).Text));
        break;
    }
    case platform::kRegBinary:
        for (size_t i = 0; i < size; ++i) {
            text[length++] = kHexDigits[data[i] >> 4];
            text[length++] = kHexDigits[data[i] & 0x0F];
        }
        break;
    default:
        break;
    }
    text[length] = '\0';
    return length;
}

bool RegTextToData(uint32_t type, const char* text, uint8_t* data, size_t room, uint32_t* size) {
    *size = 0;
    const size_t length = std::strlen(text);
    size_t n = 0;
    switch (type) {
    case platform::kRegSz:
    case platform::kRegExpandSz:
        // The NUL needs room too: a text of exactly `room` characters is refused.
        n = length + 1;
        if (n > room)
            return false;
        std::memcpy(data, text, n);
        break;
    case platform::kRegDword: {
        n = 4;
        if (n > room)
            return false;
        const uint32_t value = static_cast<uint32_t>(ParseNumber(text, length));
        for (int i = 0; i < 4; ++i)
            data[i] = static_cast<uint8_t>(value >> (8 * i));
        break;
    }
    case platform::kRegBinary:
        if (length / 2 > room)
            return false;
        // "ABC" writes the single byte AB. A pair ends at its first non-hex character, so "4G"
        // writes 04.
        for (size_t i = 0; i + 1 < length; i += 2) {
            const char pair[3] = {text[i], text[i + 1], '\0'};
            data[n++] = static_cast<uint8_t>(HexToNumber(pair));
        }
        break;
    default:
        return false;
    }
    *size = static_cast<uint32_t>(n);
    return true;
}
