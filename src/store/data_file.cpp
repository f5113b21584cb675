#include "store/data_file.h"

namespace {

using namespace platform;

constexpr uint32_t kReadWrite = kFileRead | kFileWrite;

// The file's bytes as read, and its text in the program's form; both are
// only touched as far as a file fills them.
uint8_t g_FileBytes[kMaxDataFileBytes + 1];
char g_TextRoom[DataTextRoom(kMaxDataFileBytes)];
const DataFile* g_Holder = nullptr;

// The whole file from its first byte; false when it cannot be read or is
// larger than a data file can be. It is asked for a piece at a time: a read
// may touch all of the room it is given (Wine's does, page by page), and the
// room is much larger than the file ever is.
constexpr uint32_t kReadPiece = 16384;
bool ReadWholeFile(FileHandle file, uint32_t* length) {
    uint32_t total = 0;
    for (;;) {
        if (total > kMaxDataFileBytes)
            return false;
        uint32_t got = 0;
        const uint32_t left = sizeof g_FileBytes - total;
        if (!FileRead(file, g_FileBytes + total, left < kReadPiece ? left : kReadPiece, &got))
            return false;
        if (got == 0)
            break;
        total += got;
    }
    *length = total;
    return true;
}

// Made (kCreateAlways) or opened (kOpenExisting), read and parsed; a file
// just made reads as empty.
bool HoldFile(DataFile* held, const char* path, uint32_t disposition) {
    held->Close();
    if (g_Holder != nullptr)
        return false;
    FileHandle file = FileOpen(path, kReadWrite, kShareRead, disposition);
    if (file == kNoFile && disposition == kOpenExisting)
        // Someone else may be writing it: reading must then let them.
        file = FileOpen(path, kFileRead, kShareRead | kShareWrite, kOpenExisting);
    if (file == kNoFile)
        return false;
    uint32_t length = 0;
    // Filled in field by field: a braced list holding the room's address
    // would be a copy of it in the program's initialised data.
    DataText text{};
    text.Bytes = g_TextRoom;
    text.Room = sizeof g_TextRoom;
    if (!ReadWholeFile(file, &length) || !ParseDataText(g_FileBytes, length, &text)) {
        FileClose(file);
        return false;
    }
    held->Handle = file;
    held->Text = text;
    g_Holder = held;
    return true;
}

} // namespace

bool DataFile::Create(const char* path) {
    return HoldFile(this, path, kCreateAlways);
}

bool DataFile::Open(const char* path) {
    return HoldFile(this, path, kOpenExisting);
}

int64_t DataFile::ReadNumber(const char* key, int64_t fallback) const {
    size_t length = 0;
    const char* value = FindDataValue(Text, key, &length);
    return value != nullptr ? ParseNumber(value, length) : fallback;
}

bool DataFile::HasKey(const char* key) const {
    size_t length = 0;
    return FindDataValue(Text, key, &length) != nullptr;
}

void DataFile::WriteNumber(const char* key, int64_t value) {
    if (Handle != kNoFile && SetDataNumber(Text, key, value))
        Changed = true;
}

void DataFile::Close() {
    if (Handle == kNoFile)
        return;
    // A file opened for reading only refuses these, silently.
    if (Changed && FileRewind(Handle) && FileWrite(Handle, Text.Bytes, Text.Length))
        FileTruncate(Handle);
    FileClose(Handle);
    Handle = kNoFile;
    Changed = false;
    Text = DataText{};
    g_Holder = nullptr;
}
