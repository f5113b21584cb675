#pragma once
// Which interfaces the program counts: the "Connections" setting, a list of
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

// The setting's text read into a choice. Items are trimmed of spaces at both
// ends; empty items are passed over; a text without any item gives the rule
// of a missing value ("*ppp" alone). A word that is no known one counts
// nothing, as an unknown name does; names beyond the first 16 are dropped.
void ParseConnections(const char* text, ConnectionChoice* choice);
// The choice written back as the setting's text ("*ppp|*mobile|name|..."),
// cut short at the room given; the text of the rule of a missing value is
// "*ppp".
void FormatConnections(const ConnectionChoice& choice, char* text, size_t room);

// What kind of connection a row is, in the words the user sees.
enum class ConnectionKind : uint8_t { Ppp, Mobile, Ethernet, Wifi, Router, Other };
ConnectionKind ConnectionKindOf(uint32_t interfaceType);
// "модем PPP", "мобильный интернет", "Ethernet / USB-модем", "Wi-Fi", "роутер",
// "другое".
const char* ConnectionKindText(ConnectionKind kind);
