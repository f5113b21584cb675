/*
 * Replaces the counted total by hand. The limit's traffic type picks which total in g_AppState is
 * counted; the difference is applied there and to the sum of both directions, then recorded,
 * shown, checked against the limit and saved.
 */
#include "traffic/operator_figure.h"

#include "base/saturating.h"
#include "history/traffic_history.h"
#include "store/app_state.h"
#include "traffic/limit.h"
#include "traffic/monitor_tick.h"
#include "ui/popup_fields.h"

namespace {

// Points into `s`, so a caller can change the total through it.
int64_t* CorrectedDirection(AppState& s) {
    switch (s.LimitTrafficType) {
    case kLimitTrafficIn:
        return &s.TotalIn;
    case kLimitTrafficOut:
        return &s.TotalOut;
    default:
        return nullptr; // the total of both directions alone
    }
}

int64_t NotBelowZero(int64_t v) {
    return v < 0 ? 0 : v;
}

} // namespace

// A counted 700 with a correction of 200 gives 500.
int64_t CountedWithoutCorrection() {
    AppState& s = g_AppState;
    const int64_t* direction = CorrectedDirection(s);
    return NotBelowZero(
        AddSaturated(direction != nullptr ? *direction : s.TotalAll, -PeriodCorrection()));
}

void TakeOperatorFigure(int64_t bytes) {
    AppState& s = g_AppState;
    int64_t* direction = CorrectedDirection(s);
    const int64_t counted = direction != nullptr ? *direction : s.TotalAll;
    // Counted 500 and a figure of 300 give -200; a negative figure is taken as 0.
    const int64_t change = NotBelowZero(bytes) - counted;
    if (change == 0)
        return;
    if (direction != nullptr)
        *direction = NotBelowZero(AddSaturated(*direction, change));
    s.TotalAll = NotBelowZero(AddSaturated(s.TotalAll, change));
    RecordCorrection(change);
    // `counted` was read before the totals changed, so a fall can be seen.
    ShowChangedTotals(counted);
    SaveCountsAndHistory();
}

void ShowChangedTotals(int64_t countedBefore) {
    AppState& s = g_AppState;
    ShowTotals();
    if (CountedTotal(s) < countedBefore) {
        // Less than was counted: the warnings and marks start again from the
        // new total, as they do for a new limit.
        s.LimitMessageCount = 0;
        UnmarkLimit();
        SetPopupFieldText(kFieldOverLimit, "0");
    }
    EvaluateLimit(CountedTotal(s));
}
