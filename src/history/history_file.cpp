/*
 * Reads, writes and copies history files through one shared 16 KB buffer. Writing goes from
 * StartFreshFile, which readies the shared writer, through its Put calls to FinishFreshFile, which
 * moves the finished file over the old one. Nothing else here may use the buffer between those
 * two, since it holds lines not yet written. Reading gathers the days in a HistoryReader and hands
 * them over once the whole file has been read.
 */
#include "history/history_file.h"

#include "history/export_text.h"
#include "history/history_text.h"
#include "platform/platform.h"

#include <cstring>

namespace {

constexpr uint32_t kChunk = 16 * 1024;
constexpr size_t kMaxPath = 300;

// The chunk the history files are read and written in (main thread only):
// kept out of the stacks, and one for all, as only one file at a time is
// read, copied or written.
char g_Chunk[kChunk];

// Lines go out in chunks of g_Chunk's size: a few writes for years of days.
struct LineWriter {
    platform::FileHandle File = platform::kNoFile;
    uint32_t Used = 0;
    bool Ok = false;

    // Copies the text, so the caller may reuse its buffer at once. A text must not be longer than
    // kChunk. With 16380 bytes held, 10 more would pass 16384, so the held ones go out first.
    void Put(const char* text, size_t length) {
        if (Used + length > kChunk)
            Flush();
        std::memcpy(g_Chunk + Used, text, length);
        Used += static_cast<uint32_t>(length);
    }
    // After a failed write Ok stays false and later text is dropped, so callers need not check
    // each Put. Used is reset even then, which keeps Put inside the buffer.
    void Flush() {
        if (Used > 0 && Ok)
            Ok = platform::FileWrite(File, g_Chunk, Used);
        Used = 0;
    }
};

// Kept out of the stack of the tick, which saves; all zero, so it takes no
// room in the program file.
LineWriter g_Writer;

} // namespace

bool ReadHistoryFile(const char* path, DayHistory& days, int32_t* skipped, DayHistory* added,
                     DayTraffic* splitBefore) {
    const platform::FileHandle file =
        platform::FileOpen(path, platform::kFileRead, platform::kShareRead | platform::kShareWrite,
                           platform::kOpenExisting);
    if (file == platform::kNoFile)
        return false;
    HistoryReader reader;
    DayHistory marked;
    reader.Added = added != nullptr ? &marked : nullptr;
    char* const chunk = g_Chunk;
    bool ok = true;
    for (;;) {
        uint32_t got = 0;
        // A failed read is kept apart from the end of the file, which is a successful read of 0
        // bytes; otherwise a half-read history would pass for a whole one.
        if (!platform::FileRead(file, chunk, kChunk, &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        reader.Feed(chunk, got);
    }
    platform::FileClose(file);
    if (!ok) {
        // A DayHistory has no destructor, so the marked days are freed by hand.
        ClearDayHistory(marked);
        return false;
    }
    reader.Finish();
    // The caller's histories are replaced after the last failing exit, which is what leaves them
    // untouched on failure.
    MoveDayHistory(reader.Days, days);
    if (added != nullptr)
        MoveDayHistory(marked, *added);
    if (skipped != nullptr)
        *skipped = reader.Skipped;
    // splitBefore is read as well as written, so the caller must set its Day beforehand.
    if (splitBefore != nullptr && reader.SplitBefore.Day > splitBefore->Day)
        *splitBefore = reader.SplitBefore;
    return true;
}

namespace {

// The new file beside `path` (its name with ".new" added, in `fresh`),
// opened for the writer; false when it cannot be made.
bool StartFreshFile(const char* path, char (&fresh)[kMaxPath]) {
    const size_t length = std::strlen(path);
    // The 5 is ".new" with its terminating zero: a path of 295 characters just fits, one of 296 is
    // refused.
    if (length + 5 > kMaxPath)
        return false;
    std::memcpy(fresh, path, length);
    std::memcpy(fresh + length, ".new", 5);
    const platform::FileHandle file = platform::FileOpen(
        fresh, platform::kFileWrite, platform::kShareRead, platform::kCreateAlways);
    if (file == platform::kNoFile)
        return false;
    LineWriter& writer = g_Writer;
    writer.File = file;
    writer.Used = 0;
    // Flush writes nothing while Ok is false, so it must be set again for each file, also after an
    // earlier one failed.
    writer.Ok = true;
    return true;
}

// What the writer took, flushed to the disk and put in the place of `path`
// in one step.
HistoryWrite FinishFreshFile(const char* fresh, const char* path) {
    LineWriter& writer = g_Writer;
    writer.Flush();
    // The data must be on the disk before the replacement; otherwise a power cut could leave
    // `path` naming a file whose contents were lost.
    const bool written = writer.Ok && platform::FileFlush(writer.File);
    // Closed before the file is deleted or moved, as it was opened sharing reads alone.
    platform::FileClose(writer.File);
    if (!written) {
        platform::DeleteFileAt(fresh);
        return HistoryWrite::NotMade;
    }
    if (!platform::ReplaceFileWith(fresh, path)) {
        platform::DeleteFileAt(fresh);
        return HistoryWrite::NotReplaced;
    }
    return HistoryWrite::Written;
}

} // namespace

HistoryWrite WriteHistoryFile(const char* path, const DayHistory& days, HistoryLayout layout,
                              const DayHistory* added, const DayTraffic* splitBefore) {
    char fresh[kMaxPath];
    if (!StartFreshFile(path, fresh))
        return HistoryWrite::NotMade;
    LineWriter& writer = g_Writer;
    const bool plain = layout == HistoryLayout::Plain;
    const char* header = plain ? HistoryHeaderFor(days) : kSpreadsheetHeader;
    writer.Put(header, std::strlen(header));
    writer.Put("\r\n", 2);
    // Room for the longer of both layouts, and one more for the "+" of the marked lines.
    char line[(kMaxSpreadsheetLineLength > kMaxHistoryLineLength ? kMaxSpreadsheetLineLength
                                                                 : kMaxHistoryLineLength) +
              1];
    const auto put = [&](const DayTraffic& day, SpreadsheetNote note) {
        writer.Put(line,
                   plain ? FormatHistoryLine(day, line) : FormatSpreadsheetLine(day, line, note));
    };
    for (int32_t i = 0; i < days.Count; ++i) {
        const DayTraffic& day = days.Days[i];
        // The split applies when its day is among `days`. A day of 700 bytes with 300 before the
        // reset gives lines of 300 and 400, which add up to the day again.
        if (splitBefore == nullptr || day.Day != splitBefore->Day) {
            put(day, SpreadsheetNote::None);
            continue;
        }
        put(*splitBefore, SpreadsheetNote::BeforeReset);
        put(DayAfter(day, *splitBefore), SpreadsheetNote::AfterReset);
    }
    // The sign stays in line[0] while each day is formatted after it. These lines have the plain
    // form in either layout.
    line[0] = '+';
    for (int32_t i = 0; added != nullptr && i < added->Count; ++i)
        writer.Put(line, 1 + FormatHistoryLine(added->Days[i], line + 1));
    return FinishFreshFile(fresh, path);
}

bool WriteSmallFile(const char* path, const char* text) {
    char fresh[kMaxPath];
    if (!StartFreshFile(path, fresh))
        return false;
    g_Writer.Put(text, std::strlen(text));
    return FinishFreshFile(fresh, path) == HistoryWrite::Written;
}

// Writes straight into `to`, without a ".new" file, so what stood there is gone even when the copy
// fails; a partial copy is deleted.
bool CopyHistoryFile(const char* from, const char* to) {
    const platform::FileHandle source =
        platform::FileOpen(from, platform::kFileRead, platform::kShareRead | platform::kShareWrite,
                           platform::kOpenExisting);
    if (source == platform::kNoFile)
        return false;
    const platform::FileHandle copy =
        platform::FileOpen(to, platform::kFileWrite, platform::kShareRead, platform::kCreateAlways);
    bool ok = copy != platform::kNoFile;
    char* const chunk = g_Chunk;
    while (ok) {
        uint32_t got = 0;
        ok = platform::FileRead(source, chunk, kChunk, &got);
        if (!ok || got == 0)
            break;
        ok = platform::FileWrite(copy, chunk, got);
    }
    platform::FileClose(source);
    if (copy != platform::kNoFile) {
        // A copy counts as whole once it has also been flushed to the disk.
        ok = ok && platform::FileFlush(copy);
        platform::FileClose(copy);
        if (!ok)
            platform::DeleteFileAt(to);
    }
    return ok;
}
