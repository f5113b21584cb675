#pragma once
// What the connections window lists and what its check boxes make of the
// "Connections" setting: the two rules first, then each interface of the
// table once by name, then the chosen names no interface carries now.

#include "traffic/connection_choice.h"
#include "traffic/interface_sampler.h"

#include <cstdint>

// Found: a router that answered a search and is not chosen.
enum class ViewLineKind : uint8_t { PppRule, MobileRule, Present, Gone, Found };

struct ConnectionsViewLine {
    ViewLineKind Kind;
    char Shown[platform::kInterfaceNameRoom]; // the first column's text
    // The item the setting holds when the line is checked: the row's name,
    // or its description when the choice named it by that.
    char Item[platform::kInterfaceNameRoom];
    ConnectionKind Connection;
    int64_t In, Out; // since the program started (Present lines)
    bool Checked;
};

struct ViewColumns {
    char Kind[32];
    char In[24]; // with its unit, empty where a line has no counters
    char Out[24];
};

constexpr uint32_t kMaxViewLines = 2 + 64 + kMaxChosenNames;

extern const char kPppRuleText[];
extern const char kMobileRuleText[];
extern const char kGoneText[];

// The lines for `choice` over the interfaces listed now; the number written.
uint32_t BuildConnectionsView(const ConnectionChoice& choice, const ConnectionLine* lines,
                              uint32_t count, ConnectionsViewLine* view, uint32_t room);
// The choice the checked lines make, in the order of the lines.
void ChoiceOfView(const ConnectionsViewLine* view, uint32_t count, ConnectionChoice* choice);
bool AnyChecked(const ConnectionsViewLine* view, uint32_t count);
// A line for each router found at `addresses` that no line shows yet,
// unchecked, shown by its name (names[i], in the user's code page; empty for
// none) and address; and a checked one for `item` (a router the user adds):
// the new number of lines. A found router's line already there takes its
// name.
uint32_t AddRouterLines(ConnectionsViewLine* view, uint32_t n, uint32_t room,
                        const uint32_t* addresses, const char* const* names, uint32_t count,
                        const char* item);
// Whether a router and a connection of this PC's are both checked: then the
// PC's traffic through the router is counted twice.
bool CountsTwice(const ConnectionsViewLine* view, uint32_t count);
extern const char kTwiceText[];
ViewColumns ViewLineColumns(const ConnectionsViewLine& line);
