// libFuzzer target for the text the stores read from outside: data files a
// user may have edited, registry data of any type and size, key paths, the
// daily history's CSV. Each input is also checked for what must hold, not
// only for crashes.

#include "base/number_format.h"
#include "history/history_text.h"
#include "store/data_text.h"
#include "store/registry_convert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

const char* const kKeys[] = {"AllTrafic", "All_InTrafic", "All_OutTrafic"};

// A text in a room of its own, as its owner gives one.
struct OwnText {
    explicit OwnText(size_t length) : Room(DataTextRoom(static_cast<uint32_t>(length))) {
        Text = DataText{Room.data(), static_cast<uint32_t>(Room.size()), 0, false};
    }
    OwnText(const OwnText& other) : Room(other.Room), Text(other.Text) { Text.Bytes = Room.data(); }
    std::vector<char> Room;
    DataText Text;
    std::string Bytes() const { return std::string(Text.Bytes, Text.Length); }
};

OwnText Parse(const uint8_t* data, size_t size) {
    OwnText own(size);
    Check(ParseDataText(data, size, &own.Text)); // any file up to the limit fits its room
    return own;
}

std::string Rewrite(const std::string& bytes) {
    return Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).Bytes();
}

int64_t Read(const DataText& text, const char* key) {
    size_t length = 0;
    const char* value = FindDataValue(text, key, &length);
    return value == nullptr ? -12345 : ParseNumber(value, length);
}

void DataFileText(const uint8_t* data, size_t size) {
    const OwnText parsed = Parse(data, size);
    const std::string once = parsed.Bytes();
    // The written form is the program's own: a second round keeps it, once
    // a leading mark that a rewrite brought to the front has been taken.
    const std::string twice = Rewrite(once);
    Check(Rewrite(twice) == twice);

    const bool markMoved = !parsed.Text.Utf8 && once.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (!markMoved) {
        Check(twice == once);
        const OwnText reread = Parse(reinterpret_cast<const uint8_t*>(once.data()), once.size());
        for (const char* key : kKeys)
            Check(Read(reread.Text, key) == Read(parsed.Text, key));
    }

    // A write is read back, and leaves the other totals as they were.
    OwnText written = parsed;
    int64_t value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    Check(SetDataNumber(written.Text, "All_InTrafic", value));
    Check(Read(written.Text, "All_InTrafic") == value);
    Check(Read(written.Text, "AllTrafic") == Read(parsed.Text, "AllTrafic"));
    Check(Read(written.Text, "All_OutTrafic") == Read(parsed.Text, "All_OutTrafic"));

    const NumberText digits = FormatDecimal(value);
    Check(ParseNumber(digits.Text, std::strlen(digits.Text)) == value);
}

void RegistryText(const uint8_t* data, size_t size) {
    const uint32_t types[] = {platform::kRegSz,
                              platform::kRegExpandSz,
                              platform::kRegBinary,
                              platform::kRegDword,
                              7,
                              11,
                              0};
    for (uint32_t type : types) {
        // The bytes and the text in buffers of their exact size, so that
        // ASan sees a use past them.
        std::vector<uint8_t> exact(data, data + size);
        std::vector<char> room(RegTextRoom(size));
        const size_t length = RegDataToText(type, exact.data(), exact.size(), room.data());
        const std::string text(room.data());
        Check(length == text.size());
        std::vector<uint8_t> backRoom(text.size() + 4);
        uint32_t backSize = 0;
        const bool written =
            RegTextToData(type, text.c_str(), backRoom.data(), backRoom.size(), &backSize);
        const std::string back(reinterpret_cast<const char*>(backRoom.data()), backSize);
        std::vector<char> again(RegTextRoom(backSize));
        const auto textOfBack = [&] {
            RegDataToText(type, backRoom.data(), backSize, again.data());
            return std::string(again.data());
        };
        switch (type) {
        case platform::kRegSz:
        case platform::kRegExpandSz:
            Check(text.size() <= size);
            Check(written && back.size() == text.size() + 1 && textOfBack() == text);
            break;
        case platform::kRegBinary:
            Check(text.size() == 2 * size && written &&
                  back == std::string(exact.begin(), exact.end()));
            break;
        case platform::kRegDword:
            Check(written && back.size() == 4 && textOfBack() == text);
            break;
        default:
            Check(text.empty() && !written && back.empty());
            break;
        }
    }
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string subKey = RegSubKeyFromPath(path.c_str());
    Check(subKey.size() <= std::strlen(path.c_str()));
    platform::RegRoot root;
    (void)RegRootFromPath(path.c_str(), &root);
    (void)HexToNumber(path.c_str());
}

std::vector<DayTraffic> ReadHistory(const char* text, size_t size, size_t piece, int32_t* skipped) {
    HistoryReader reader;
    for (size_t at = 0; at < size; at += piece)
        reader.Feed(text + at, size - at < piece ? size - at : piece);
    reader.Finish();
    *skipped = reader.Skipped;
    return std::vector<DayTraffic>(reader.Days.Days, reader.Days.Days + reader.Days.Count);
}

bool SameDays(const std::vector<DayTraffic>& a, const std::vector<DayTraffic>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Day != b[i].Day || a[i].In != b[i].In || a[i].Out != b[i].Out)
            return false;
    return true;
}

void HistoryText(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    int32_t skipped = 0, skippedInPieces = 0;
    const std::vector<DayTraffic> days = ReadHistory(text, size, size + 1, &skipped);
    // However the file's reads cut it, the same days.
    const size_t piece = size > 0 ? data[0] % 13 + 1 : 1;
    Check(SameDays(ReadHistory(text, size, piece, &skippedInPieces), days));
    Check(skippedInPieces == skipped);

    // In order, each day once, never negative; written and read back whole.
    std::string written = std::string(kHistoryHeader) + "\r\n";
    char line[kMaxHistoryLineLength];
    for (size_t i = 0; i < days.size(); ++i) {
        Check(i == 0 || days[i - 1].Day < days[i].Day);
        Check(days[i].In >= 0 && days[i].Out >= 0);
        const size_t n = FormatHistoryLine(days[i], line);
        Check(n <= kMaxHistoryLineLength && line[n - 2] == '\r' && line[n - 1] == '\n');
        written.append(line, n);
    }
    Check(SameDays(ReadHistory(written.data(), written.size(), 4096, &skipped), days));
    Check(skipped == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataFileText(data, size);
    RegistryText(data, size);
    HistoryText(data, size);
    return 0;
}
