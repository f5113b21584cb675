/*
 * Keeps a file system in memory and answers the platform file calls from it, so code can run
 * against files that exist only in `fs`. The calls in `platform` look paths up by a lower-cased
 * key, and open handles refer to that key rather than to the file itself. Calls that change files
 * draw on a step budget, which lets a run end as if the process had died partway through. The
 * `fake` functions set up and inspect the same state without spending steps.
 */
#include "fakes/fake_files.h"

#include <cstring>

namespace fake {

Files fs;

// Only A to Z are folded; other bytes and the path separators stay as they are, so "C:\Data\A.TXT"
// and "c:\data\a.txt" share a key but "c:/data/a.txt" does not.
std::string LowerAscii(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

namespace {
std::string KeyOf(const std::string& path) {
    return LowerAscii(path);
}

// CreateFileA's sharing rule against every handle already open on the file.
bool ShareAllows(const std::string& key, uint32_t access, uint32_t share) {
    using namespace platform;
    // The rule works both ways: the new access must be shared by each earlier handle, and the
    // access of each earlier handle must be shared by the new one.
    for (const auto& [handle, open] : fs.Open) {
        if (open.Key != key)
            continue;
        if ((access & kFileRead) && !(open.Share & kShareRead))
            return false;
        if ((access & kFileWrite) && !(open.Share & kShareWrite))
            return false;
        if ((open.Access & kFileRead) && !(share & kShareRead))
            return false;
        if ((open.Access & kFileWrite) && !(share & kShareWrite))
            return false;
    }
    return true;
}

OpenFile* FindOpen(platform::FileHandle file) {
    auto it = fs.Open.find(file);
    return it != fs.Open.end() ? &it->second : nullptr;
}
} // namespace

// A negative budget never runs out. With StepsLeft at 2, two changes succeed and the third sets
// Died; the count stays at 0, so later changes fail too.
bool TakeStep() {
    if (fs.StepsLeft < 0)
        return true;
    if (fs.StepsLeft == 0) {
        fs.Died = true;
        return false;
    }
    --fs.StepsLeft;
    return true;
}

// Open handles and the step budget go along with the files, and handle numbering starts over, so a
// handle kept from before must not be used again.
void ResetFiles() {
    fs = Files{};
}

void PutFile(const std::string& path, const std::string& bytes) {
    File& f = fs.Items[KeyOf(path)];
    // Drops the flags and counters of an earlier entry under the same key, not just its bytes.
    f = File{};
    f.Bytes = bytes;
}

void PutDirectory(const std::string& path) {
    File& f = fs.Items[KeyOf(path)];
    f = File{};
    f.Directory = true;
}

File* FindFile(const std::string& path) {
    auto it = fs.Items.find(KeyOf(path));
    return it != fs.Items.end() ? &it->second : nullptr;
}

bool FileExists(const std::string& path) {
    const File* f = FindFile(path);
    return f != nullptr && !f->Directory;
}

// A missing file and an empty one both give an empty string; FileExists tells them apart.
std::string FileBytes(const std::string& path) {
    const File* f = FindFile(path);
    return f != nullptr ? f->Bytes : std::string();
}

void RemoveFile(const std::string& path) {
    fs.Items.erase(KeyOf(path));
}

} // namespace fake

namespace platform {

FileHandle FileOpen(const char* path, uint32_t access, uint32_t share, uint32_t disposition) {
    const std::string key = fake::KeyOf(path);
    auto it = fake::fs.Items.find(key);
    if (it == fake::fs.Items.end() && disposition != kCreateAlways)
        return kNoFile;
    if (it != fake::fs.Items.end()) {
        const fake::File& f = it->second;
        if (f.Directory)
            return kNoFile;
        if (f.ReadOnly && ((access & kFileWrite) || disposition == kCreateAlways))
            return kNoFile;
        if (!fake::ShareAllows(key, access, share))
            return kNoFile;
    }
    // Comes after the refusals above, so a refused open costs no step, and neither does a plain
    // read of an existing file.
    if (((access & kFileWrite) || disposition == kCreateAlways) && !fake::TakeStep())
        return kNoFile;
    fake::File& f = fake::fs.Items[key];
    if (disposition == kCreateAlways)
        f.Bytes.clear();
    const FileHandle handle = fake::fs.NextHandle++;
    fake::fs.Open[handle] = fake::OpenFile{key, access, share, 0};
    return handle;
}

bool FileRead(FileHandle file, void* buffer, uint32_t capacity, uint32_t* bytesRead) {
    *bytesRead = 0;
    fake::OpenFile* open = fake::FindOpen(file);
    if (open == nullptr || !(open->Access & kFileRead))
        return false;
    const std::string& bytes = fake::fs.Items[open->Key].Bytes;
    // Reading at the end succeeds with zero bytes, which is how a caller recognises the end.
    if (open->Position >= bytes.size())
        return true;
    const uint64_t left = bytes.size() - open->Position;
    // With 10 bytes, position 8 and capacity 4, this reads 2.
    const uint32_t n = left < capacity ? static_cast<uint32_t>(left) : capacity;
    std::memcpy(buffer, bytes.data() + open->Position, n);
    open->Position += n;
    *bytesRead = n;
    return true;
}

bool FileWrite(FileHandle file, const void* data, uint32_t length) {
    fake::OpenFile* open = fake::FindOpen(file);
    if (open == nullptr || !(open->Access & kFileWrite) || fake::fs.DiskFull)
        return false;
    // The write the process dies in: half of it reaches the file.
    const bool dying = fake::fs.StepsLeft == 0 && !fake::fs.Died;
    if (!fake::TakeStep() && !dying)
        return false;
    // Dying was worked out before TakeStep, which sets Died. A 10-byte write thus leaves 5 bytes
    // and still reports failure; writes after it leave nothing.
    if (dying)
        length /= 2;
    fake::File& f = fake::fs.Items[open->Key];
    ++f.WriteCalls;
    fake::fs.BytesWritten += length;
    // Growing first keeps the replace below in range. Bytes past the written part survive, so a
    // shorter rewrite needs FileTruncate afterwards.
    if (f.Bytes.size() < open->Position + length)
        f.Bytes.resize(open->Position + length);
    f.Bytes.replace(open->Position, length, static_cast<const char*>(data), length);
    open->Position += length;
    return !dying;
}

bool FileRewind(FileHandle file) {
    fake::OpenFile* open = fake::FindOpen(file);
    if (open == nullptr)
        return false;
    open->Position = 0;
    return true;
}

bool FileTruncate(FileHandle file) {
    fake::OpenFile* open = fake::FindOpen(file);
    if (open == nullptr || !(open->Access & kFileWrite) || !fake::TakeStep())
        return false;
    // Cuts at the handle's position, so a rewind followed by this empties the file.
    fake::fs.Items[open->Key].Bytes.resize(open->Position);
    return true;
}

void FileClose(FileHandle file) {
    fake::fs.Open.erase(file);
}

PathKind QueryPath(const char* path, uint64_t* size) {
    const fake::File* f = fake::FindFile(path);
    *size = 0;
    if (f == nullptr)
        return PathKind::Missing;
    if (f->Directory)
        return PathKind::Directory;
    *size = f->Bytes.size();
    return PathKind::File;
}

// Changes no bytes but costs a step, so a death can fall between a write and its flush.
bool FileFlush(FileHandle file) {
    return fake::FindOpen(file) != nullptr && fake::TakeStep();
}

// Like MoveFileExA, which refuses a file someone holds open.
bool ReplaceFileWith(const char* from, const char* to) {
    const std::string source = fake::KeyOf(from);
    const std::string target = fake::KeyOf(to);
    auto it = fake::fs.Items.find(source);
    // The step is spent here, before the checks on open handles and the target, so a move they
    // refuse has still used one.
    if (fake::fs.RefuseReplace || it == fake::fs.Items.end() || it->second.Directory ||
        !fake::TakeStep())
        return false;
    for (const auto& [handle, open] : fake::fs.Open)
        if (open.Key == source || open.Key == target)
            return false;
    const fake::File* old = fake::FindFile(to);
    if (old != nullptr && (old->Directory || old->ReadOnly))
        return false;
    // Copied out first because erasing the entry invalidates the iterator.
    fake::File moved = it->second;
    fake::fs.Items.erase(it);
    fake::fs.Items[target] = moved;
    ++fake::fs.Replaces;
    return true;
}

bool DeleteFileAt(const char* path) {
    const fake::File* f = fake::FindFile(path);
    if (f == nullptr || f->Directory || fake::fs.RefuseDelete || !fake::TakeStep())
        return false;
    // The program opens no file for deletion by others.
    for (const auto& [handle, open] : fake::fs.Open)
        if (open.Key == fake::KeyOf(path))
            return false;
    fake::RemoveFile(path);
    return true;
}

bool MakeDirectory(const char* path) {
    const fake::File* f = fake::FindFile(path);
    // An existing directory counts as success, an existing file as failure.
    if (f != nullptr)
        return f->Directory;
    fake::PutDirectory(path);
    return true;
}

void GetAppDataDirectory(char* path, uint32_t capacity) {
    std::strncpy(path, fake::fs.AppDataDir.c_str(), capacity - 1);
    // strncpy adds no terminator when the text fills the space. Capacity must be at least 1; with
    // 4, "abcdef" becomes "abc".
    path[capacity - 1] = '\0';
}

void GetTempDirectory(char* path, uint32_t capacity) {
    std::strncpy(path, fake::fs.TempDir.c_str(), capacity - 1);
    path[capacity - 1] = '\0';
}

} // namespace platform
