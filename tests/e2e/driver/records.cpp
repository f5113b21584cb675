// Records on stdout: UTF-8 text, TAB-separated key=value fields, and the
// "error" line of a failed command.

#include "driver.h"

#include <cstdarg>

namespace driver {

namespace {

// Fail sets this and nothing here clears it, so one failed command marks the rest of the run for
// AnyFailed.
bool g_failed = false;

// Longer text is cut at the buffer's size.
std::string FormatList(const char* format, va_list args) {
    char buffer[512];
    vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

} // namespace

// The length counts UTF-16 units without a terminator. The first call measures and the second
// fills; with an explicit length no NUL is written, so the string ends at its last character.
std::string Utf8FromWide(const wchar_t* text, int length) {
    if (length <= 0)
        return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    return out;
}

std::string Utf8FromCodePage(const std::string& bytes, UINT codePage) {
    if (bytes.empty())
        return std::string();
    // The bytes go through UTF-16, as Windows has no direct call from one code page to another.
    // Empty input has returned above because a length of 0 is an error to MultiByteToWideChar.
    int length =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0],
                        length);
    return Utf8FromWide(wide.data(), length);
}

// A field value: TAB, CR and LF escaped (paths keep their backslashes).
std::string Escape(const std::string& text) {
    std::string out;
    // Going byte by byte is sound for UTF-8, whose multi-byte characters use bytes from 0x80 up
    // and so cannot hold a TAB, CR or LF.
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

std::string Hex(unsigned long value) {
    return Format("0x%08lx", value);
}

bool Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string why = FormatList(format, args);
    va_end(args);
    printf("error\t%s\n", why.c_str());
    // A piped stdout is buffered; the flush lets the reader see the error at once.
    fflush(stdout);
    g_failed = true;
    return false;
}

bool AnyFailed() {
    return g_failed;
}

} // namespace driver
