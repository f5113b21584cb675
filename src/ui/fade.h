#pragma once
// The popup is never shown or hidden abruptly: a short-lived thread places it
// and raises or lowers its alpha in small steps. The requester keeps the new
// visibility in g_PopupHidden; g_FadeBusy tells it whether a fade still runs.
// Fades may overlap; the one asked for last decides the popup's end state.

#include "store/app_state.h"

// Starts one FadeThread on its own copy of `request`, made before this
// returns, so the caller may change or discard its record at once. Returns
// true when the thread was started; false drops the request.
bool StartFade(const FadeRequest& request);

// Whether g_PopupHidden takes the new visibility only when the fade's thread
// started, or at once whatever becomes of the thread (a popup meant to be
// always shown counts as shown even when it could not fade in).
enum class HiddenFollows : uint8_t { StartedFade, Request };

// Whether a fade that still runs is overtaken by the new one, or the request
// is dropped (a user's click is not queued behind a running fade).
enum class WhileFading : uint8_t { Overtake, Drop };

// The one way a fade is asked for: `record` is the request to fade from (the
// tick's own copy, or the shared g_FadeRequest) and keeps `hide`; g_PopupHidden
// follows as `follows` says. Returns whether the fade's thread started.
bool RequestFade(FadeRequest& record, uint8_t hide, HiddenFollows follows, WhileFading whileFading);

// The thread body. `request` is the numbered copy allocated by StartFade; the
// thread owns it and frees it. Sets g_FadeBusy first and clears it last, unless
// a newer fade has begun meanwhile, which then owns the window and the flag.
void FadeThread(void* request);
