#include "store/app_state_store.h"

#include "base/number_format.h"
#include "platform/platform.h"
#include "store/data_file.h"
#include "store/data_text.h"
#include "store/registry_store.h"

#include <cstddef>
#include <cstring>

const char kDataFile1[] = "Dravenko_1.kdl";
const char kDataFile2[] = "Dravenko_2.kdl";

namespace {

constexpr StoredValue Total(const char* name, uint16_t field) {
    return StoredValue{name, 0, true, 8, field};
}
constexpr StoredValue Byte(const char* name, int16_t byDefault, uint16_t field) {
    return StoredValue{name, byDefault, false, 1, field};
}
constexpr StoredValue Int32(const char* name, int16_t byDefault, uint16_t field) {
    return StoredValue{name, byDefault, false, 4, field};
}

} // namespace

// In the order every operation takes them; the totals first, all, in, out.
// The names are spelled as the settings key of earlier versions has them
// ("AllTrafic", "LimitTypeTrafic"): a store written by one is read as it is.
const StoredValue kStoredValues[kStoredValueCount] = {
    Total("AllTrafic_1", offsetof(AppState, TotalAll)),
    Total("All_InTrafic", offsetof(AppState, TotalIn)),
    Total("All_OutTrafic", offsetof(AppState, TotalOut)),
    Byte("VspOknoState", 1, offsetof(AppState, DoubleClickToggle)),
    StoredValue{"VspOknoCheck", 0, false, 0, 0}, // g_PopupHidden, kept outside the record
    Byte("VspOknoType", 2, offsetof(AppState, PopupMode)),
    Byte("PrOkno", 230, offsetof(AppState, Opacity)),
    Byte("AutoRunState", 0, offsetof(AppState, AutoRun)),
    Byte("LimitState", 1, offsetof(AppState, LimitEnabled)),
    Int32("Limit", 450, offsetof(AppState, LimitMB)),
    Byte("LimitTypeTrafic", 0, offsetof(AppState, LimitTrafficType)),
    Byte("VspTime1", 1, offsetof(AppState, ShowDelay)),
    Byte("VspTime2", 2, offsetof(AppState, HideDelay)),
    Int32("LimitCountMessage", 0, offsetof(AppState, LimitMessageCount)),
};
static_assert(sizeof AppState::TotalAll == 8 && sizeof AppState::TotalIn == 8 &&
                  sizeof AppState::TotalOut == 8 && sizeof AppState::LimitMB == 4 &&
                  sizeof AppState::LimitMessageCount == 4 &&
                  sizeof AppState::DoubleClickToggle == 1 && sizeof AppState::PopupMode == 1 &&
                  sizeof AppState::Opacity == 1 && sizeof AppState::AutoRun == 1 &&
                  sizeof AppState::LimitEnabled == 1 && sizeof AppState::LimitTrafficType == 1 &&
                  sizeof AppState::ShowDelay == 1 && sizeof AppState::HideDelay == 1 &&
                  sizeof g_PopupHidden == 1,
              "each field as wide as its row says");

namespace {

// The totals' keys in the data files: all, in, out, as the first three
// registry values, spelled as the data files of earlier versions have them.
constexpr const char* kFileKeys[3] = {"AllTrafic", "All_InTrafic", "All_OutTrafic"};
constexpr const char* kDataFiles[2] = {kDataFile1, kDataFile2};

// The copies of the three totals (all, in, out) that one store holds, where
// it holds them.
struct Candidates {
    int64_t Values[3];
    bool Held[3];
    const int64_t* Copy(int i) const { return Held[i] ? &Values[i] : nullptr; }
};

// The copies CreateDefaults found missing and made anew, data files and the
// registry's totals: they hold a first run's zeros, not totals, and have no
// say in the vote.
bool g_FileMade[2] = {false, false};

// The copies a load reads: the two data files' and the registry's.
Candidates g_Copies[3];
bool g_TotalValueMade[3] = {false, false, false};

// The file's full path; empty without a temporary directory, when the files
// are left alone: a bare name would put them in whatever the current
// directory is.
struct DataPath {
    char Text[kTempDirRoom + 16];
};
DataPath DataFilePath(const char* name) {
    DataPath path;
    JoinText(path.Text, g_TempDirPath, g_TempDirPath[0] != '\0' ? name : "", "");
    return path;
}

// True when the file was missing (and so was made, if it could be).
bool CreateDataFile(const char* name) {
    const DataPath path = DataFilePath(name);
    if (path.Text[0] == '\0')
        return false;
    uint64_t size = 0;
    const platform::PathKind kind = platform::QueryPath(path.Text, &size);
    if (kind != platform::PathKind::Missing && kind != platform::PathKind::Directory)
        return false; // a file that is there stays as it is, even an empty or damaged one
    DataFile file;    // written when it goes
    if (file.Create(path.Text))
        for (const char* key : kFileKeys)
            file.WriteNumber(key, 0);
    return true;
}

// Fills `c`, which holds no copies yet.
void ReadDataFile(const char* name, Candidates* c) {
    const DataPath path = DataFilePath(name);
    DataFile file;
    if (path.Text[0] == '\0' || !file.Open(path.Text))
        return;
    for (int i = 0; i < 3; ++i) {
        size_t length = 0;
        const char* value = FindDataValue(file.Text, kFileKeys[i], &length);
        c->Held[i] = value != nullptr;
        if (c->Held[i])
            c->Values[i] = ParseNumber(value, length);
    }
}

// The record's totals into the file.
void WriteDataFile(const char* name, const AppState& state) {
    const DataPath path = DataFilePath(name);
    DataFile file;
    if (path.Text[0] == '\0' || !file.Open(path.Text))
        return; // a missing file is made again only at the next start
    for (int i = 0; i < 3; ++i)
        file.WriteNumber(kFileKeys[i], StateField(state, kStoredValues[i].Field, 8));
} // written back as the file goes

// The value's field as a number, and a number into it.
int64_t StoredGet(const StoredValue& v, const AppState& s) {
    return v.Width == 0 ? g_PopupHidden : StateField(s, v.Field, v.Width);
}

void StoredSet(const StoredValue& v, AppState& s, int64_t n) {
    if (v.Width == 0)
        g_PopupHidden = static_cast<uint8_t>(n);
    else
        SetStateField(s, v.Field, v.Width, n);
}

} // namespace

void TakeTempDirPath() {
    platform::GetTempDirectory(g_TempDirPath, sizeof g_TempDirPath);
}

int64_t VoteTotal(const int64_t* a, const int64_t* b, const int64_t* c) {
    // The middle one of three: the one two of them agree on, and when all
    // three differ, as when one copy is damaged and another is a save behind
    // (a save cut short leaves just that), the one that keeps the count
    // instead of losing it. A copy not read stands in as the largest number,
    // a second one as the least, a third as 0: of two copies read the middle
    // is then the larger, of one the copy itself, of none 0.
    static constexpr int64_t kStandIns[3] = {INT64_MAX, INT64_MIN, 0};
    uint32_t missing = 0;
    const int64_t first = a != nullptr ? *a : kStandIns[missing++];
    const int64_t second = b != nullptr ? *b : kStandIns[missing++];
    const int64_t third = c != nullptr ? *c : kStandIns[missing];
    // The third held within the first two.
    const bool ordered = first < second;
    const int64_t low = ordered ? first : second;
    const int64_t high = ordered ? second : first;
    return third < low ? low : third > high ? high : third;
}

void CreateDefaults() {
    for (int f = 0; f < 2; ++f)
        g_FileMade[f] = CreateDataFile(kDataFiles[f]);
    for (bool& made : g_TotalValueMade)
        made = false;
    if (!FlagInit(kSettingsKeyPath))
        return;
    // The default in one write: a value made in two steps would be left
    // holding "OK", which loads as 0, by an end between them.
    for (int i = 0; i < kStoredValueCount; ++i) {
        const StoredValue& v = kStoredValues[i];
        if (!FlagMissing(v.Name))
            continue;
        FlagWrite(v.Name, FormatDecimal(v.Default).Text);
        if (v.IsTotal)
            g_TotalValueMade[i] = true;
    }
    MakeAddedSettings();
}

void LoadAppState(AppState& state) {
    Candidates* files = g_Copies;
    std::memset(files, 0, sizeof g_Copies);
    for (int f = 0; f < 2; ++f)
        if (!g_FileMade[f])
            ReadDataFile(kDataFiles[f], &files[f]);
    // Read wherever the key can be read, also when its write test fails (a
    // machine key a standard user may only read): nothing is written here.
    Candidates& registry = files[2];
    FlagInit(kSettingsKeyPath);
    for (int i = 0; i < kStoredValueCount; ++i) {
        const StoredValue& v = kStoredValues[i];
        const RegValueFound found = FlagQuery(v.Name);
        if (found.What == RegValueFound::Missing ||
            (found.What == RegValueFound::TooLong && v.IsTotal))
            continue; // a missing value leaves its field as it was; a total not read has no say
        // A value too long to read is taken as its default, as a missing one
        // would be once made again.
        int64_t number = v.Default;
        if (found.What == RegValueFound::Read) {
            const char* text = RegFoundText(found);
            number = ParseNumber(text, std::strlen(text));
        }
        if (v.IsTotal) {
            registry.Values[i] = number;
            registry.Held[i] = !g_TotalValueMade[i];
        } else
            StoredSet(v, state, number);
    }
    LoadAddedSettings(state);
    for (int i = 0; i < 3; ++i)
        StoredSet(kStoredValues[i], state,
                  VoteTotal(files[0].Copy(i), files[1].Copy(i), registry.Copy(i)));
}

void SaveAppState(const AppState& state) {
    for (const char* name : kDataFiles)
        WriteDataFile(name, state);
    if (FlagInit(kSettingsKeyPath)) {
        for (const StoredValue& v : kStoredValues) {
            if (!FlagExists(v.Name))
                continue; // made again, with its default, at the next start
            FlagWrite(v.Name, FormatDecimal(StoredGet(v, state)).Text);
        }
        SaveAddedSettings(state);
    }
}
