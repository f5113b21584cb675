#include "ui/menuskin/menu_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer in the processor's default mode: a half goes
// to the even neighbour. On the x87 unit one store does it (the C run-time's
// lrintf is that store, but comes with unwind tables); a cast of nearbyint's
// result would switch the unit to truncation and back.
int32_t RoundNearest(float v) {
#if defined(__i386__) && defined(__GNUC__)
    int32_t rounded;
    asm("fistpl %0" : "=m"(rounded) : "t"(v) : "st");
    return rounded;
#else
    return static_cast<int32_t>(std::nearbyint(v));
#endif
}

// For example, from 100 to 200 at step 1 of 4 gives 100 + 100 / 4 = 125.
int32_t GradientChannel(int32_t start, int32_t end, int32_t step, int32_t steps) {
    const float v = static_cast<float>(start) -
                    static_cast<float>(step * (start - end)) / static_cast<float>(steps);
    return std::clamp(RoundNearest(v), 0, 255);
}

} // namespace

[[gnu::noinline]] int32_t GradientColor(int32_t start, int32_t end, int32_t step, int32_t steps) {
    if (steps <= 0)
        return start;
    int32_t color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t s = (start >> shift) & 0xFF;
        const int32_t e = (end >> shift) & 0xFF;
        color |= GradientChannel(s, e, step, steps) << shift;
    }
    return color;
}

IconPlace MenuIconPlace(int32_t columnWidth, int32_t itemHeight, bool scaleIcons, int32_t x,
                        int32_t top) {
    const int32_t w = columnWidth;
    const int32_t h = itemHeight;
    if (scaleIcons) {
        const int32_t s = std::min(w, h) - 5;
        // s / 1.7 + 3 rounded to the nearest: (10 s + 51) / 17, which is never
        // a half, and positive as s is at least -5.
        const int32_t shift = (20 * s + 119) / 34;
        return {s, x - (w / 2 + shift), top + (h / 2 - (s / 2 - 1))};
    }
    // Fixed sizes: the largest that both the column and the item have room for.
    // 16 bits a number: a column is at most 255 wide (the style's width is a byte).
    struct FixedSize {
        int16_t MinWidth, MaxWidth, Size, LeftShift, TopShift;
    };
    static constexpr FixedSize kSizes[] = {
        {26, 38, 24, 16, 12},
        {38, 50, 32, 20, 18},
        {50, 70, 48, 28, 22},
        {70, INT16_MAX, 64, 38, 36},
    };
    for (const FixedSize& f : kSizes)
        if (w >= f.MinWidth && w < f.MaxWidth && h >= f.MinWidth)
            return {f.Size, x - (w / 2 + f.LeftShift), top + (h / 2 - f.TopShift)};
    return {16, x - (w / 2 + 12), top + (h / 2 - 8)};
}
