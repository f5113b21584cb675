#include "traffic/interface_sampler.h"

#include "base/held.h"
#include "base/number_format.h"
#include "platform/platform.h"
#include "store/app_state_store.h"
#include "traffic/monitor_tick.h"
#include "traffic/router_poll.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Room for 513 rows at first, as the table buffer of 441,184 bytes holds.
// When the system has more rows the buffer grows to what the table asks for
// and stays that size, so later ticks allocate nothing. The rows are only
// ever read after the system has written them, so the room is not cleared.
constexpr uint32_t kInitialRows = 513;

platform::InterfaceRow* g_Rows = nullptr;
uint32_t g_RowRoom = 0;

bool MakeRoom(uint32_t rows) {
    if (rows <= g_RowRoom)
        return true;
    void* grown = std::realloc(g_Rows, static_cast<size_t>(rows) * sizeof(platform::InterfaceRow));
    if (grown == nullptr)
        return false;
    g_Rows = static_cast<platform::InterfaceRow*>(grown);
    g_RowRoom = rows;
    return true;
}

// The newer table is asked first. Where the system has none it is never
// asked again; after a failure the older table serves until it is tried
// again, kWholeTableMs later, so a failing call is not made every tick.
bool g_NoTable2 = false;
bool g_Table2Failed = false;
uint32_t g_Table2FailedMs = 0;

// The system's rows; room for a row of each chosen router is always kept
// after them.
uint32_t ReadInto(bool newer, uint32_t* n) {
    return newer ? platform::ReadInterfaceTable2(g_Rows, g_RowRoom - kMaxRouters, n)
                 : platform::ReadInterfaceTable(g_Rows, g_RowRoom - kMaxRouters, n);
}

// The whole table into g_Rows, then the row of every chosen router that
// answered; `now` is the tick's time.
bool ReadTable(uint32_t* count, uint32_t now) {
    if (!MakeRoom(kInitialRows + kMaxRouters))
        return false;
    bool newer = !g_NoTable2 && (!g_Table2Failed || now - g_Table2FailedMs >= kWholeTableMs);
    uint32_t n = 0;
    uint32_t rc = platform::kNoError;
    for (;;) {
        rc = ReadInto(newer, &n);
        if (rc == platform::kErrorInsufficientBuffer && n > g_RowRoom - kMaxRouters) {
            if (!MakeRoom(n + kMaxRouters))
                return false;
            rc = ReadInto(newer, &n);
        }
        if (rc == platform::kNoError || !newer)
            break;
        if (rc == platform::kErrorProcNotFound) {
            g_NoTable2 = true;
        } else {
            g_Table2Failed = true;
            g_Table2FailedMs = now;
        }
        newer = false;
    }
    if (rc != platform::kNoError)
        return false;
    if (newer)
        g_Table2Failed = false;
    if (n > g_RowRoom - kMaxRouters)
        n = g_RowRoom - kMaxRouters;
    *count = n + AppendRouterRows(g_Rows + n, kMaxRouters);
    return true;
}

// ---- The choice and the rows it counts ---------------------------------------

ConnectionChoice g_Choice{};
// The setting's version g_Choice was read from, plus 1; 0 before the first read.
uint32_t g_ChoiceRead = 0;

constexpr uint32_t kMaxCountedRows = 32;
constexpr int32_t kByRule = -1;

// A row the choice counts on this read: its place in the table and, when a
// name chose it, the number of that name (kByRule for the rules).
struct Pick {
    uint32_t Row;
    int32_t Name;
};

// An address that reads other than "00-00-00-00-00-00": none at all, or six
// zero bytes, is no address.
bool IsPppWithAddress(const platform::InterfaceRow& row) {
    if (row.Type != platform::kIfTypePpp || row.Filter || row.PhysAddrLength == 0)
        return false;
    if (row.PhysAddrLength != 6)
        return true;
    for (int i = 0; i < 6; ++i)
        if (row.PhysAddr[i] != 0)
            return true;
    return false;
}

bool IsMobile(const platform::InterfaceRow& row) {
    return (row.Type == platform::kIfTypeWwanPp || row.Type == platform::kIfTypeWwanPp2) &&
           !row.Filter;
}

// Whether a row before `i` is a mobile one of the same name: Wine keeps the
// row of a removed interface, which then reads the counters of the new one
// of that name, so the traffic would count twice.
bool MobileNameSeen(uint32_t i) {
    for (uint32_t k = 0; k < i; ++k)
        if (IsMobile(g_Rows[k]) && std::strcmp(g_Rows[k].Name, g_Rows[i].Name) == 0)
            return true;
    return false;
}

bool HasName(const platform::InterfaceRow& row, const char* name) {
    return IsChosenName(row.Name, name) || IsChosenName(row.Description, name);
}

void AddPick(Pick* picks, uint32_t* n, uint32_t row, int32_t name) {
    for (uint32_t i = 0; i < *n; ++i)
        if (picks[i].Row == row)
            return; // chosen twice, counted once
    if (*n < kMaxCountedRows)
        picks[(*n)++] = Pick{row, name};
}

// The rows the choice counts, in table order of the items that chose them:
// the PPP row first, then mobile rows, then named ones. A tunnel (a VPN) over
// a counted link is none of these unless it is chosen by its own name, so its
// bytes are never counted twice.
uint32_t ChooseRows(const ConnectionChoice& choice, uint32_t count, Pick* picks,
                    bool* nameMissing) {
    uint32_t n = 0;
    *nameMissing = false;
    if (choice.Ppp) {
        for (uint32_t i = 0; i < count; ++i) {
            if (IsPppWithAddress(g_Rows[i])) {
                AddPick(picks, &n, i, kByRule);
                break;
            }
        }
    }
    if (choice.Mobile) {
        for (uint32_t i = 0; i < count; ++i)
            if (IsMobile(g_Rows[i]) && !MobileNameSeen(i))
                AddPick(picks, &n, i, kByRule);
    }
    for (uint32_t k = 0; k < choice.NameCount; ++k) {
        bool found = false;
        for (uint32_t i = 0; i < count && !found; ++i) {
            if (!g_Rows[i].Filter && HasName(g_Rows[i], choice.Names[k])) {
                AddPick(picks, &n, i, static_cast<int32_t>(k));
                found = true; // the first row of that name: a row the system keeps for a
                              // removed interface of the same name never counts as well
            }
        }
        // A router's row comes with its first answer: see ReadCountedRows.
        RouterItem router; // only whether the name is a router counts
        *nameMissing = *nameMissing || (!found && !ParseRouterItem(choice.Names[k], &router));
    }
    return n;
}

// ---- What each counted row read last ------------------------------------------

// A row that was counted: found again by its name when a name chose it, by
// its index when a rule did.
struct Tracked {
    bool Used;
    bool Named;
    char Name[platform::kInterfaceNameRoom];
    uint32_t Index;
    uint8_t Bits;
    // Each direction's counter (incoming first) as it stood when its bytes
    // were last counted (or it became the baseline), and as last read.
    uint64_t Base[2];
    uint64_t Read[2];
    uint32_t SeenMs;   // when that was
    uint32_t SeenRead; // and which read it was
};

constexpr uint32_t kMaxTracked = 32;
Tracked g_Tracked[kMaxTracked];
uint32_t g_Reads = 0;
bool g_Forget = false;
// The rows the last read counted.
Tracked* g_Counted[kMaxCountedRows];
uint32_t g_CountedRows = 0;

// The rows the choice counts in the table as last read whole, and whether a
// chosen name had no row in it.
Pick g_Picks[kMaxCountedRows];
uint32_t g_PickCount = 0;
bool g_NameMissing = false;
bool g_WholeRead = false; // the whole table was read since a tick last wanted it

// The setting read again when it changed. What was kept of the rows belongs
// to the old items, so every counted row starts from a new baseline, and the
// rows are chosen again from the whole table.
void FollowSetting() {
    if (g_ChoiceRead == g_ConnectionsSettingVersion + 1)
        return;
    g_ChoiceRead = g_ConnectionsSettingVersion + 1;
    ParseConnections(g_ConnectionsSetting, &g_Choice);
    for (Tracked& t : g_Tracked)
        t.Used = false;
    g_CountedRows = 0;
    g_WholeRead = false;
}

Tracked* FindTracked(const Pick& pick, const platform::InterfaceRow& row) {
    for (Tracked& t : g_Tracked) {
        if (!t.Used)
            continue;
        if (pick.Name >= 0 ? t.Named && std::strcmp(t.Name, g_Choice.Names[pick.Name]) == 0
                           : !t.Named && t.Index == row.Index)
            return &t;
    }
    return nullptr;
}

// A free place, or the one seen longest ago.
Tracked* NewTracked() {
    Tracked* oldest = &g_Tracked[0];
    for (Tracked& t : g_Tracked) {
        if (!t.Used)
            return &t;
        if (g_Reads - t.SeenRead > g_Reads - oldest->SeenRead)
            oldest = &t;
    }
    return oldest;
}

// How far one counter moved since its base; -1 when it says nothing about
// it. A 32-bit counter that steps back by at most kMaxWrapDistance has
// wrapped and moved forward modulo 2^32; any other step back is a reset, and
// a step forward larger than the fastest link could carry in the time since
// is no traffic either: then the counter becomes the new base.
int64_t Step(uint64_t now, uint64_t last, uint8_t bits, uint32_t elapsedMs) {
    uint64_t forward = now - last;
    if (now < last) {
        if (bits != 32)
            return -1;
        forward = static_cast<uint32_t>(forward);
        if (forward > static_cast<uint64_t>(kMaxWrapDistance))
            return -1;
    }
    // The timer comes once a second, or later; never count on less.
    const uint32_t ms = elapsedMs < 1000 ? 1000 : elapsedMs;
    if (forward > static_cast<uint64_t>(static_cast<uint32_t>(kMaxBytesPerMs)) * ms)
        return -1;
    return static_cast<int64_t>(forward);
}

// A row's counters, incoming first.
constexpr uint64_t platform::InterfaceRow::*kCounters[2] = {&platform::InterfaceRow::InOctets,
                                                            &platform::InterfaceRow::OutOctets};

int64_t Widened(uint64_t sum) {
    return sum > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(sum);
}

// ---- Where each row's counters stood when the program first saw it ---------

struct Origin {
    uint32_t Index;
    uint8_t Bits;
    uint64_t Counters[2]; // in, out
};
constexpr uint32_t kMaxOrigins = 64;
Origin g_Origins[kMaxOrigins];
uint32_t g_OriginCount = 0;
// The table's row count when they were last noted, plus 1; 0 before.
uint32_t g_OriginRowsNoted = 0;

const Origin* FindOrigin(const platform::InterfaceRow& row) {
    for (uint32_t i = 0; i < g_OriginCount; ++i)
        if (g_Origins[i].Index == row.Index && g_Origins[i].Bits == row.CounterBits)
            return &g_Origins[i];
    return nullptr;
}

// Rows not seen before start from where they stand now. Looked at only when
// the number of rows changed, so a tick among the same rows does no work here.
void NoteOrigins(uint32_t count, bool always) {
    if (!always && count + 1 == g_OriginRowsNoted)
        return;
    g_OriginRowsNoted = count + 1;
    for (uint32_t i = 0; i < count && g_OriginCount < kMaxOrigins; ++i) {
        const platform::InterfaceRow& row = g_Rows[i];
        if (FindOrigin(row) == nullptr)
            g_Origins[g_OriginCount++] =
                Origin{row.Index, row.CounterBits, {row.InOctets, row.OutOctets}};
    }
}

int64_t SinceOrigin(uint64_t now, uint64_t origin, uint8_t bits) {
    if (bits == 32)
        return static_cast<uint32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(origin));
    return Widened(now >= origin ? now - origin : now);
}

// ---- The tick's read -----------------------------------------------------------

// A tick reads the counted rows alone, each by its own call, which costs the
// same however many rows the table has; the whole table, whose cost grows
// faster than its rows, only when it may hold something new: see
// ReadCountedRows.
bool g_TableOk = false;   // g_Rows holds the table, the counted rows as last read
uint32_t g_TableRows = 0; // its rows
uint32_t g_WholeMs = 0;   // when it was last read whole
bool g_InterfacesKnown = false;
uint32_t g_Interfaces = 0; // the system's number of interfaces at the last tick
bool g_ListShown = false;
bool g_Connected = false;
uint32_t g_TickMs = 0;
bool g_TickRead = false; // the tick's read, not yet sampled

// Every this many rows add kWholeTableMs to the time between whole reads.
constexpr uint32_t kRowsPerWholePeriod = 50;
uint32_t g_Ticks = 0;

bool IsUp(const platform::InterfaceRow& row) {
    if (row.CounterBits == 64)
        return row.OperStatus == platform::kOperStatusUp;
    return row.OperStatus == platform::kOperStatusOperational ||
           row.OperStatus == platform::kOperStatusConnected;
}

bool ReadWholeTable(uint32_t now) {
    g_TableOk = ReadTable(&g_TableRows, now);
    g_PickCount = g_TableOk ? ChooseRows(g_Choice, g_TableRows, g_Picks, &g_NameMissing) : 0;
    g_WholeMs = now;
    g_WholeRead = true;
    return g_TableOk;
}

// Each counted row read again on its own; false when one cannot be, or it
// is no longer what it was (another status, type or name): then the whole
// table is to be read.
// Where a counted row is read before it takes its place.
platform::InterfaceRow g_ReadRow;

bool ReadPickedRows() {
    for (uint32_t i = 0; i < g_PickCount; ++i) {
        platform::InterfaceRow& kept = g_Rows[g_Picks[i].Row];
        platform::InterfaceRow& row = Held(g_ReadRow);
        row = kept;
        // A router's row is the router's last answer, not the system's.
        if ((kept.Type == kRouterRowType
                 ? !ReadRouterRow(&row)
                 : platform::ReadInterfaceRow(&row) != platform::kNoError) ||
            row.OperStatus != kept.OperStatus || row.Type != kept.Type ||
            std::strcmp(row.Name, kept.Name) != 0)
            return false;
        kept = row;
    }
    return true;
}

} // namespace

bool ReadCountedRows() {
    const uint32_t now = platform::MillisecondsNow();
    g_TickMs = now;
    g_TickRead = true;
    FollowSetting();
    // The number of interfaces tells of a link that came (Wine keeps the row
    // of one that went, and some systems give no notice of either); a rename
    // or a swap keeps the number, and the periodic whole read sees it. Both
    // cost more the more rows there are (a whole read grows faster than its
    // rows: about 4 ms of CPU at 50 rows under Wine, 235 at 500), so a large
    // table is read whole less often and the number asked every other tick.
    const uint32_t large = g_TableOk ? g_TableRows / kRowsPerWholePeriod : 0;
    const uint32_t period = kWholeTableMs * (large > 1 ? large : 1);
    uint32_t interfaces = g_Interfaces;
    bool counted = g_InterfacesKnown;
    if (large < 2 || (++g_Ticks & 1) != 0)
        counted = platform::CountInterfaces(&interfaces);
    // A router that answered for the first time, or as another device, is a
    // row to be chosen, as a new link is.
    bool whole = !counted || !g_InterfacesKnown || interfaces != g_Interfaces || !g_TableOk ||
                 !g_WholeRead || g_ListShown || g_NameMissing || TakeRouterRowsChanged() ||
                 now - g_WholeMs >= period;
    g_InterfacesKnown = counted;
    g_Interfaces = interfaces;
    if (!whole && !ReadPickedRows())
        whole = true;
    if (whole && !ReadWholeTable(now))
        return g_Connected; // not known this tick: the last answer stands
    g_Connected = false;
    for (uint32_t i = 0; i < g_PickCount; ++i)
        g_Connected = g_Connected || IsUp(g_Rows[g_Picks[i].Row]);
    return g_Connected;
}

void NoteConnectionListShown(bool shown) {
    g_ListShown = shown;
}

void ForgetInterfaceTable() {
    g_NoTable2 = false;
    g_Table2Failed = false;
    g_TableOk = false;
    g_InterfacesKnown = false;
    g_ListShown = false;
    g_Connected = false;
    g_TickRead = false;
    g_Ticks = 0;
    g_WholeRead = false;
    g_PickCount = 0;
}

void FormatPhysAddress(const uint8_t* bytes, uint32_t length, char (&text)[24]) {
    if (length == 0) {
        std::memcpy(text, "00-00-00-00-00-00", 18);
        return;
    }
    if (length > 8)
        length = 8;
    char* out = text;
    for (uint32_t i = 0; i < length; ++i) {
        if (i != 0)
            *out++ = '-';
        *out++ = kHexDigits[bytes[i] >> 4];
        *out++ = kHexDigits[bytes[i] & 0x0F];
    }
    *out = '\0';
}

// The tick's sample and its sums, made in place.
TickSample g_Sample;
uint64_t g_Sums[2];

const TickSample& InterfaceSampler() {
    TickSample& sample = Held(g_Sample);
    sample = TickSample{};
    if (!g_TickRead)
        ReadCountedRows();
    g_TickRead = false;
    if (!g_TableOk)
        return sample;
    const uint32_t now = g_TickMs;
    ++g_Reads;
    NoteOrigins(g_TableRows, false);

    const Pick* picks = g_Picks;
    const uint32_t n = g_PickCount;
    uint64_t* sums = g_Sums;
    sums[0] = sums[1] = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const platform::InterfaceRow& row = g_Rows[picks[i].Row];
        if (!sample.Found) {
            sample.Index = row.Index;
            sample.Found = true;
        }
        Tracked* t = FindTracked(picks[i], row);
        // A router's counters are the router's own: this PC's sleep or a
        // new connection of its own says nothing about them.
        // A row seen for the first time, or the name now on another interface
        // (a modem plugged in again, an adapter re-enabled) or read from the
        // other table, has counters that say nothing about the last ones:
        // they become the baseline.
        const bool known = t != nullptr && (!g_Forget || row.Type == kRouterRowType) &&
                           t->Index == row.Index && t->Bits == row.CounterBits;
        if (t == nullptr) {
            t = NewTracked();
            t->Named = picks[i].Name >= 0;
            if (t->Named)
                std::strcpy(t->Name, g_Choice.Names[picks[i].Name]);
        }
        // What waits since the base is at most 100 bytes and a tick's
        // traffic, so the time since the row was last read bounds it.
        const uint32_t elapsed = now - t->SeenMs;
        for (int d = 0; d < 2; ++d) {
            const uint64_t counter = row.*kCounters[d];
            sums[d] += counter;
            const int64_t step = known ? Step(counter, t->Base[d], row.CounterBits, elapsed) : -1;
            if (step < 0) {
                t->Base[d] = counter;
                sample.Rebased[d] = true;
            } else {
                sample.Delta[d] += step;
            }
            t->Read[d] = counter;
        }
        t->Used = true;
        t->Index = row.Index;
        t->Bits = row.CounterBits;
        t->SeenMs = now;
        t->SeenRead = g_Reads;
        g_Counted[i] = t;
    }
    g_CountedRows = n;
    g_Forget = false;
    sample.In = Widened(sums[0]);
    sample.Out = Widened(sums[1]);
    return sample;
}

void AcceptCounted(const bool (&counted)[2]) {
    for (uint32_t i = 0; i < g_CountedRows; ++i)
        for (int d = 0; d < 2; ++d)
            if (counted[d])
                g_Counted[i]->Base[d] = g_Counted[i]->Read[d];
}

void ForgetCountedRows() {
    g_Forget = true;
}

void ReadWholeTableNextTick() {
    g_WholeRead = false;
}

const ConnectionChoice& CurrentConnectionChoice() {
    FollowSetting();
    return g_Choice;
}

bool SaveConnectionChoice(const ConnectionChoice& choice) {
    char text[kMaxChosenNames * platform::kInterfaceNameRoom + 32];
    FormatConnections(choice, text, sizeof text);
    return SaveConnectionsSetting(text);
}

uint32_t ListConnections(ConnectionLine* lines, uint32_t room) {
    FollowSetting();
    if (!ReadWholeTable(g_TickMs))
        return 0;
    const uint32_t count = g_TableRows;
    NoteOrigins(count, true);
    const Pick* picks = g_Picks;
    const uint32_t n = g_PickCount;
    uint32_t written = 0;
    for (uint32_t i = 0; i < count && written < room; ++i) {
        const platform::InterfaceRow& row = g_Rows[i];
        if (row.Filter)
            continue; // the same traffic as the row it filters
        ConnectionLine& line = lines[written++];
        // The name and the description, one after the other in both.
        static_assert(offsetof(ConnectionLine, Description) ==
                              offsetof(ConnectionLine, Name) + sizeof line.Name &&
                          offsetof(platform::InterfaceRow, Description) ==
                              offsetof(platform::InterfaceRow, Name) + sizeof row.Name &&
                          sizeof line.Name == sizeof row.Name,
                      "the two texts are copied as one");
        std::memcpy(line.Name, row.Name, 2 * sizeof line.Name);
        line.Name[sizeof line.Name - 1] = '\0';
        line.Description[sizeof line.Description - 1] = '\0';
        line.Kind = ConnectionKindOf(row.Type);
        line.Index = row.Index;
        const Origin* origin = FindOrigin(row);
        line.InSinceStart =
            origin ? SinceOrigin(row.InOctets, origin->Counters[0], row.CounterBits) : 0;
        line.OutSinceStart =
            origin ? SinceOrigin(row.OutOctets, origin->Counters[1], row.CounterBits) : 0;
        line.Counted = false;
        for (uint32_t k = 0; k < n; ++k)
            line.Counted = line.Counted || picks[k].Row == i;
    }
    return written;
}

void NoteConnectionOrigins() {
    if (g_TableOk || ReadWholeTable(g_TickMs))
        NoteOrigins(g_TableRows, false);
}
