#pragma once
// The popup shows and hides itself in display modes kPopupWhileConnected and
// kPopupWhileTraffic, after the user's delays. MonitorTick applies
// the connected rule on every processed tick that finds a connection and the
// offline rule on every processed tick that finds none.

#include "store/app_state.h"

#include <cstdint>

// Ticks counted towards the next automatic show or hide while connected; one
// counter for both directions.
extern int32_t g_PopupDelayCount;
// Processed ticks without connection counted towards the automatic hide.
extern int32_t g_OfflineHideCount;

// Both counters back to their start-up value 0.
void ResetPopupRules();

// A delta of 100 bytes or more in either direction is traffic here.
void PopupConnectedRule(int64_t dIn, int64_t dOut, const FadeRequest& tickRequest);
void PopupOfflineRule(const FadeRequest& tickRequest);
