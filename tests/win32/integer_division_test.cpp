// pelmora.exe's own 64-bit division routines, called by name: each quotient
// and remainder satisfies n = q * d + r with the remainder smaller than the
// divisor and of the dividend's sign, across small, large and edge figures.

#include <gtest/gtest.h>

#include <cstdint>

extern "C" {
uint64_t __udivdi3(uint64_t n, uint64_t d);
uint64_t __umoddi3(uint64_t n, uint64_t d);
int64_t __divdi3(int64_t n, int64_t d);
int64_t __moddi3(int64_t n, int64_t d);
}

namespace {

constexpr uint64_t kTop = uint64_t{1} << 63;

const uint64_t kUnsigned[] = {
    0,
    1,
    2,
    3,
    7,
    10,
    1000,
    1024,
    65535,
    65536,
    1048576,
    0xFFFFFFFFu,
    0x100000000u,
    0x123456789ABCDEFu,
    kTop - 1,
    kTop,
    kTop + 1,
    0xFEDCBA9876543210u,
    UINT64_MAX - 1,
    UINT64_MAX,
};

uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// q * |d| + r == |n| exactly, without wrapping past 64 bits: with r < |d|
// only the true quotient and remainder satisfy it.
bool MakesTheDividend(uint64_t n, uint64_t d, uint64_t q, uint64_t r) {
    uint64_t product = 0, sum = 0;
    return r < d && !__builtin_mul_overflow(q, d, &product) &&
           !__builtin_add_overflow(product, r, &sum) && sum == n;
}

TEST(IntegerDivision, UnsignedQuotientAndRemainderMakeTheDividend) {
    for (uint64_t n : kUnsigned) {
        for (uint64_t d : kUnsigned) {
            if (d == 0)
                continue;
            SCOPED_TRACE(testing::Message() << n << " / " << d);
            EXPECT_TRUE(MakesTheDividend(n, d, __udivdi3(n, d), __umoddi3(n, d)));
        }
    }
}

TEST(IntegerDivision, SignedRoundsTowardZeroWithTheRemainderOfTheDividendsSign) {
    for (uint64_t un : kUnsigned) {
        for (uint64_t ud : kUnsigned) {
            const int64_t n = static_cast<int64_t>(un), d = static_cast<int64_t>(ud);
            if (d == 0 || (n == INT64_MIN && d == -1))
                continue; // undefined in C++
            SCOPED_TRACE(testing::Message() << n << " / " << d);
            const int64_t q = __divdi3(n, d), r = __moddi3(n, d);
            EXPECT_TRUE(MakesTheDividend(Magnitude(n), Magnitude(d), Magnitude(q), Magnitude(r)));
            EXPECT_TRUE(q == 0 || (q < 0) == ((n < 0) != (d < 0)));
            EXPECT_TRUE(r == 0 || (r < 0) == (n < 0));
        }
    }
}

} // namespace
