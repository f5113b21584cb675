#pragma once
// An in-memory file system for the seam's file operations. Paths compare
// without regard to ASCII case, as on Windows. Share modes work as
// CreateFileA's do: an opener's access must be shared by everyone holding
// the file, and what they hold must be shared by the opener.

#include "platform/platform.h"

#include <cstdint>
#include <map>
#include <string>

namespace fake {

struct File {
    std::string Bytes;
    bool Directory = false;
    bool ReadOnly = false;   // the read-only attribute: write access refused
    uint32_t WriteCalls = 0; // WriteFile calls that reached it
};

struct OpenFile {
    std::string Key; // the path as Files::Items knows it
    uint32_t Access;
    uint32_t Share;
    uint64_t Position;
};

struct Files {
    std::map<std::string, File> Items; // by lower-cased path
    std::map<platform::FileHandle, OpenFile> Open;
    platform::FileHandle NextHandle = 100;
    std::string TempDir = "C:\\Users\\User\\AppData\\Local\\Temp\\";
    bool DiskFull = false; // WriteFile fails
    std::string AppDataDir = "C:\\Users\\User\\AppData\\Roaming\\";
    bool RefuseReplace = false; // MoveFileExA fails
    bool RefuseDelete = false;  // DeleteFileA fails
    uint32_t Replaces = 0;      // replaces done
    uint64_t BytesWritten = 0;  // by every WriteFile call, to any file
    // What a process killed at a chosen moment leaves: the steps that change
    // a store (a file made, written, flushed, replaced or deleted, a
    // registry value set) still to be taken; the one that finds none left
    // does not happen (a write, half of it), nor does anything after it.
    // -1: no end.
    int64_t StepsLeft = -1;
    bool Died = false; // the step that found none left was taken
};

extern Files fs;
void ResetFiles();
// One step that changes a store taken; false when the process is gone.
bool TakeStep();

// Names as Windows compares them: ASCII letters in small case.
std::string LowerAscii(const std::string& name);

void PutFile(const std::string& path, const std::string& bytes);
void PutDirectory(const std::string& path);
File* FindFile(const std::string& path); // nullptr when missing
bool FileExists(const std::string& path);
std::string FileBytes(const std::string& path); // empty when missing
void RemoveFile(const std::string& path);

} // namespace fake
