#pragma once
// Keeping AppState across runs: the totals in two data files and the
// registry, decided by a vote at load; the settings and PopupHidden in the
// registry only.

#include "store/app_state.h"

#include <cstdint>

// Takes TempDirPath from the system; start-up does it before anything is loaded.
void TakeTempDirPath();

// Creates the data files and registry values that are missing, with their defaults.
void CreateDefaults();
// Fills the record (and PopupHidden) from the stores.
void LoadAppState(AppState& state);
// Writes the record (and PopupHidden) to the stores that are there.
void SaveAppState(const AppState& state);

// The data files' names in TempDirPath.
extern const char kDataFile1[];
extern const char kDataFile2[];

// One registry value: its name, the text a first run writes, and the field
// it keeps. Get gives the field's value; Set stores a number read back, of
// which a field keeps the low 8 or 32 bits it has room for.
struct StoredValue {
    const char* Name;
    const char* Default;
    bool IsTotal; // loaded through the vote, not straight into its field
    int64_t (*Get)(const AppState&);
    void (*Set)(AppState&, int64_t);
};
constexpr int kStoredValueCount = 15;
extern const StoredValue kStoredValues[kStoredValueCount];

// The three copies of a total decided into one: two that agree win; when all
// three differ, the middle one.
int64_t VoteTotal(int64_t file1, int64_t file2, int64_t registry);
