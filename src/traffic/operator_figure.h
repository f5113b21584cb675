#pragma once
// The operator's figure: what the operator says the current period has used
// so far, which the counted total then becomes. The difference is kept as a
// correction in today's line of the history, so the days still add up to the
// period's total, and the limit's warnings follow the new total.

#include <cstdint>

// The counted total (the one the limit counts; both directions for a traffic
// type outside the three) becomes `bytes`, the popup shows it, the limit is
// looked at as after a tick and everything is saved. A figure below the
// counted one starts the warnings afresh from it. Entering the counted
// figure without the period's corrections takes them back.
void TakeOperatorFigure(int64_t bytes);

// The totals were changed by hand from `countedBefore` (the counted total
// before): the popup shows them, and the limit is looked at as after a
// tick, its warnings afresh when the counted total fell.
void ShowChangedTotals(int64_t countedBefore);

// The counted total without the current period's corrections: the figure
// that takes them back.
int64_t CountedWithoutCorrection();
