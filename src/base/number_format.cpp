#include "base/number_format.h"

const char kHexDigits[17] = "0123456789ABCDEF";

// Long division: the high half at once, then the low half in two 16-bit
// places, each step in 32 bits.
uint64_t DivideSmall(uint64_t n, uint32_t divisor, uint32_t* rest) {
    const uint32_t high = static_cast<uint32_t>(n >> 32);
    const uint32_t low = static_cast<uint32_t>(n);
    const uint32_t upper = (high % divisor) << 16 | low >> 16;
    const uint32_t lower = (upper % divisor) << 16 | (low & 0xFFFF);
    *rest = lower % divisor;
    const uint32_t lowQuotient = (upper / divisor) << 16 | lower / divisor;
    return uint64_t{high / divisor} << 32 | lowQuotient;
}

namespace {

// Writes `magnitude` with an optional minus sign; returns the end of the text.
char* PutDecimal(char* out, bool negative, uint64_t magnitude) {
    char digits[24];
    int n = 0;
    do {
        uint32_t digit;
        magnitude = DivideSmall(magnitude, 10, &digit);
        digits[n++] = static_cast<char>('0' + digit);
    } while (magnitude != 0);
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
    return out;
}

uint64_t Magnitude(int64_t value) {
    // Negating in unsigned arithmetic keeps INT64_MIN representable.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

} // namespace

char* PutDecimalAt(char* out, int64_t value) {
    return PutDecimal(out, value < 0, Magnitude(value));
}

NumberText FormatDecimal(int64_t value) {
    NumberText t;
    PutDecimalAt(t.Text, value);
    return t;
}

NumberText FormatMB(int64_t bytes) {
    const int64_t quotient = bytes < 0 ? 0 : WholeMB(bytes);
    return FormatDecimal(quotient > kMaxShownMB ? kMaxShownMB : quotient);
}

NumberText FormatKB(int64_t bytes) {
    // Exact integer rounding; the division by 1024.0 it stands for is exact too.
    const uint64_t m = Magnitude(bytes);
    uint64_t q = m >> 10;
    // Up, past a half, or at a half to an even q.
    if ((static_cast<uint32_t>(m) & 1023) + (static_cast<uint32_t>(q) & 1) > 512)
        ++q;
    NumberText t;
    PutDecimal(t.Text, bytes < 0 && q != 0, q);
    return t;
}

NumberText FormatSpeed(int64_t delta) {
    if (delta > 1024)
        return FormatDecimal(static_cast<int64_t>(static_cast<uint64_t>(delta) >> 10));
    // delta / 1024 to three decimals, halves rounded away from zero. A value of
    // at most 1024 bytes over 1024 is an exact binary fraction, so integer
    // arithmetic gives the digits exactly, the same on every C library; the
    // thousandths of a part below 1024 stay below 1000.
    const uint64_t m = Magnitude(delta);
    uint32_t frac = ((static_cast<uint32_t>(m) & 1023) * 1000 + 512) >> 10;
    NumberText t;
    char* end = PutDecimal(t.Text, delta < 0, m >> 10);
    end[0] = '.';
    for (int i = 3; i > 0; --i, frac /= 10)
        end[i] = static_cast<char>('0' + frac % 10);
    end[4] = '\0';
    return t;
}

void JoinText(char* out, size_t size, const char* a, const char* b, const char* c) {
    const char* parts[] = {a, b, c};
    size_t n = 0;
    for (const char* part : parts)
        for (; *part != '\0' && n + 1 < size; ++part)
            out[n++] = *part;
    out[n] = '\0';
}

namespace {

bool IsGap(char c) {
    return c == ' ' || c == '\xA0'; // a space, a no-break space
}

} // namespace

MegabytesRead ParseMegabytes(const char* text, int64_t* bytes) {
    const char* at = text;
    while (IsGap(*at))
        ++at;
    // Past the largest 32-bit figure the whole part stays there: too large.
    uint32_t whole = 0;
    int digits = 0;
    int group = 0; // digits since the last gap, -1 before the first gap
    bool grouped = false;
    for (;; ++at) {
        const uint32_t digit = static_cast<uint8_t>(*at - '0');
        if (digit <= 9) {
            whole = whole > UINT32_MAX / 10 - 1 ? UINT32_MAX : whole * 10 + digit;
            ++digits;
            ++group;
            continue;
        }
        // One gap between groups of three digits: "1 500", "12 345 678".
        if (IsGap(*at) && group > 0 && (!grouped || group == 3) && at[1] >= '0' && at[1] <= '9') {
            if (!grouped && group > 3)
                return MegabytesRead::NotAFigure;
            grouped = true;
            group = 0;
            continue;
        }
        break;
    }
    if (grouped && group != 3)
        return MegabytesRead::NotAFigure;
    // Up to six places of a fraction count; more add nothing a byte shows.
    uint32_t fraction = 0, scale = 1;
    bool anyFraction = false;
    if (*at == ',' || *at == '.') {
        ++at;
        for (; *at >= '0' && *at <= '9'; ++at, ++digits) {
            anyFraction = anyFraction || *at != '0';
            if (scale < 1000000) {
                fraction = fraction * 10 + static_cast<uint32_t>(*at - '0');
                scale *= 10;
            }
        }
    }
    while (IsGap(*at))
        ++at;
    if (digits == 0 || *at != '\0')
        return MegabytesRead::NotAFigure;
    if (whole > kMaxShownMB || (whole == kMaxShownMB && anyFraction))
        return MegabytesRead::TooLarge;
    *bytes = static_cast<int64_t>((uint64_t{whole} << 20) +
                                  ((uint64_t{fraction} << 20) + scale / 2) / scale);
    return MegabytesRead::Figure;
}
