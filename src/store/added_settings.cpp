/*
 * Moves the settings of kAddedSettings between registry text and the running program, as each
 * row's kind asks: into AppState, or into the two text globals here. At start MakeAddedSettings
 * writes missing defaults, then LoadAddedSettings takes each stored text or the row's default and
 * marks in g_Refused what it could not use. SaveAddedSettings passes marked rows over, so a
 * window's new value has to be accepted before the save. Connections and the community bypass that
 * save and are written at once by their own functions.
 */
#include "store/added_settings.h"

#include "base/civil_date.h"
#include "base/number_format.h"
#include "platform/platform.h"
#include "store/connections_setting.h"
#include "store/data_text.h"
#include "store/free_hours.h"
#include "store/registry_store.h"

#include <cstring>

const char kPeriodDayName[] = "PeriodDay";
const char kResetDateName[] = "ResetDate";
const char kFreeHoursName[] = "FreeHours";
const char kPaceWarningName[] = "PaceWarning";
const char kWarnShareName[] = "LimitWarnShare";
const char kIconBarName[] = "TrayIconBar";
const char kConnectionsValueName[] = "Connections";
char g_ConnectionsSetting[kConnectionsSettingRoom];
uint32_t g_ConnectionsSettingVersion = 0;
const char kSnmpCommunityName[] = "SnmpCommunity";
char g_SnmpCommunity[kSnmpCommunityRoom];
static_assert(kConnectionsSettingRoom == kRegValueRoom, "every connections text read fits");

namespace {

// The text into a room of its own, cut short at its size.
void Keep(char* room, size_t size, const char* text) {
    JoinText(room, size, text, "", "");
}

bool IsBlankText(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == '\0';
}

} // namespace

bool TakeAddedSetting(const AddedSetting& row, AppState& s, const char* text) {
    switch (row.Kind) {
    case AddedKind::Number:
    case AddedKind::Date: {
        // The whole number within its range, never its low bits.
        int32_t n = 0;
        if (!ParseWholeNumber(text, &n))
            return false;
        // A date comes apart by decimal places: 20310405 gives 2031, 4 and 5. 0 passes as no date,
        // and Min and Max are not looked at for a date.
        if (row.Kind == AddedKind::Date
                ? n != 0 && !IsHistoryDate(CivilDate{n / 10000, n / 100 % 100, n % 100})
                : n < row.Min || n > row.Max)
            return false;
        // Stores only the low row.Width bytes, so the range check has to come first: a 1-byte row
        // needs Min and Max within 0 to 255.
        SetStateField(s, row.Field, row.Width, n);
        return true;
    }
    case AddedKind::FreeHours: {
        const FreeHours h = ParseFreeHours(text);
        // Hours that come back off are taken only from a blank text; any other text without usable
        // hours is refused before s.Free changes.
        if (!h.On && !IsBlankText(text))
            return false;
        s.Free = h;
        return true;
    }
    case AddedKind::Connections: {
        static ConnectionChoice choice; // only looked at: whether the text can be followed
        if (!ParseConnections(text, &choice))
            return false;
        Keep(g_ConnectionsSetting, sizeof g_ConnectionsSetting, text);
        ++g_ConnectionsSettingVersion;
        return true;
    }
    case AddedKind::Community: {
        size_t n = 0;
        // The cast keeps bytes from 0x80 up acceptable: as a signed char they would be negative,
        // so below 0x20, and count as control characters.
        for (; text[n] != '\0'; ++n)
            if (static_cast<unsigned char>(text[n]) < 0x20 || text[n] == 0x7F)
                return false;
        // At most 63 bytes, so that the NUL still fits the room of 64 and Keep cuts nothing off.
        if (n == 0 || n >= kSnmpCommunityRoom)
            return false;
        Keep(g_SnmpCommunity, sizeof g_SnmpCommunity, text);
        return true;
    }
    }
    return false;
}

const char* AddedSettingText(const AddedSetting& row, const AppState& s, AddedText* room) {
    switch (row.Kind) {
    case AddedKind::FreeHours:
        std::strcpy(room->Text, FormatFreeHours(s.Free).Text);
        return room->Text;
    case AddedKind::Connections:
        // The live text, not a copy: it changes under the caller when another one is taken.
        return g_ConnectionsSetting;
    case AddedKind::Community:
        return g_SnmpCommunity;
    default:
        std::strcpy(room->Text, FormatDecimal(StateField(s, row.Field, row.Width)).Text);
        return room->Text;
    }
}

// In the order every operation takes them, after the first fourteen.
const AddedSetting kAddedSettings[kAddedSettingCount] = {
    {kPeriodDayName, "День начала периода", "0", "периоды выключены", kMadeAtStart,
     AddedKind::Number, offsetof(AppState, PeriodDay), sizeof(AppState::PeriodDay), 0, 31},
    {kResetDateName, "Дата сброса счётчиков", "0", "без даты сброса", kMadeAtStart, AddedKind::Date,
     offsetof(AppState, ResetDate), sizeof(AppState::ResetDate), 0, 0},
    {kFreeHoursName, "Бесплатные часы", "", "выключены", kSavedBySettingsWindow,
     AddedKind::FreeHours, 0, 0, 0, 0},
    {kPaceWarningName, "Предупреждать о перерасходе", "0", "выключено", kSavedBySettingsWindow,
     AddedKind::Number, offsetof(AppState, PaceWarning), sizeof(AppState::PaceWarning), 0, 1},
    {kWarnShareName, "Порог предупреждения", "10", "10%", kSavedBySettingsWindow, AddedKind::Number,
     offsetof(AppState, LimitWarnShare), sizeof(AppState::LimitWarnShare), 1, kMaxWarnShare},
    {kIconBarName, "Лимит на значке", "1", "показан", kSavedBySettingsWindow, AddedKind::Number,
     offsetof(AppState, TrayIconBar), sizeof(AppState::TrayIconBar), 0, 1},
    {kConnectionsValueName, "Подключения", "", "модемные (PPP), как раньше", kWrittenByItsWindow,
     AddedKind::Connections, 0, 0, 0, 0},
    {kSnmpCommunityName, "Сообщество SNMP", "public", "public", kWrittenByItsWindow | kNotInNotice,
     AddedKind::Community, 0, 0, 0, 0},
};

namespace {

// Refused at start and not replaced since: a save leaves the stored value be.
bool g_Refused[kAddedSettingCount];
bool g_NoticeWaits = false;
SettingsNotice g_Notice;

int32_t RowOf(const char* name) {
    for (uint32_t i = 0; i < kAddedSettingCount; ++i)
        if (std::strcmp(kAddedSettings[i].Name, name) == 0)
            return static_cast<int32_t>(i);
    // A name without a row here gives -1, which AcceptSetting ignores and SettingRefused answers
    // with false.
    return -1;
}

// Whether the stored value can be used, and if so, taken: text of the type
// the program writes, up to its first NUL.
bool TakeStored(const AddedSetting& row, AppState& state, const RegValueFound& found) {
    // The order matters: the text is looked at only once the value is known to be read and of the
    // string type.
    return found.What == RegValueFound::Read && found.Type == platform::kRegSz &&
           TakeAddedSetting(row, state, RegFoundText(found));
}

// Copies `text` to `out`, as far as `end`; the end of what it copied.
char* Append(char* out, const char* end, const char* text) {
    while (*text != '\0' && out < end)
        *out++ = *text++;
    *out = '\0';
    return out;
}

// One line of the balloon for each setting refused, cut at its room.
void BuildNotice() {
    char* out = g_Notice.Text;
    // The last byte is held back for the NUL that Append writes at `out`, so 256 bytes of room
    // take 255 of text.
    const char* end = g_Notice.Text + sizeof g_Notice.Text - 1;
    uint32_t refused = 0;
    for (uint32_t i = 0; i < kAddedSettingCount; ++i) {
        if (!g_Refused[i] || (kAddedSettings[i].Flags & kNotInNotice) != 0)
            continue;
        out = Append(out, end, refused++ == 0 ? "«" : "\n«");
        out = Append(out, end, kAddedSettings[i].Words);
        out = Append(out, end, "»: ");
        out = Append(out, end, kAddedSettings[i].Instead);
    }
    // Only settings given a line are counted, so a refused community alone raises no notice.
    g_NoticeWaits = refused != 0;
    // The closing line whole or not at all, when many settings fill the room.
    const char kKept[] = "\nВ реестре всё оставлено как есть, пока вы не сохраните новое.";
    // Append would cut the line at `end`, so the bytes left are compared with its length without
    // the NUL, which has its own place.
    if (static_cast<size_t>(end - out) >= sizeof kKept - 1)
        Append(out, end, kKept);
    Append(g_Notice.Title, g_Notice.Title + sizeof g_Notice.Title - 1,
           refused == 1 ? "Настройка в реестре не подходит" : "Настройки в реестре не подходят");
}

} // namespace

void MakeAddedSettings() {
    for (const AddedSetting& row : kAddedSettings)
        if ((row.Flags & kMadeAtStart) != 0 && FlagMissing(row.Name))
            FlagWrite(row.Name, row.Default);
}

void LoadAddedSettings(AppState& state) {
    for (uint32_t i = 0; i < kAddedSettingCount; ++i) {
        const AddedSetting& row = kAddedSettings[i];
        const RegValueFound found = FlagQuery(row.Name);
        const bool taken = TakeStored(row, state, found);
        // A missing value is not a refusal, so a later save may write it; one too long or of
        // another type is, and stays protected.
        g_Refused[i] = !taken && found.What != RegValueFound::Missing;
        // A refused text left the setting untouched, so the default has to be put in here. The
        // result is not checked: each row's Default must pass its own row's test, as "10" does for
        // 1 to 50.
        if (!taken)
            TakeAddedSetting(row, state, row.Default);
    }
    BuildNotice();
}

void SaveAddedSettings(const AppState& state) {
    for (uint32_t i = 0; i < kAddedSettingCount; ++i) {
        const AddedSetting& row = kAddedSettings[i];
        // The state holds the default in place of a refused value; writing it would destroy what
        // the user has stored.
        if (g_Refused[i] || (row.Flags & kWrittenByItsWindow) != 0)
            continue;
        // Once there, or once set to anything but the default, it is kept.
        AddedText room;
        const char* text = AddedSettingText(row, state, &room);
        // With no value stored, a warning share of 10 writes nothing and 20 writes "20"; going
        // back to 10 then writes "10", because the value exists.
        if (std::strcmp(text, row.Default) != 0 || FlagExists(row.Name))
            FlagWrite(row.Name, text);
    }
}

void AcceptSetting(const char* name) {
    const int32_t row = RowOf(name);
    if (row >= 0)
        g_Refused[row] = false;
}

void AcceptSettingsWindowSave() {
    // The period day and the reset date lack this flag, so their refusals stand until
    // AcceptSetting is called with their names.
    for (uint32_t i = 0; i < kAddedSettingCount; ++i)
        if ((kAddedSettings[i].Flags & kSavedBySettingsWindow) != 0)
            g_Refused[i] = false;
}

bool SettingRefused(const char* name) {
    const int32_t row = RowOf(name);
    return row >= 0 && g_Refused[row];
}

bool TakeSettingsNotice(SettingsNotice* notice) {
    if (!g_NoticeWaits)
        return false;
    // Cleared on handing over, so the notice is given once for each load that refused something.
    g_NoticeWaits = false;
    *notice = g_Notice;
    return true;
}

namespace {

// A value only its window writes, set from there.
bool SaveFromItsWindow(const char* name, const char* text) {
    AcceptSetting(name);
    // FlagWrite is given only the value's name, so the key has to be set up by FlagInit first.
    return FlagInit(kSettingsKeyPath) && FlagWrite(name, text);
}

} // namespace

bool SaveConnectionsSetting(const char* text) {
    // The text is not checked here: one that ParseConnections cannot follow would be refused at
    // the next start. It is in use from now on even if the write fails.
    Keep(g_ConnectionsSetting, sizeof g_ConnectionsSetting, text);
    ++g_ConnectionsSettingVersion;
    return SaveFromItsWindow(kConnectionsValueName, text);
}

bool SaveSnmpCommunity(const char* text) {
    // The caller sees to the length and the characters, which only TakeAddedSetting checks.
    Keep(g_SnmpCommunity, sizeof g_SnmpCommunity, text);
    return SaveFromItsWindow(kSnmpCommunityName, text);
}
