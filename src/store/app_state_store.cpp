#include "store/app_state_store.h"

#include "platform/platform.h"
#include "store/data_file.h"
#include "store/data_text.h"
#include "store/registry_store.h"

#include <string>

const char kDataFile1[] = "Dravenko_1.kdl";
const char kDataFile2[] = "Dravenko_2.kdl";

namespace {

template <int64_t AppState::*Field> int64_t GetTotal(const AppState& s) {
    return s.*Field;
}
template <int64_t AppState::*Field> void SetTotal(AppState& s, int64_t v) {
    s.*Field = v;
}
template <int32_t AppState::*Field> int64_t GetInt32(const AppState& s) {
    return s.*Field;
}
template <int32_t AppState::*Field> void SetInt32(AppState& s, int64_t v) {
    s.*Field = static_cast<int32_t>(static_cast<uint32_t>(v));
}
template <uint8_t AppState::*Field> int64_t GetByte(const AppState& s) {
    return s.*Field;
}
template <uint8_t AppState::*Field> void SetByte(AppState& s, int64_t v) {
    s.*Field = static_cast<uint8_t>(v);
}
int64_t GetPopupHidden(const AppState&) {
    return g_PopupHidden;
}
void SetPopupHidden(AppState&, int64_t v) {
    g_PopupHidden = static_cast<uint8_t>(v);
}

} // namespace

// In the order every operation takes them; the totals first, all, in, out.
// The names are spelled as the settings key of earlier versions has them
// ("AllTrafic", "LimitTypeTrafic"): a store written by one is read as it is.
const StoredValue kStoredValues[kStoredValueCount] = {
    {"AllTrafic_1", "0", true, GetTotal<&AppState::TotalAll>, SetTotal<&AppState::TotalAll>},
    {"All_InTrafic", "0", true, GetTotal<&AppState::TotalIn>, SetTotal<&AppState::TotalIn>},
    {"All_OutTrafic", "0", true, GetTotal<&AppState::TotalOut>, SetTotal<&AppState::TotalOut>},
    {"VspOknoState", "1", false, GetByte<&AppState::DoubleClickToggle>,
     SetByte<&AppState::DoubleClickToggle>},
    {"VspOknoCheck", "0", false, GetPopupHidden, SetPopupHidden},
    {"VspOknoType", "2", false, GetByte<&AppState::PopupMode>, SetByte<&AppState::PopupMode>},
    {"PrOkno", "230", false, GetByte<&AppState::Opacity>, SetByte<&AppState::Opacity>},
    {"AutoRunState", "0", false, GetByte<&AppState::AutoRun>, SetByte<&AppState::AutoRun>},
    {"LimitState", "1", false, GetByte<&AppState::LimitEnabled>, SetByte<&AppState::LimitEnabled>},
    {"Limit", "450", false, GetInt32<&AppState::LimitMB>, SetInt32<&AppState::LimitMB>},
    {"LimitTypeTrafic", "0", false, GetByte<&AppState::LimitTrafficType>,
     SetByte<&AppState::LimitTrafficType>},
    {"VspTime1", "1", false, GetByte<&AppState::ShowDelay>, SetByte<&AppState::ShowDelay>},
    {"VspTime2", "2", false, GetByte<&AppState::HideDelay>, SetByte<&AppState::HideDelay>},
    {"LimitCountMessage", "0", false, GetInt32<&AppState::LimitMessageCount>,
     SetInt32<&AppState::LimitMessageCount>},
};

namespace {

// The totals' keys in the data files: all, in, out, as the first three
// registry values, spelled as the data files of earlier versions have them.
constexpr const char* kFileKeys[3] = {"AllTrafic", "All_InTrafic", "All_OutTrafic"};
constexpr const char* kDataFiles[2] = {kDataFile1, kDataFile2};

// The copies of the three totals (all, in, out) that one store holds; empty
// where it holds none.
struct Candidates {
    std::optional<int64_t> Values[3];
};

// The copies CreateDefaults found missing and made anew, data files and the
// registry's totals: they hold a first run's zeros, not totals, and have no
// say in the vote.
bool g_FileMade[2] = {false, false};
bool g_TotalValueMade[3] = {false, false, false};

// The file's full path; empty without a temporary directory, when the files
// are left alone: a bare name would put them in whatever the current
// directory is.
std::string DataFilePath(const char* name) {
    return g_TempDirPath.empty() ? std::string() : g_TempDirPath + name;
}

// True when the file was missing (and so was made, if it could be).
bool CreateDataFile(const char* name) {
    const std::string path = DataFilePath(name);
    if (path.empty())
        return false;
    uint64_t size = 0;
    const platform::PathKind kind = platform::QueryPath(path.c_str(), &size);
    if (kind != platform::PathKind::Missing && kind != platform::PathKind::Directory)
        return false; // a file that is there stays as it is, even an empty or damaged one
    DataFile file;
    if (file.Create(path)) {
        for (const char* key : kFileKeys)
            file.WriteNumber(key, 0);
        file.Close();
    }
    return true;
}

Candidates ReadDataFile(const char* name) {
    Candidates c;
    const std::string path = DataFilePath(name);
    DataFile file;
    if (path.empty() || !file.Open(path))
        return c;
    for (int i = 0; i < 3; ++i)
        if (file.HasKey(kFileKeys[i]))
            c.Values[i] = file.ReadNumber(kFileKeys[i], 0);
    file.Close();
    return c;
}

void WriteDataFile(const char* name, const int64_t (&totals)[3]) {
    const std::string path = DataFilePath(name);
    DataFile file;
    if (path.empty() || !file.Open(path))
        return; // a missing file is made again only at the next start
    for (int i = 0; i < 3; ++i)
        file.WriteNumber(kFileKeys[i], totals[i]);
    file.Close();
}

int64_t MiddleOfThree(int64_t a, int64_t b, int64_t c) {
    if ((a < b) == (b < c))
        return b;
    if ((b < a) == (a < c))
        return a;
    return c;
}

} // namespace

void TakeTempDirPath() {
    char path[260];
    platform::GetTempDirectory(path, sizeof path);
    g_TempDirPath = path;
}

int64_t VoteTotal(std::optional<int64_t> a, std::optional<int64_t> b, std::optional<int64_t> c) {
    if (a && b && c) {
        if (*a == *b)
            return *a;
        if (*b == *c)
            return *b;
        if (*a == *c)
            return *a;
        // All three differ, as when one copy is damaged and another is a
        // save behind (a save cut short leaves just that): the middle one
        // keeps the count instead of losing it.
        return MiddleOfThree(*a, *b, *c);
    }
    std::optional<int64_t> larger;
    for (const std::optional<int64_t>& v : {a, b, c})
        if (v && (!larger || *v > *larger))
            larger = v;
    return larger.value_or(0);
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
        FlagWrite(v.Name, v.Default);
        if (v.IsTotal)
            g_TotalValueMade[i] = true;
    }
    MakeAddedSettings();
}

void LoadAppState(AppState& state) {
    Candidates files[2];
    for (int f = 0; f < 2; ++f)
        if (!g_FileMade[f])
            files[f] = ReadDataFile(kDataFiles[f]);
    // Read wherever the key can be read, also when its write test fails (a
    // machine key a standard user may only read): nothing is written here.
    Candidates registry;
    FlagInit(kSettingsKeyPath);
    for (int i = 0; i < kStoredValueCount; ++i) {
        const StoredValue& v = kStoredValues[i];
        const RegValueFound found = FlagQuery(v.Name);
        if (found.What == RegValueFound::Missing ||
            (found.What == RegValueFound::TooLong && v.IsTotal))
            continue; // a missing value leaves its field as it was; a total not read has no say
        // A value too long to read is taken as its default, as a missing one
        // would be once made again.
        const int64_t number = ParseNumber(
            found.What == RegValueFound::Read ? RegFoundText(found) : std::string(v.Default));
        if (v.IsTotal) {
            if (!g_TotalValueMade[i])
                registry.Values[i] = number;
        } else
            v.Set(state, number);
    }
    LoadAddedSettings(state);
    for (int i = 0; i < 3; ++i)
        kStoredValues[i].Set(state,
                             VoteTotal(files[0].Values[i], files[1].Values[i], registry.Values[i]));
}

void SaveAppState(const AppState& state) {
    int64_t totals[3];
    for (int i = 0; i < 3; ++i)
        totals[i] = kStoredValues[i].Get(state);
    for (const char* name : kDataFiles)
        WriteDataFile(name, totals);
    if (FlagInit(kSettingsKeyPath)) {
        for (const StoredValue& v : kStoredValues) {
            if (!FlagExists(v.Name))
                continue; // made again, with its default, at the next start
            FlagWrite(v.Name, FormatNumber(v.Get(state)).c_str());
        }
        SaveAddedSettings(state);
    }
}
