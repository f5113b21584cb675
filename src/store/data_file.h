#pragma once
// One key = value data file, held open from Create or Open until Close for
// reading and writing, letting others read it but not write it. One data
// file is held at a time: its text has the one room the store keeps for it.

#include "platform/platform.h"
#include "store/data_text.h"

#include <cstdint>

// A file larger than this is not a data file of the program's: Open refuses
// it rather than hold its whole text in memory.
constexpr uint32_t kMaxDataFileBytes = 1024 * 1024;

struct DataFile {
    // Makes the file, or empties the one there; its lines reach the disk at
    // Close. False also while another data file is held.
    bool Create(const char* path);
    // Reads and parses a file that exists. Falls back to reading only when
    // the file cannot be had for writing; Close then cannot write it back.
    bool Open(const char* path);
    // The key's number, or `fallback` when the key is not there.
    int64_t ReadNumber(const char* key, int64_t fallback) const;
    bool HasKey(const char* key) const;
    void WriteNumber(const char* key, int64_t value);
    // Writes the text back when something was written, then lets the file go.
    void Close();

    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile() { Close(); }

    platform::FileHandle Handle = platform::kNoFile;
    bool Changed = false;
    DataText Text{}; // in the store's room while the file is held
};
