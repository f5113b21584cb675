#pragma once
// The "Connections" setting: which interfaces the program counts, a list of
// items separated by "|". An item is an interface's name as the system gives
// it, or one of the words "*ppp" (the first PPP row with an address, the rule
// of a value that is missing or empty) and "*mobile" (every mobile broadband
// row). The traffic of several items is added; a name no row carries counts
// nothing.

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kMaxChosenNames = 16;

struct ConnectionChoice {
    bool Ppp;    // "*ppp"
    bool Mobile; // "*mobile"
    uint32_t NameCount;
    char Names[kMaxChosenNames][platform::kInterfaceNameRoom];
};

extern const char kChoicePpp[];    // "*ppp"
extern const char kChoiceMobile[]; // "*mobile"

// The setting's text read into a choice. Items are taken as the connections
// window shows names: blanks and tabs at both ends trimmed, and a name in
// double quotes is the name inside them; empty items are passed over; a text
// without any item gives the rule of a missing value ("*ppp" alone). False,
// with that rule in `choice`, for a text the program cannot follow: a line
// break or another control character (no system name holds one), a word
// other than the two, a name longer than any the system gives, or more than
// 16 names.
bool ParseConnections(const char* text, ConnectionChoice* choice);
// Whether an interface's name as the system gives it is the chosen `name`
// (one ParseConnections gave): the system's name is taken as a name read
// from the setting is, blanks at both ends trimmed, so a name written with
// them reads back as the same interface.
bool IsChosenName(const char* systemName, const char* name);
// The choice written back as the setting's text ("*ppp|*mobile|name|..."),
// cut short at the room given; the text of the rule of a missing value is
// "*ppp".
void FormatConnections(const ConnectionChoice& choice, char* text, size_t room);
