#include "base/saturating.h"

// One copy for the many places that add totals: small as it is, a copy in
// each of them would cost more than the calls.
__attribute__((noinline)) int64_t AddSaturated(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}
