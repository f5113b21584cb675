#pragma once
// Keeping AppState across runs: the totals in two data files and the
// registry, decided by a vote at load; the settings and g_PopupHidden in the
// registry only.

#include "store/added_settings.h"
#include "store/app_state.h"

#include <cstdint>

// Takes g_TempDirPath from the system; start-up does it before anything is
// loaded. Empty when the system gives none: the data files are then left
// alone altogether.
void TakeTempDirPath();

// Creates the data files and registry values that are missing, with their
// defaults. Remembers which data files it had to make, for LoadAppState.
void CreateDefaults();
// Fills the record (and g_PopupHidden) from the stores: the settings from the
// registry wherever it can be read, the totals by a vote of the copies read.
void LoadAppState(AppState& state);
// Writes the record (and g_PopupHidden) to the stores that are there: the
// totals' three copies one right after the other, then the settings. The
// history is not among them; SaveCountsAndHistory saves both.
void SaveAppState(const AppState& state);

// The data files' names in g_TempDirPath.
extern const char kDataFile1[];
extern const char kDataFile2[];

// One of the first fourteen registry values: its name, the number a first
// run writes, and the field it keeps (the values added since are in
// store/added_settings.h). A number read back keeps the low bytes its field
// has room for.
struct StoredValue {
    const char* Name;
    int16_t Default;
    bool IsTotal;   // loaded through the vote, not straight into its field
    uint8_t Width;  // the field's bytes: 8 or 4 (signed) or 1 (unsigned); 0 for g_PopupHidden
    uint16_t Field; // offsetof(AppState, ...)
};
constexpr int kStoredValueCount = 14;
extern const StoredValue kStoredValues[kStoredValueCount];

// The copies of a total that were read, decided into one; a copy that could
// not be read (a file just made, a key or value not there) is null. Of
// three, two that agree win, and when all three differ, the middle one. Of
// two, the larger: a copy whose save failed is behind, and counted traffic is
// never given up. One copy is taken as it is; none gives 0.
int64_t VoteTotal(const int64_t* file1, const int64_t* file2, const int64_t* registry);
