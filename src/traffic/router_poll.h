#pragma once
// Routers counted as connections: the router's own WAN counters, asked over
// the local network, stand in the interface table as a row of their own, so
// that the sampler counts them as it counts any chosen row. An item of the
// "Connections" setting names a router:
//   upnp://192.168.1.1       the Internet Gateway Device that answers an SSDP
//                            search from that address (32-bit counters)
//   snmp://192.168.1.1/3     the SNMP agent there (port 161, or ":port"
//                            after the address), interface number 3 of its
//                            interface table (64-bit counters where it has
//                            them); the community is the "SnmpCommunity" value
// Nothing here waits for the network: every tick sends what is due and takes
// what has arrived. A router is asked every kRouterPollMs and given
// kRouterTimeoutMs to answer.

#include "platform/platform.h"

#include <cstdint>

constexpr uint32_t kRouterPollMs = 5000;
constexpr uint32_t kRouterTimeoutMs = 3000;
constexpr uint32_t kMaxRouters = 4;
// The type of a router's row: no interface type of the system's. Its
// operating status is "up" (in the words of the table its counters' width
// stands for) while the router answers, and "down" while it does not.
constexpr uint32_t kRouterRowType = 0x10000;

extern const char kUpnpScheme[]; // "upnp://"
extern const char kSnmpScheme[]; // "snmp://"

struct RouterItem {
    bool Snmp;
    uint32_t Address;
    uint16_t Port;    // SNMP's, 161 unless the item says
    uint32_t IfIndex; // SNMP's interface number
};
// Reads an item of the setting; false when it names no router.
bool ParseRouterItem(const char* item, RouterItem* router);

// What the last exchange with a router came to, for the window and the tooltip.
enum class RouterState : uint8_t {
    Waiting,    // not asked yet, or the first answer is on its way
    Answering,  // the last answer was read
    Silent,     // no answer within the time-out
    Malformed,  // an answer that could not be read, or of the wrong type
    NoCounters, // the agent has no such interface, or refuses the community
};
struct RouterReport {
    RouterState State;
    uint8_t CounterBits; // 32 or 64, once it answered
};

// Once a tick, before the table is read: follows the chosen items and moves
// every router's exchange on.
void PollRouters();
// Appends the row of every chosen router that answered at least once, after
// the system's rows; the number of rows written.
uint32_t AppendRouterRows(platform::InterfaceRow* rows, uint32_t room);
// A router's row as it stands now; false when it is no longer there as that
// row (another device answered since: its row is another one).
bool ReadRouterRow(platform::InterfaceRow* row);
// Whether a router's row came or changed since the last call: the table is
// then to be read whole, so that the row is chosen.
bool TakeRouterRowsChanged();
// How each chosen router fares; the number written.
uint32_t ReportRouters(RouterReport* reports, uint32_t room);
// How the router of a chosen item fares; Waiting for an item no router has.
RouterReport ReportRouter(const char* item);
// The router's state in the user's words, for the connections window:
// "роутер" (or "роутер, 32 бита" for an SNMP agent that has only 32-bit
// counters), "роутер не отвечает", "непонятный ответ", "нет счётчиков".
const char* RouterStateText(const RouterReport& report, bool snmp);
// Whether the choice counts routers alone and none of them answers now:
// then there is no connection to count.
bool OnlySilentRouters();
// A search for the Internet Gateway Devices on the local network, for the
// connections window: every device that answers within kRouterTimeoutMs,
// from its own address, is found.
void SearchRouters();
// The addresses found by the last search, in the order they answered, with
// each device's friendly name (UTF-8, empty until its description is read,
// or when it gives none that can be shown); the number written.
constexpr uint32_t kFoundNameRoom = 64;
uint32_t FoundRouters(uint32_t* addresses, const char** names, uint32_t room);
// How many of the found devices' descriptions were read or given up: the
// names change only when this does.
uint32_t FoundRoutersDescribed();
// The item of the setting for a UPnP router at `address`.
void UpnpItem(uint32_t address, char (&item)[32]);
// The item for an SNMP router the user types: "192.168.1.1/3" (with
// ":port" after the address where it is not 161) or the item itself; false
// when the text names no router.
bool SnmpItemOf(const char* typed, char (&item)[64]);

// The interfaces an SNMP agent names, for the connections window to choose
// from: a walk of IF-MIB's ifName column (ifDescr's where the agent has no
// ifName), one GetNextRequest at a time, version 2c and then 1 where 2c
// gets no answer. Each request has kRouterTimeoutMs; at most kMaxWalked
// interfaces are listed.
constexpr uint32_t kMaxWalked = 32;
constexpr uint32_t kWalkNameRoom = 32;
struct InterfaceWalk {
    // Waiting while the walk runs; Answering once it ended with the list
    // (perhaps empty); Silent when the agent never answered (a wrong
    // community looks the same); Malformed for an answer that could not be
    // read or an error.
    RouterState State;
    uint32_t Count;
    uint32_t Index[kMaxWalked];
    char Names[kMaxWalked][kWalkNameRoom]; // as the agent gives them; empty: by number only
};
// Begins a walk of the agent that `typed` names ("address[:port]", anything
// from a '/' on left out), with `community`; a walk of the same agent with
// the same community that runs or ended is kept. False, and no walk, when
// the text names no agent.
bool WalkInterfaces(const char* typed, const char* community);
// Takes what has arrived and sends what is due.
void FollowWalk();
const InterfaceWalk& WalkedInterfaces();
void StopWalk();

// Whether a chosen router's counters moved at its last answer, less than a
// poll and its time-out ago: its bytes come every few seconds, and the ticks
// between its answers carry them too, for the popup's traffic rule.
bool RouterTrafficRecent();

// Closes every socket and forgets every router (the program's end, tests).
void ForgetRouters();
