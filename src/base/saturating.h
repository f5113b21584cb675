#pragma once
// Sums of byte counts that stop at the ends of the range instead of wrapping:
// a total loaded from an edited store near the top stays at the top.

#include <cstdint>

// a + b, held at the top (or the bottom) of the range instead of wrapping.
int64_t AddSaturated(int64_t a, int64_t b);
