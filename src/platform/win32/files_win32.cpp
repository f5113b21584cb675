// The seam's file operations and the temporary and application data folders, on Win32.

#include "platform/platform.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

namespace platform {

// FileOpen hands its access, share and disposition arguments to CreateFileA unchanged, so the
// seam's constants must equal the Win32 ones; a mismatch stops the build here.
static_assert(kFileRead == GENERIC_READ && kFileWrite == GENERIC_WRITE, "access rights");
static_assert(kShareRead == FILE_SHARE_READ && kShareWrite == FILE_SHARE_WRITE, "share modes");
static_assert(kCreateAlways == CREATE_ALWAYS && kOpenExisting == OPEN_EXISTING, "dispositions");

namespace {
HANDLE Win32Handle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}
} // namespace

FileHandle FileOpen(const char* path, uint32_t access, uint32_t share, uint32_t disposition) {
    HANDLE file =
        CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null, so that value is turned
    // into the seam's kNoFile.
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(file);
}

// At the end of the file ReadFile succeeds with no bytes, so the result is true with *bytesRead at
// 0; false means a real failure, also with 0.
bool FileRead(FileHandle file, void* buffer, uint32_t capacity, uint32_t* bytesRead) {
    DWORD got = 0;
    const BOOL ok = ReadFile(Win32Handle(file), buffer, capacity, &got, nullptr);
    *bytesRead = ok ? got : 0;
    return ok != FALSE;
}

bool FileWrite(FileHandle file, const void* data, uint32_t length) {
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as a failure, even where WriteFile itself
    // reports success.
    return WriteFile(Win32Handle(file), data, length, &written, nullptr) && written == length;
}

bool FileRewind(FileHandle file) {
    return SetFilePointer(Win32Handle(file), 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// Cuts the file at its current position, not at a given length: after FileRewind it empties the
// file, after a write it drops whatever followed the written bytes.
bool FileTruncate(FileHandle file) {
    return SetEndOfFile(Win32Handle(file)) != FALSE;
}

void FileClose(FileHandle file) {
    CloseHandle(Win32Handle(file));
}

bool FileFlush(FileHandle file) {
    return FlushFileBuffers(Win32Handle(file)) != FALSE;
}

// Write-through makes the call return only once the move has reached the disk. Copying is not
// allowed by the flags, so both paths must be on the same volume.
bool ReplaceFileWith(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool DeleteFileAt(const char* path) {
    return DeleteFileA(path) != FALSE;
}

bool MakeDirectory(const char* path) {
    if (CreateDirectoryA(path, nullptr))
        return true;
    // Creation also fails when the name is taken: an existing directory counts as success, a file
    // of that name does not. Missing parent directories are not created.
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

PathKind QueryPath(const char* path, uint64_t* size) {
    *size = 0;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Only these two errors prove that nothing is there. Any other, such as denied access,
        // gives Unknown, so that a caller does not take an unreadable file for an absent one.
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? PathKind::Missing
                                                                                : PathKind::Unknown;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Directory;
    *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return PathKind::File;
}

void GetTempDirectory(char* path, uint32_t capacity) {
    path[0] = '\0';
    char shortPath[MAX_PATH];
    const DWORD n = GetTempPathA(MAX_PATH, shortPath);
    // On success n leaves out the closing '\0'; when the buffer is too small it is the size
    // needed. A path of n characters needs n + 1 bytes, hence n >= capacity is refused and path
    // stays empty.
    if (n == 0 || n >= MAX_PATH || n >= capacity)
        return;
    // The short form is stored first, so every later way out leaves a usable path; the long form
    // replaces it only if it fits as well.
    std::memcpy(path, shortPath, n + 1);
    // The oldest systems have no GetLongPathNameA; they keep the short form.
    using LongPathFn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto longPath = reinterpret_cast<LongPathFn>(reinterpret_cast<void*>(
        kernel != nullptr ? GetProcAddress(kernel, "GetLongPathNameA") : nullptr));
    if (longPath == nullptr)
        return;
    char longForm[MAX_PATH];
    const DWORD m = longPath(shortPath, longForm, MAX_PATH);
    if (m != 0 && m < MAX_PATH && m < capacity)
        std::memcpy(path, longForm, m + 1);
}

void GetAppDataDirectory(char* path, uint32_t capacity) {
    path[0] = '\0';
    char folder[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, folder)))
        return;
    size_t n = std::strlen(folder);
    // Room is needed for the folder, a backslash and the '\0': a folder of 20 characters needs a
    // capacity of 22. Otherwise path stays empty.
    if (n == 0 || n + 2 > capacity)
        return;
    std::memcpy(path, folder, n);
    if (path[n - 1] != '\\')
        path[n++] = '\\';
    path[n] = '\0';
}

} // namespace platform
