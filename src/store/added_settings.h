#pragma once
// The values of the settings key added after the first fourteen, one row
// each in kAddedSettings. Such a value is read whole and taken only when the
// program can use it. One it cannot use (a text it cannot follow, a number
// out of its range, another registry type than the text it writes, a value
// too long to read) stays in the registry as it stands: the setting's
// default holds for the run, the user is told once at start, and only a new
// value saved from a window replaces it.
//
// A new value is a new row (raise kAddedSettingCount with it): its name,
// the setting in the user's words, the default's text, what the default
// does in the user's words, its flags, and what it holds. A number names its
// AppState field (offsetof, and 1 byte unsigned or 4 bytes signed) and its
// range (a date only its field); a text of a new kind gets its reading and writing in
// added_settings.cpp, under its AddedKind.

#include "store/app_state.h"

#include <cstddef>
#include <cstdint>

enum AddedSettingFlag : uint8_t {
    kMadeAtStart = 1,           // a start that finds it missing writes its default
    kSavedBySettingsWindow = 2, // the settings window's Save sets it
    kWrittenByItsWindow = 4,    // a save never writes it; only its own window does
    // Refused without a line in the start's balloon, which has no room for
    // more: its own window shows the default in its place.
    kNotInNotice = 8,
};

enum class AddedKind : uint8_t {
    Number,      // decimal text in [Min, Max]
    Date,        // 0 (none) or a real day as YYYYMMDD, within the history's years
    FreeHours,   // "HH:MM-HH:MM", or empty for none
    Connections, // the chosen connections, store/connections_setting.h
    Community,   // the SNMP community routers are asked with: 1 to 63 characters, none a control
};

struct AddedSetting {
    const char* Name;    // the REG_SZ value in the settings key
    const char* Words;   // the setting as the user knows it, for the balloon
    const char* Default; // what a missing value means
    const char* Instead; // what the default does, in the user's words
    uint8_t Flags;       // AddedSettingFlag
    AddedKind Kind;
    uint16_t Field;   // Number and Date: offsetof(AppState, ...)
    uint8_t Width;    // ... and its bytes, 1 (unsigned) or 4 (signed)
    int16_t Min, Max; // Number: its range (a date's is the history's years)
};
constexpr uint32_t kAddedSettingCount = 8;
extern const AddedSetting kAddedSettings[kAddedSettingCount];

// A stored text into the setting; false, leaving the setting as it was, for
// one the program cannot use.
bool TakeAddedSetting(const AddedSetting& row, AppState& state, const char* text);
// The text of the setting as it stands, as a save writes it: in `room`, or
// for the connections the text in use itself.
struct AddedText {
    char Text[24];
};
const char* AddedSettingText(const AddedSetting& row, const AppState& state, AddedText* room);

extern const char kPeriodDayName[];
extern const char kResetDateName[];
extern const char kFreeHoursName[];
extern const char kPaceWarningName[];
extern const char kWarnShareName[];
extern const char kIconBarName[];

// The "Connections" value: which interfaces are counted (the traffic side
// reads it). Empty when the key has none or holds one the program cannot
// follow; no first start makes it and no save writes it back, so a store
// without it stays without it. The version moves with every change.
// Room for any text a value read whole holds (kRegValueRoom).
extern const char kConnectionsValueName[];
constexpr uint32_t kConnectionsSettingRoom = 16384;
extern char g_ConnectionsSetting[kConnectionsSettingRoom];
extern uint32_t g_ConnectionsSettingVersion;
// Takes the text as the value in use and writes it to the settings key;
// true when it was written.
bool SaveConnectionsSetting(const char* text);

// The "SnmpCommunity" value: the community an SNMP router is asked with,
// "public" when the key has none or holds one the program cannot use. Like
// "Connections", only its window writes it; the program never shows it in a
// balloon or writes it anywhere else. Empty until the settings are loaded.
extern const char kSnmpCommunityName[];
constexpr uint32_t kSnmpCommunityRoom = 64;
extern char g_SnmpCommunity[kSnmpCommunityRoom];
// Takes the text as the community in use and writes it; true when written.
bool SaveSnmpCommunity(const char* text);

// The store's steps for these values, inside CreateDefaults, LoadAppState
// and SaveAppState, each after their FlagInit.
void MakeAddedSettings();
void LoadAddedSettings(AppState& state);
void SaveAddedSettings(const AppState& state);

// The user set this setting from a window: the next save writes it, also
// over a stored value that was refused at start.
void AcceptSetting(const char* name);
// The same for every setting the settings window's Save sets.
void AcceptSettingsWindowSave();
// Whether the stored value was refused at start and still stands unreplaced.
bool SettingRefused(const char* name);

// What the start found it could not use, for one balloon.
struct SettingsNotice {
    char Title[64];
    char Text[256];
};
// The notice, once; false when there is none or it was taken.
bool TakeSettingsNotice(SettingsNotice* notice);
