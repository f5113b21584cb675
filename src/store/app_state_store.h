#pragma once
// Keeping AppState across runs: the totals in two data files and the
// registry, decided by a vote at load; the settings and g_PopupHidden in the
// registry only.

#include "store/app_state.h"

#include <cstdint>
#include <optional>
#include <string>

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

// The "Connections" value of the settings key: which interfaces are counted
// (the traffic side reads it). LoadAppState takes it as stored, empty when
// the key has none; no first run makes it and no save writes it back, so a
// store without it stays without it. The version moves with every change.
extern const char kConnectionsValueName[];
extern std::string g_ConnectionsSetting;
extern uint32_t g_ConnectionsSettingVersion;
// Takes the text as the value in use and writes it to the settings key;
// true when it was written.
bool SaveConnectionsSetting(const char* text);
// The "SnmpCommunity" value: the community an SNMP router is asked with,
// "public" when the key has none. Like "Connections", only the user's choice
// writes it; it is never shown in a balloon or written anywhere else.
extern const char kSnmpCommunityName[];
extern std::string g_SnmpCommunity;
// Takes the text as the community in use and writes it; true when written.
bool SaveSnmpCommunity(const char* text);

// The data files' names in g_TempDirPath.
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
constexpr int kStoredValueCount = 16;
extern const StoredValue kStoredValues[kStoredValueCount];

// The copies of a total that were read, decided into one; a copy that could
// not be read (a file just made, a key or value not there) is empty. Of
// three, two that agree win, and when all three differ, the middle one. Of
// two, the larger: a copy whose save failed is behind, and counted traffic is
// never given up. One copy is taken as it is; none gives 0.
int64_t VoteTotal(std::optional<int64_t> file1, std::optional<int64_t> file2,
                  std::optional<int64_t> registry);
