// The 64-bit division routines that 32-bit x86 code calls for a 64-bit `/`
// or `%`, made here for pelmora.exe instead of taken from libgcc: a bit a
// step, small rather than fast (the program divides a few figures a
// second), and without the unwind tables libgcc's copies bring, which would
// fill a section of the file of their own. Linked into the program only;
// the test programs link it to check it against the rules of C++ division.

#include <cstdint>

namespace {

// n / d and n % d of unsigned 64-bit figures, by shifting and subtracting.
uint64_t DivideUnsigned(uint64_t n, uint64_t d, uint64_t* remainder) {
    // A division by 0 faults, as the processor's own division does.
    if (d == 0)
        __builtin_trap();
    uint64_t quotient = n, rest = 0;
    for (int bit = 0; bit < 64; ++bit) {
        // rest:quotient shifted left as one 128-bit figure. rest stays below
        // d, and below 2^63 before the last step, so no bit leaves its top.
        rest = rest << 1 | quotient >> 63;
        quotient <<= 1;
        if (rest >= d) {
            rest -= d;
            quotient |= 1;
        }
    }
    *remainder = rest;
    return quotient;
}

uint64_t Magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

uint64_t Negated(uint64_t value, bool negative) {
    return negative ? 0 - value : value;
}

} // namespace

// Called by name from the code the compiler makes at the link, so kept
// under these names through the optimisation of the whole program.
#define PELMORA_LIBCALL extern "C" __attribute__((used, externally_visible))

PELMORA_LIBCALL uint64_t __udivdi3(uint64_t n, uint64_t d) {
    uint64_t rest;
    return DivideUnsigned(n, d, &rest);
}

PELMORA_LIBCALL uint64_t __umoddi3(uint64_t n, uint64_t d) {
    uint64_t rest;
    DivideUnsigned(n, d, &rest);
    return rest;
}

// Signed: the quotient rounded toward zero, the remainder of n's sign.
PELMORA_LIBCALL int64_t __divdi3(int64_t n, int64_t d) {
    uint64_t rest;
    const uint64_t q = DivideUnsigned(Magnitude(n), Magnitude(d), &rest);
    return static_cast<int64_t>(Negated(q, (n < 0) != (d < 0)));
}

PELMORA_LIBCALL int64_t __moddi3(int64_t n, int64_t d) {
    uint64_t rest;
    DivideUnsigned(Magnitude(n), Magnitude(d), &rest);
    return static_cast<int64_t>(Negated(rest, n < 0));
}
