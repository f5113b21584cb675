/*
 * Tests the ends of the range before adding, since signed overflow is undefined behaviour.
 */
#include "base/saturating.h"

int64_t AddSaturated(int64_t a, int64_t b) {
    if (b > 0 && a > INT64_MAX - b)
        return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b)
        return INT64_MIN;
    return a + b;
}
