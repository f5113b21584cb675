// The 64-bit division routines that 32-bit x86 code calls for a 64-bit `/`
// or `%`, made here for pelmora.exe instead of taken from libgcc: a bit a
// step, small rather than fast (the program divides a few figures a
// second), and without the unwind tables libgcc's copies bring, which would
// fill a section of the file of their own. Linked into the program only;
// the test programs link it to check it against the rules of C++ division.

#include <cstdint>

namespace {

// What a division gives back: the quotient or the remainder, of unsigned
// figures or of signed ones.
enum Result { kQuotient = 0, kRemainder = 1, kSigned = 2 };

// n / d or n % d by shifting and subtracting. Signed, the quotient is
// rounded toward zero and the remainder has n's sign. What to give back
// comes in a register, so that each routine below passes its own two
// figures on where they lie and jumps here.
__attribute__((regparm(1), noinline)) uint64_t Divide(int result, uint64_t n, uint64_t d) {
    // A division by 0 faults, as the processor's own division does.
    if (d == 0)
        __builtin_trap();
    bool negative = false;
    if ((result & kSigned) != 0) {
        const bool negativeN = static_cast<int64_t>(n) < 0;
        const bool negativeD = static_cast<int64_t>(d) < 0;
        n = negativeN ? 0 - n : n;
        d = negativeD ? 0 - d : d;
        negative = (result & kRemainder) != 0 ? negativeN : negativeN != negativeD;
    }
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
    const uint64_t value = (result & kRemainder) != 0 ? rest : quotient;
    return negative ? 0 - value : value;
}

} // namespace

// Called by name from the code the compiler makes at the link, so kept
// under these names through the optimisation of the whole program.
#define PELMORA_LIBCALL extern "C" __attribute__((used, externally_visible))

PELMORA_LIBCALL uint64_t __udivdi3(uint64_t n, uint64_t d) {
    return Divide(kQuotient, n, d);
}

PELMORA_LIBCALL uint64_t __umoddi3(uint64_t n, uint64_t d) {
    return Divide(kRemainder, n, d);
}

PELMORA_LIBCALL int64_t __divdi3(int64_t n, int64_t d) {
    return static_cast<int64_t>(
        Divide(kSigned | kQuotient, static_cast<uint64_t>(n), static_cast<uint64_t>(d)));
}

PELMORA_LIBCALL int64_t __moddi3(int64_t n, int64_t d) {
    return static_cast<int64_t>(
        Divide(kSigned | kRemainder, static_cast<uint64_t>(n), static_cast<uint64_t>(d)));
}
