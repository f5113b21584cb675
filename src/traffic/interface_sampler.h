#pragma once

#include "traffic/connection_choice.h"

#include <cstdint>

// The tick's read of the rows the choice counts, made first: that tick's
// sample (or its origins, offline) is taken from it. Each counted row is read
// on its own; the whole table only when the system's number of interfaces
// changed, a counted row cannot be read or its status, type or name changed,
// at the first tick and after a resume or a change of the choice, while the
// list of connections is shown, while a chosen name has no row, when the last
// read failed, and at least every kWholeTableMs (a table of 100 rows and more
// less often: 10 s more for every 50 rows, its number of interfaces asked
// every other tick).
//
// Returns whether the machine is connected: a counted row is there with its
// operating status up. When the table cannot be read the last answer stands.
bool ReadCountedRows();

// The whole table is read at least this often, a rename or a swap of
// interfaces keeping their number; a newer table that failed is tried again
// after as long.
constexpr uint32_t kWholeTableMs = 10000;

// While the list of connections is shown every tick reads the whole table,
// so the list and the counting see the same rows.
void NoteConnectionListShown(bool shown);

// Back to the state of a new start: no table read, the newer table not
// tried yet (for tests that start the machine anew).
void ForgetInterfaceTable();

// The counters of the counted interfaces on one tick.
struct TickSample {
    int64_t In;     // the counted rows' counters added up, 0 when no row counts
    int64_t Out;    // (each row's widened without sign)
    uint32_t Index; // dwIndex of the first counted row
    bool Found;     // a row counts
    // What the counted rows carried since their bytes were last counted
    // (AcceptCounted), added up, incoming first; a row seen for the first
    // time, or whose counters say nothing about the last ones (another index
    // or table, a reset, a jump no link could carry), adds nothing and marks
    // its directions as rebased: its counters are the new baseline.
    int64_t Delta[2];
    bool Rebased[2];
};

// The rows the choice names, in table order: the first PPP row with a
// non-empty physical address for "*ppp", every mobile broadband row for
// "*mobile" (the first of each name), and the first row whose name (or
// description) is a chosen name. A row that several items name counts once;
// a filter driver's row, the same traffic again, never counts.
// The sample stands until the next call.
const TickSample& InterfaceSampler();

// The bytes of the last sample were counted, in the directions `counted`
// says (incoming first): the counted rows' counters as read become the base
// the next deltas start from.
void AcceptCounted(const bool (&counted)[2]);

// The next sample takes every counted row's counters as its baseline and
// counts nothing: at the start of a connection and after the system resumed
// from sleep, when the counters may have moved, or been reset, meanwhile.
void ForgetCountedRows();
// The next tick reads the whole table (after a resume, when interfaces may
// have come and gone without changing their number).
void ReadWholeTableNextTick();

// The choice the sampler follows: the "Connections" setting as the store
// holds it now (read again whenever it changed).
const ConnectionChoice& CurrentConnectionChoice();
// Makes the choice the one counted from the next tick on and writes it to
// the store; true when it was written.
bool SaveConnectionChoice(const ConnectionChoice& choice);

// Bytes a counter may grow by per millisecond and still be traffic: what a
// 10 Gbit/s link carries. A larger step is a new baseline.
constexpr int64_t kMaxBytesPerMs = 1250000;

// One interface of the table now, for a list the user chooses from.
struct ConnectionLine {
    char Name[platform::kInterfaceNameRoom];
    char Description[platform::kInterfaceNameRoom]; // a choice may name it by this too
    ConnectionKind Kind;
    uint32_t Index;
    int64_t InSinceStart; // what its counters moved since the program first saw it
    int64_t OutSinceStart;
    bool Counted; // the current choice counts it
};
// The rows of the table now, in table order (filter drivers' rows left out),
// at most `room` of them; the number written. 0 when the table cannot be read.
uint32_t ListConnections(ConnectionLine* lines, uint32_t room);
// Notes where the counters of rows not seen before stand, so that the list's
// figures run from the program's start even while no connection is up.
void NoteConnectionOrigins();

// "00-53-45-00-00-00": two upper-case hex digits per byte (at most 8 bytes),
// joined by "-"; a length of 0 gives "00-00-00-00-00-00".
void FormatPhysAddress(const uint8_t* bytes, uint32_t length, char (&text)[24]);
