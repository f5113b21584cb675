/*
 * Loads a key = value file into memory, where numbers are read and changed, and writes the text
 * back in Close. Create or Open must succeed first: without a handle WriteNumber does nothing.
 * Handle, Changed and Text are set and reset together, so one object can serve several files in
 * turn.
 */
#include "store/data_file.h"

namespace {

using namespace platform;

constexpr uint32_t kReadWrite = kFileRead | kFileWrite;

// The whole file from its first byte; false when it cannot be read or is
// larger than a data file can be.
bool ReadWholeFile(FileHandle file, std::string* bytes) {
    char chunk[4096];
    for (;;) {
        uint32_t got = 0;
        if (!FileRead(file, chunk, sizeof chunk, &got))
            return false;
        if (got == 0)
            return true;
        // Checked before appending, so the text never outgrows the limit: exactly 1,048,576 bytes
        // pass, one more is refused.
        if (bytes->size() + got > kMaxDataFileBytes)
            return false;
        bytes->append(chunk, got);
    }
}

} // namespace

bool DataFile::Create(const std::string& path) {
    Close();
    const FileHandle file = FileOpen(path.c_str(), kReadWrite, kShareRead, kCreateAlways);
    if (file == kNoFile)
        return false;
    Handle = file;
    Changed = false;
    Text = DataText{};
    return true;
}

bool DataFile::Open(const std::string& path) {
    Close();
    FileHandle file = FileOpen(path.c_str(), kReadWrite, kShareRead, kOpenExisting);
    if (file == kNoFile) {
        // Someone else may be writing it: reading must then let them.
        file = FileOpen(path.c_str(), kFileRead, kShareRead | kShareWrite, kOpenExisting);
        if (file == kNoFile)
            return false;
    }
    std::string bytes;
    // Handle is not set yet, so neither Close nor the destructor would release this file; it has
    // to be closed here.
    if (!ReadWholeFile(file, &bytes)) {
        FileClose(file);
        return false;
    }
    Handle = file;
    Changed = false;
    Text = ParseDataText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

int64_t DataFile::ReadNumber(const char* key, int64_t fallback) const {
    const ptrdiff_t found = FindDataKey(Text, key);
    if (found < 0)
        return fallback;
    return ParseNumber(Text.Entries[static_cast<size_t>(found)].Value);
}

bool DataFile::HasKey(const char* key) const {
    return FindDataKey(Text, key) >= 0;
}

void DataFile::WriteNumber(const char* key, int64_t value) {
    if (Handle == kNoFile)
        return;
    SetDataNumber(Text, key, value);
    Changed = true;
}

void DataFile::Close() {
    if (Handle == kNoFile)
        return;
    if (Changed) {
        // A file opened for reading only refuses these, silently.
        const std::string bytes = BuildDataText(Text);
        // The cut comes after the write, so a shorter text leaves no old tail behind, and it is
        // skipped when the rewind or the write fails.
        if (FileRewind(Handle) &&
            FileWrite(Handle, bytes.data(), static_cast<uint32_t>(bytes.size())))
            FileTruncate(Handle);
    }
    FileClose(Handle);
    Handle = kNoFile;
    Changed = false;
    Text = DataText{};
}
