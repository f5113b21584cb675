#pragma once
// The figures the popup, the tooltip, the stores and the statistics show. Each writes into a small
// buffer of the caller's, so a tick formats without allocating.

#include <cstddef>
#include <cstdint>
#include <cstring>

struct NumberText {
    char Text[24];
};

// Signed decimal, no separators.
NumberText FormatDecimal(int64_t value);
// The same written at `out` with a terminating zero; returns where the zero
// stands.
char* PutDecimalAt(char* out, int64_t value);
// Whole megabytes of a byte count, truncated; more than a field shows is
// shown as kMaxShownMB, less than nothing as 0.
NumberText FormatMB(int64_t bytes);
// Kilobytes of a counter, rounded to the nearest, halves to the even neighbour.
NumberText FormatKB(int64_t bytes);
// Speed in KB per second from a one-second delta: whole KB above 1024 bytes,
// otherwise three decimals with a "." whatever the locale.
NumberText FormatSpeed(int64_t delta);

// From this many MB on, the figures the program adds read in gigabytes.
constexpr int64_t kAmountInGBFromMB = 10000;

constexpr int64_t kBytesPerMB = 1048576;
// Whole megabytes of a byte count that is not negative: a shift.
constexpr int64_t WholeMB(int64_t bytes) {
    return static_cast<int64_t>(static_cast<uint64_t>(bytes) >> 20);
}
// The largest figure of megabytes a field shows: what a signed 32-bit number holds.
constexpr int64_t kMaxShownMB = INT32_MAX;

// a + b + c into `out` of `size` bytes, cut short at its size: the captions around a figure.
void JoinText(char* out, size_t size, const char* a, const char* b, const char* c);
template <size_t N> void JoinText(char (&out)[N], const char* a, const char* b, const char* c) {
    JoinText(out, N, a, b, c);
}

// Megabytes as a user types them, or copies them from an operator's page:
// digits, in groups of three apart by a space or a no-break space if so
// wished ("1 500"), and a fraction after "," or "." (spaces around allowed),
// into bytes rounded to the nearest. Any other text is no figure; one above
// kMaxShownMB (what the popup shows) is too large. `bytes` is set only for
// a figure.
enum class MegabytesRead { Figure, NotAFigure, TooLarge };
MegabytesRead ParseMegabytes(const char* text, int64_t* bytes);

// n / divisor for a divisor below 65536, the remainder into *rest, without
// the compiler's 64-bit division routines.
uint64_t DivideSmall(uint64_t n, uint32_t divisor, uint32_t* rest);

// The hexadecimal digits, upper case, by value.
extern const char kHexDigits[17];
