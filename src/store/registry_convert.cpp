/*
 * Splits a key path into its root and subkey, and converts value data to text and back according
 * to the registry type. RegDataToText and RegTextToData handle the same four types and have to
 * stay in step, since text written by one is read back by the other. Nothing is kept between
 * calls, and the subkey is a pointer into the caller's path, not a copy.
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

// The names must be in upper case: only the path's letters are raised before the comparison.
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

std::optional<platform::RegRoot> RegRootFromPath(const char* keyPath) {
    const char* slash = std::strchr(keyPath, '\\');
    const size_t length =
        slash != nullptr ? static_cast<size_t>(slash - keyPath) : std::strlen(keyPath);
    for (const RootName& r : kRoots) {
        // Comparing lengths first keeps a mere beginning such as "HKEY_USER" from matching
        // "HKEY_USERS".
        if (std::strlen(r.Name) != length)
            continue;
        size_t i = 0;
        while (i < length && AsciiUpper(keyPath[i]) == r.Name[i])
            ++i;
        if (i == length)
            return r.Root;
    }
    return std::nullopt;
}

const char* RegSubKeyFromPath(const char* keyPath) {
    const char* slash = std::strchr(keyPath, '\\');
    if (slash == nullptr)
        return "";
    const char* sub = slash + 1;
    // A path with a doubled backslash after the root gives the same subkey as one with a single
    // backslash.
    if (*sub == '\\')
        ++sub;
    return sub;
}

uint32_t HexToNumber(const char* text) {
    uint32_t value = 0;
    // The NUL is no hex digit either, so it ends the loop. "1Fz" gives 1 * 16 + 15 = 31.
    for (int d; (d = HexDigit(*text)) >= 0; ++text)
        value = value * 16 + static_cast<uint32_t>(d);
    return value;
}

std::string RegDataToText(uint32_t type, const uint8_t* data, size_t size) {
    switch (type) {
    case platform::kRegSz:
    case platform::kRegExpandSz: {
        // Up to the terminating NUL, or all of it when the writer left the
        // NUL out; never past the data.
        if (size == 0)
            return std::string();
        const void* nul = std::memchr(data, 0, size);
        const size_t length = nul != nullptr ? static_cast<const uint8_t*>(nul) - data : size;
        return std::string(reinterpret_cast<const char*>(data), length);
    }
    case platform::kRegDword: {
        uint32_t value = 0;
        // The lowest byte comes first: 10 01 00 00 in hex gives 16 + 256 = 272. Bytes missing from
        // short data count as 0.
        for (size_t i = 0; i < size && i < 4; ++i)
            value |= static_cast<uint32_t>(data[i]) << (8 * i);
        // The cast makes the upper half of the range negative: four FF bytes give "-1".
        return FormatNumber(static_cast<int32_t>(value));
    }
    case platform::kRegBinary: {
        std::string text;
        text.reserve(size * 2);
        for (size_t i = 0; i < size; ++i) {
            // The high half of the byte is written first, the order in which RegTextToData reads a
            // pair.
            text.push_back(kHexDigits[data[i] >> 4]);
            text.push_back(kHexDigits[data[i] & 0x0F]);
        }
        return text;
    }
    default:
        return std::string();
    }
}

bool RegTextToData(uint32_t type, const char* text, std::string* data) {
    // Cleared before the type is looked at, so a refused type leaves no old bytes behind.
    data->clear();
    const size_t length = std::strlen(text);
    switch (type) {
    case platform::kRegSz:
    case platform::kRegExpandSz:
        // The extra byte is the NUL, so an empty text is still one byte of data.
        data->assign(text, length + 1);
        return true;
    case platform::kRegDword: {
        // Only the low 32 bits are kept, so "-1" and "4294967295" are written as the same four
        // bytes, and both read back as "-1".
        const uint32_t value = static_cast<uint32_t>(ParseNumber(text, length));
        for (int i = 0; i < 4; ++i)
            data->push_back(static_cast<char>(value >> (8 * i)));
        return true;
    }
    case platform::kRegBinary:
        // "A7F" gives the single byte A7: at i = 2 no second digit is left.
        for (size_t i = 0; i + 1 < length; i += 2) {
            const char pair[3] = {text[i], text[i + 1], '\0'};
            data->push_back(static_cast<char>(HexToNumber(pair)));
        }
        return true;
    default:
        return false;
    }
}
