#include "history/history_file.h"

#include "history/export_text.h"
#include "history/history_text.h"
#include "platform/platform.h"

#include <cstring>

namespace {

constexpr uint32_t kChunk = 16 * 1024;
constexpr size_t kMaxPath = 300;

// Lines go out in chunks of this size: a few writes for years of days.
struct LineWriter {
    platform::FileHandle File = platform::kNoFile;
    char Buffer[kChunk] = {};
    uint32_t Used = 0;
    bool Ok = false;

    void Put(const char* text, size_t length) {
        if (Used + length > sizeof Buffer)
            Flush();
        std::memcpy(Buffer + Used, text, length);
        Used += static_cast<uint32_t>(length);
    }
    void Flush() {
        if (Used > 0 && Ok)
            Ok = platform::FileWrite(File, Buffer, Used);
        Used = 0;
    }
};

// Kept out of the stack of the tick, which saves; all zero, so it takes no
// room in the program file.
LineWriter g_Writer;

} // namespace

bool ReadHistoryFile(const char* path, DayHistory& days) {
    const platform::FileHandle file =
        platform::FileOpen(path, platform::kFileRead, platform::kShareRead | platform::kShareWrite,
                           platform::kOpenExisting);
    if (file == platform::kNoFile)
        return false;
    HistoryReader reader;
    char chunk[kChunk];
    bool ok = true;
    for (;;) {
        uint32_t got = 0;
        if (!platform::FileRead(file, chunk, sizeof chunk, &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        reader.Feed(chunk, got);
    }
    platform::FileClose(file);
    if (!ok)
        return false;
    reader.Finish();
    MoveDayHistory(reader.Days, days);
    return true;
}

bool WriteHistoryFile(const char* path, const DayHistory& days, HistoryLayout layout) {
    const size_t length = std::strlen(path);
    if (length + 5 > kMaxPath)
        return false;
    char fresh[kMaxPath];
    std::memcpy(fresh, path, length);
    std::memcpy(fresh + length, ".new", 5);

    const platform::FileHandle file = platform::FileOpen(
        fresh, platform::kFileWrite, platform::kShareRead, platform::kCreateAlways);
    if (file == platform::kNoFile)
        return false;
    LineWriter& writer = g_Writer;
    writer.File = file;
    writer.Used = 0;
    writer.Ok = true;
    const bool plain = layout == HistoryLayout::Plain;
    if (plain)
        writer.Put(kHistoryHeader, sizeof kHistoryHeader - 1);
    else
        writer.Put(kSpreadsheetHeader, sizeof kSpreadsheetHeader - 1);
    writer.Put("\r\n", 2);
    char line[kMaxSpreadsheetLineLength > kMaxHistoryLineLength ? kMaxSpreadsheetLineLength
                                                                : kMaxHistoryLineLength];
    for (int32_t i = 0; i < days.Count; ++i)
        writer.Put(line, plain ? FormatHistoryLine(days.Days[i], line)
                               : FormatSpreadsheetLine(days.Days[i], line));
    writer.Flush();
    const bool written = writer.Ok && platform::FileFlush(file);
    platform::FileClose(file);
    if (!written || !platform::ReplaceFileWith(fresh, path)) {
        platform::DeleteFileAt(fresh);
        return false;
    }
    return true;
}
