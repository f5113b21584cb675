/*
 * Picks the byte sum that counts against the limit and compares its whole megabytes with the
 * limit, or with the limit less a warning share.
 */
#include "history/limit_rule.h"

#include "base/held.h"
#include "base/number_format.h"
#include "store/app_state.h"

int64_t CountedOf(uint8_t trafficType, int64_t all, int64_t in, int64_t out, int64_t other) {
    switch (trafficType) {
    case kLimitTrafficAll:
        return all;
    case kLimitTrafficIn:
        return in;
    case kLimitTrafficOut:
        return out;
    default:
        return other;
    }
}

int64_t CountedTotal(const AppState& state) {
    const AppState& s = Held(state);
    return CountedOf(s.LimitTrafficType, s.TotalAll, s.TotalIn, s.TotalOut, 0);
}

bool LimitUsedUp(int64_t countedBytes, int32_t limitMB) {
    return countedBytes > 0 && WholeMB(countedBytes) > int64_t{limitMB};
}

bool LimitNearlyUsedUp(int64_t countedBytes, int32_t limitMB, uint8_t sharePercent) {
    // The share of the limit in whole megabytes, in 32 bits: limitMB * share / 100.
    const int32_t share = WarnShareOf(sharePercent);
    // Hundreds and remainder are multiplied apart so that limitMB * share cannot overflow 32 bits:
    // 1234 at 10 gives 120 + 3 = 123.
    const int32_t step = limitMB / 100 * share + limitMB % 100 * share / 100;
    return countedBytes > 0 && int64_t{limitMB} - step < WholeMB(countedBytes);
}

int64_t LimitExcess(int64_t usedMB, int32_t limitMB) {
    // An excess past INT32_MAX wraps: 2147483648 comes out as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(usedMB - limitMB)));
}
