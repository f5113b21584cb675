#include "traffic/router_poll.h"

#include "base/held.h"
#include "base/starts_as.h"
#include "store/added_settings.h"
#include "traffic/interface_sampler.h"
#include "traffic/router_protocol.h"

#include <cstring>

const char kUpnpScheme[] = "upnp://";
const char kSnmpScheme[] = "snmp://";

namespace {

// One TCP exchange: the request is sent from the buffer once the connection
// is made, and the answer read into the same buffer.
// An exchange that failed or grew too large has ended as well as one done.
enum : uint8_t { kIdle, kConnecting, kReceiving, kDone, kFailed, kTooLarge };
struct Exchange {
    platform::Socket Socket;
    uint8_t State;
    uint32_t Length; // the request's, then the answer's so far
    char* Buffer;
    uint32_t Room;
};

void Stop(Exchange& x, uint8_t state) {
    platform::SocketClose(x.Socket);
    x.Socket = platform::kNoSocket;
    x.State = state;
}

// Begins the exchange of a request (a GET when soapAction is null) with
// address:port, into buffer[0..room).
void Begin(Exchange& x, char* buffer, uint32_t room, uint32_t address, uint16_t port,
           const char* path, const char* serviceType, const char* soapAction) {
    x.Buffer = buffer;
    x.Room = room;
    x.Length = BuildHttpRequest(buffer, room, address, port, path, serviceType, soapAction);
    x.Socket = platform::TcpConnect(address, port);
    x.State = x.Socket == platform::kNoSocket ? kFailed : kConnecting;
}

void Advance(Exchange& x) {
    if (x.State == kConnecting) {
        const int32_t sent = platform::TcpSendWhenConnected(x.Socket, x.Buffer, x.Length);
        if (sent == 0)
            return;
        if (sent < 0)
            return Stop(x, kFailed);
        x.State = kReceiving;
        x.Length = 0;
    }
    while (x.State == kReceiving) {
        if (x.Length == x.Room)
            return Stop(x, kTooLarge); // more than any answer the program reads
        const int32_t n = platform::TcpReceive(x.Socket, x.Buffer + x.Length, x.Room - x.Length);
        if (n == 0)
            return Stop(x, kDone);
        if (n < -1)
            return Stop(x, kFailed);
        if (n == -1) {
            const int32_t whole = HttpAnswerComplete(x.Buffer, x.Length);
            if (whole != 0)
                Stop(x, whole > 0 ? kDone : kFailed);
            return;
        }
        x.Length += static_cast<uint32_t>(n);
    }
}

constexpr uint32_t kDescriptionRoom = 32768;
constexpr uint32_t kAnswerRoom = 4096;

enum : uint8_t { kRest, kSearch, kDescribe, kQuery };

constexpr uint32_t kPathRoom = 192;
// The next answer to a search from a device whose description is on the
// device itself (an answer that points elsewhere is nobody's to follow):
// the device's address and where its description is; false when none waits.
bool TakeSsdpAnswer(platform::Socket udp, uint32_t* from, uint16_t* port, char (&path)[kPathRoom]) {
    char datagram[1024];
    uint16_t fromPort = 0;
    uint32_t address = 0;
    int32_t n = 0;
    while ((n = platform::UdpReceive(udp, datagram, sizeof datagram, from, &fromPort)) >= 0)
        if (ReadSsdpAnswer(datagram, static_cast<uint32_t>(n), &address, port, path, kPathRoom) &&
            address == *from)
            return true;
    return false;
}
constexpr uint8_t kDescribeEvery = 12; // polls: about a minute

// An SNMP agent's side of an exchange: where requests go from and to, and
// the answer awaited. A router is one (a UPnP router keeps its search's
// socket in it), and so is the walk of an agent's interfaces.
struct Agent {
    platform::Socket Udp;
    RouterItem Where;
    uint8_t Version;
    int32_t RequestId;
};

struct Router : Agent {
    bool Used;
    char Item[64];
    RouterReport Report;
    bool HasReading;
    uint64_t In, Out;
    uint16_t Generation; // moves when another device answers at the address
    bool DeviceKnown;
    uint32_t DeviceId;
    uint8_t Step;
    uint32_t PollMs;  // when this poll began
    uint32_t MovedMs; // when an answer last showed traffic
    bool Moved;
    uint32_t StepMs; // when its step began
    uint32_t NextMs;
    bool Due;       // asked on the next tick, whatever NextMs says
    bool BadAnswer; // an answer came that could not be read
    // UPnP
    bool Located;   // where its description is
    bool Described; // its description was read
    uint8_t Polls;  // since the description was last read
    uint16_t LocationPort;
    char LocationPath[kPathRoom];
    IgdDescription Igd;
    Exchange Http[2];
    // The figures of the answers being read (kept here, not on the stack,
    // where a 64-bit value would cost the poll an aligned frame).
    uint64_t Figures[2];
    SnmpValue Values[3];
    char Description[kDescriptionRoom]; // UPnP's, read into here
    char Answers[2][kAnswerRoom / 2];
    // SNMP
    bool Wide;     // asks for the 64-bit counters
    bool EverWide; // the agent answered version 2c once
};

Router g_Routers[kMaxRouters];
bool g_RowsChanged = false; // a router's row came, or is another now
uint32_t g_Now = 0;         // the time of this poll
StartsAs<uint32_t, UINT32_MAX> g_SettingVersion;
int32_t g_NextRequest = 0;

// Ends the router's exchanges, and closes its UDP socket when `udp`.
void Close(Router& r, bool udp) {
    Stop(r.Http[0], kIdle);
    Stop(r.Http[1], kIdle);
    if (udp) {
        platform::SocketClose(r.Udp);
        r.Udp = platform::kNoSocket;
    }
}

// Closes every router's sockets and forgets them all.
void DropRouters() {
    for (Router& r : g_Routers)
        Close(r, true);
    std::memset(g_Routers, 0, sizeof g_Routers);
}

void Rest(Router& r, RouterState state) {
    // An SNMP router's socket stays open for the next poll: making one is a
    // good part of what a poll costs.
    Close(r, !r.Where.Snmp);
    r.Report.State = state;
    r.Step = kRest;
    r.NextMs = r.PollMs + kRouterPollMs;
    if (state != RouterState::Answering)
        r.Located = r.Described = false; // searched for again: it may have moved
}

void Fail(Router& r) {
    Rest(r, r.BadAnswer ? RouterState::Malformed : RouterState::Silent);
}

// A reading, the counters in r.Figures: another device at the address is a
// new baseline.
void Take(Router& r, uint8_t bits, bool hasDevice, uint32_t device) {
    const uint64_t in = r.Figures[0];
    const uint64_t out = r.Figures[1];
    if ((hasDevice && r.DeviceKnown && device != r.DeviceId) ||
        (r.HasReading && bits != r.Report.CounterBits)) {
        ++r.Generation;
        g_RowsChanged = true;
    }
    if (hasDevice) {
        r.DeviceKnown = true;
        r.DeviceId = device;
    }
    if (r.HasReading && (in - r.In >= 100 || out - r.Out >= 100)) {
        r.Moved = true;
        r.MovedMs = g_Now;
    }
    r.In = in;
    r.Out = out;
    r.Report.CounterBits = bits;
    g_RowsChanged = g_RowsChanged || !r.HasReading;
    r.HasReading = true;
    Rest(r, RouterState::Answering);
}

// ---- UPnP ------------------------------------------------------------------------

void StartQuery(Router& r) {
    r.Step = kQuery;
    r.StepMs = g_Now;
    for (int i = 0; i < 2; ++i)
        Begin(r.Http[i], r.Answers[i], kAnswerRoom / 2, r.Where.Address, r.Igd.ControlPort,
              r.Igd.ControlPath, r.Igd.ServiceType, i == 0 ? kGetBytesReceived : kGetBytesSent);
}

void Bad(Router& r) {
    r.BadAnswer = true;
    Fail(r);
}

// Moves the first `count` exchanges on: true when all of them are done. One
// that failed ends the poll.
bool Done(Router& r, int count) {
    bool done = true;
    for (int i = 0; i < count; ++i) {
        Exchange& x = r.Http[i];
        Advance(x);
        if (x.State > kDone) {
            r.BadAnswer = x.State == kTooLarge;
            Fail(r);
            return false;
        }
        done = done && x.State == kDone;
    }
    return done;
}

// The body of exchange i's answer, with its length; null for an answer that
// is no success.
const char* Body(Router& r, int i, uint32_t* length) {
    const char* body = nullptr;
    return HttpBody(r.Http[i].Buffer, r.Http[i].Length, &body, length) ? body : nullptr;
}

void Describe(Router& r) {
    Begin(r.Http[0], r.Description, kDescriptionRoom, r.Where.Address, r.LocationPort,
          r.LocationPath, nullptr, nullptr);
    r.Step = kDescribe;
    r.StepMs = g_Now; // each step has the whole time-out
}

void PollUpnp(Router& r, uint32_t now) {
    if (r.Step == kRest) {
        r.StepMs = r.PollMs = now;
        r.BadAnswer = false;
        // The description is read again every kDescribeEvery polls and
        // after a poll that failed, as another device at the address would
        // make one fail; the search is made again only after a failure.
        if (r.Described && ++r.Polls < kDescribeEvery)
            return StartQuery(r);
        if (r.Located)
            return Describe(r);
        r.Udp = platform::UdpOpen();
        r.Step = kSearch;
    }
    if (r.Step == kSearch) {
        // Asked again on every tick of the search: a datagram may be lost.
        platform::UdpSend(r.Udp, kSsdpGroup, kSsdpPort, kSsdpSearch, kSsdpSearchLength);
        uint32_t from = 0;
        while (TakeSsdpAnswer(r.Udp, &from, &r.LocationPort, r.LocationPath)) {
            if (from != r.Where.Address)
                continue; // only the device the item names
            r.Located = true;
            platform::SocketClose(r.Udp);
            r.Udp = platform::kNoSocket;
            Describe(r);
            break;
        }
    }
    if (r.Step == kDescribe) {
        if (!Done(r, 1))
            return;
        uint32_t length = 0;
        const char* body = Body(r, 0, &length);
        if (body == nullptr ||
            !ReadIgdDescription(body, length, r.Where.Address, r.LocationPort, &r.Igd))
            return Bad(r);
        r.Described = true;
        r.Polls = 0;
        StartQuery(r);
    }
    if (r.Step == kQuery && Done(r, 2)) {
        uint64_t* figures = r.Figures;
        for (int i = 0; i < 2; ++i) {
            uint32_t length = 0;
            const char* body = Body(r, i, &length);
            if (body == nullptr ||
                !ReadSoapFigure(body, length, i == 0 ? kGetBytesReceived : kGetBytesSent,
                                &figures[i]))
                return Bad(r);
        }
        // The service's counters are 32 bits wide and wrap; a device that
        // gives more is read as they are, modulo 2^32.
        figures[0] &= 0xFFFFFFFFu;
        figures[1] &= 0xFFFFFFFFu;
        Take(r, 32, r.Igd.DeviceId != 0, r.Igd.DeviceId);
    }
}

// ---- SNMP ------------------------------------------------------------------------

// A request of a new id to the agent.
void SendSnmpRequest(Agent& a, const char* community, const SnmpOid* oids, uint32_t count,
                     bool next) {
    uint8_t packet[512];
    if (g_NextRequest <= 0)
        g_NextRequest = static_cast<int32_t>(platform::MillisecondsNow() & 0x3FFFFFFF) | 1;
    a.RequestId = g_NextRequest++;
    const uint32_t n =
        BuildSnmpGet(packet, sizeof packet, a.Version, community, a.RequestId, oids, count, next);
    if (n != 0)
        platform::UdpSend(a.Udp, a.Where.Address, a.Where.Port, packet + sizeof packet - n, n);
}

// The next datagram from the agent asked (any other is passed over): its
// length, -1 when none waits.
int32_t FromAgent(const Agent& a, uint8_t (&datagram)[1500]) {
    uint32_t from = 0;
    uint16_t port = 0;
    int32_t n = 0;
    while ((n = platform::UdpReceive(a.Udp, datagram, sizeof datagram, &from, &port)) >= 0 &&
           (from != a.Where.Address || port != a.Where.Port)) {
    }
    return n;
}

// A column of IF-MIB's ifTable (1.3.6.1.2.1.2.2.1.column) or, when
// `extended`, of its ifXTable (1.3.6.1.2.1.31.1.1.1.column).
void ColumnOid(SnmpOid& oid, bool extended, uint32_t column) {
    static const uint8_t kArcs[] = {1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 2, 2, 1};
    oid.Length = 0;
    for (uint32_t k = 0; k < sizeof kArcs; ++k)
        if (k < 6 || (k < 10) == extended)
            oid.Arcs[oid.Length++] = kArcs[k];
    oid.Arcs[oid.Length++] = column;
}

// ifPhysAddress (who the device is), then the interface's two counters:
// ifInOctets and ifOutOctets (ifTable's, as ifPhysAddress), or ifHCInOctets
// and ifHCOutOctets (ifXTable's); each of the interface r.Where.IfIndex.
void Objects(const Router& r, SnmpOid* oids) {
    static const uint8_t kColumns[2][3] = {{6, 10, 16}, {6, 6, 10}};
    for (int i = 0; i < 3; ++i) {
        ColumnOid(oids[i], r.Wide && i != 0, kColumns[r.Wide][i]);
        oids[i].Arcs[oids[i].Length++] = r.Where.IfIndex;
    }
}

void SendSnmp(Router& r) {
    SnmpOid oids[3];
    Objects(r, oids);
    SendSnmpRequest(r, g_SnmpCommunity, oids, 3, false);
}

void PollSnmp(Router& r, uint32_t now) {
    if (r.Step == kRest) {
        r.StepMs = r.PollMs = now;
        r.BadAnswer = false;
        if (r.Udp == platform::kNoSocket)
            r.Udp = platform::UdpOpen();
        r.Step = kQuery;
        SendSnmp(r);
        return;
    }
    uint8_t datagram[1500];
    int32_t n = 0;
    while ((n = FromAgent(r, datagram)) >= 0) {
        SnmpOid oids[3];
        Objects(r, oids);
        SnmpValue* values = r.Values;
        const SnmpAnswer answer =
            ReadSnmpResponse(datagram, static_cast<uint32_t>(n), r.RequestId, oids, 3, values);
        if (answer == SnmpAnswer::OtherRequest)
            continue; // a late answer to an earlier request
        if (answer == SnmpAnswer::Malformed) {
            r.BadAnswer = true;
            continue;
        }
        const bool missing = answer == SnmpAnswer::NoSuchName ||
                             values[1].Kind == SnmpKind::Missing ||
                             values[2].Kind == SnmpKind::Missing;
        if (answer == SnmpAnswer::Error || (missing && !r.Wide))
            return Rest(r, RouterState::NoCounters);
        if (r.Version == kSnmpVersion2c)
            r.EverWide = true;
        if (missing) {
            r.Wide = false; // an agent without the 64-bit counters: its 32-bit ones
            return SendSnmp(r);
        }
        const bool counters =
            (values[1].Kind == SnmpKind::Counter32 || values[1].Kind == SnmpKind::Counter64) &&
            (values[2].Kind == SnmpKind::Counter32 || values[2].Kind == SnmpKind::Counter64);
        if (!counters) {
            r.BadAnswer = true;
            continue;
        }
        const uint8_t bits =
            values[1].Kind == SnmpKind::Counter64 && values[2].Kind == SnmpKind::Counter64 ? 64
                                                                                           : 32;
        const uint64_t mask = bits == 64 ? ~uint64_t{0} : 0xFFFFFFFFu;
        r.Figures[0] = values[1].Number & mask;
        r.Figures[1] = values[2].Number & mask;
        return Take(r, bits, values[0].Kind == SnmpKind::Other,
                    static_cast<uint32_t>(values[0].Number));
    }
    if (now - r.StepMs >= kRouterTimeoutMs && !r.EverWide) {
        // No answer to version 2c: perhaps an agent that speaks only
        // version 1, which has only the 32-bit counters; and the other way.
        r.Version = r.Version == kSnmpVersion2c ? kSnmpVersion1 : kSnmpVersion2c;
        r.Wide = r.Version == kSnmpVersion2c;
    }
}

// ---- The walk of an agent's interface names ------------------------------------

// The fields the walk's steps use most come first, near its start.
struct Walk : Agent {
    bool Answered; // the agent answered this version
    bool Descr;    // walks ifDescr: the agent has no ifName
    uint32_t SentMs;
    char Item[64]; // the agent's, as an item of interface 1
    char Community[64];
    InterfaceWalk List;
};
Walk g_Walk;

// The next request asks past the last interface listed.
void SendWalk() {
    SnmpOid oid;
    ColumnOid(oid, !g_Walk.Descr, g_Walk.Descr ? 2 : 1); // ifName, or ifDescr
    if (g_Walk.List.Count != 0)
        oid.Arcs[oid.Length++] = g_Walk.List.Index[g_Walk.List.Count - 1];
    g_Walk.SentMs = platform::MillisecondsNow();
    SendSnmpRequest(g_Walk, g_Walk.Community, &oid, 1, true);
}

void EndWalk(RouterState state) {
    platform::SocketClose(g_Walk.Udp);
    g_Walk.Udp = platform::kNoSocket;
    g_Walk.List.State = state;
}

constexpr uint32_t kMaxFound = 8;
platform::Socket g_Search;
uint32_t g_SearchMs = 0;
uint32_t g_Found[kMaxFound];
uint32_t g_FoundCount = 0;
// Each found device's description is read in turn, for its name.
uint16_t g_FoundPort[kMaxFound + 1];
char g_FoundPath[kMaxFound + 1][kPathRoom];
char g_FoundNames[kMaxFound][kFoundNameRoom];
uint32_t g_Described = 0; // found devices whose description was asked and ended
char g_FoundDescription[kDescriptionRoom];
Exchange g_Describe;
uint32_t g_DescribeMs = 0;

void DescribeFound(uint32_t now) {
    Exchange& x = g_Describe;
    const uint32_t i = g_Described;
    if (x.State == kIdle) {
        if (i >= g_FoundCount)
            return;
        Begin(x, g_FoundDescription, kDescriptionRoom, g_Found[i], g_FoundPort[i], g_FoundPath[i],
              nullptr, nullptr);
        g_DescribeMs = now;
    }
    Advance(x);
    if (x.State < kDone && now - g_DescribeMs < kRouterTimeoutMs)
        return;
    const char* body = nullptr;
    uint32_t n = 0;
    if (x.State == kDone && HttpBody(x.Buffer, x.Length, &body, &n))
        ReadFriendlyName(body, n, g_FoundNames[i], kFoundNameRoom);
    Stop(x, kIdle);
    g_Described = i + 1;
}

// Takes the answers to the search, until its time is up.
void FollowSearch(uint32_t now) {
    // Each answer is read into the next slot, one past the last when they
    // are all taken, and kept there when it comes from a new device.
    uint32_t from = 0;
    uint32_t n = g_FoundCount;
    while (TakeSsdpAnswer(g_Search, &from, &g_FoundPort[n], g_FoundPath[n])) {
        bool known = n == kMaxFound;
        for (uint32_t i = 0; i < n; ++i)
            known = known || g_Found[i] == from;
        if (!known) {
            g_FoundNames[n][0] = '\0';
            g_Found[n++] = from;
        }
    }
    g_FoundCount = n;
    if (now - g_SearchMs >= kRouterTimeoutMs) {
        platform::SocketClose(g_Search);
        g_Search = platform::kNoSocket;
    }
}

// The chosen routers, made again whenever the setting changed: the counted
// rows all take a new baseline then anyway.
void Follow() {
    if (g_SettingVersion == g_ConnectionsSettingVersion)
        return;
    g_SettingVersion = g_ConnectionsSettingVersion;
    const ConnectionChoice& choice = CurrentConnectionChoice();
    uint32_t n = 0;
    DropRouters();
    for (uint32_t k = 0; k < choice.NameCount && n < kMaxRouters; ++k) {
        Router& r = g_Routers[n];
        if (std::strlen(choice.Names[k]) >= sizeof r.Item ||
            !ParseRouterItem(choice.Names[k], &r.Where))
            continue;
        ++n;
        r.Used = true;
        std::strcpy(r.Item, choice.Names[k]);
        r.Version = kSnmpVersion2c;
        r.Wide = true;
        r.Due = true; // asked at once
    }
}

} // namespace

bool ParseRouterItem(const char* item, RouterItem* router) {
    const bool snmp = std::strncmp(item, kSnmpScheme, 7) == 0;
    if (!snmp && std::strncmp(item, kUpnpScheme, 7) != 0)
        return false;
    const char* p = item + 7;
    const char* host = p;
    p += std::strcspn(p, ":/");
    router->Snmp = snmp;
    router->Port = 161;
    router->IfIndex = 0;
    if (!ParseIpv4(host, p, &router->Address))
        return false;
    if (!snmp)
        return *p == '\0';
    uint32_t v = 0;
    if (*p == ':') {
        ++p;
        if (!ReadNumber(&p, nullptr, 65535, &v) || v == 0)
            return false;
        router->Port = static_cast<uint16_t>(v);
    }
    return *p++ == '/' && ReadNumber(&p, nullptr, 0x7FFFFFFF, &router->IfIndex) &&
           router->IfIndex != 0 && *p == '\0';
}

void PollRouters() {
    Follow();
    bool any = false;
    for (const Router& r : g_Routers)
        any = any || r.Used;
    if (!any && g_Search == platform::kNoSocket && g_Described >= g_FoundCount)
        return; // no router chosen: the tick costs what it cost before
    const uint32_t now = platform::MillisecondsNow();
    g_Now = now;
    FollowSearch(now);
    DescribeFound(now);
    for (Router& r : g_Routers) {
        if (!r.Used)
            continue;
        if (r.Step == kRest && !r.Due && static_cast<int32_t>(now - r.NextMs) < 0)
            continue;
        r.Due = false;
        if (r.Where.Snmp)
            PollSnmp(r, now);
        else
            PollUpnp(r, now);
        if (r.Step != kRest && now - r.StepMs >= kRouterTimeoutMs)
            Fail(r);
    }
}

namespace {

void FillRow(uint32_t slot, platform::InterfaceRow* row) {
    const Router& r = g_Routers[slot];
    std::memset(row, 0, sizeof *row);
    // The generation is part of the index: another device at the address
    // is another row, and its first reading the new baseline.
    row->Index = 0x7F000000u | (slot << 16) | r.Generation;
    row->Type = kRouterRowType;
    row->InOctets = r.In;
    row->OutOctets = r.Out;
    row->CounterBits = r.Report.CounterBits;
    row->OperStatus = r.Report.State != RouterState::Answering ? 2 // down; disconnected
                      : row->CounterBits == 64                 ? platform::kOperStatusUp
                                                               : platform::kOperStatusOperational;
    std::strcpy(row->Name, r.Item);
    std::strcpy(row->Description, r.Item);
}

} // namespace

uint32_t AppendRouterRows(platform::InterfaceRow* rows, uint32_t room) {
    uint32_t n = 0;
    for (uint32_t slot = 0; slot < kMaxRouters && n < room; ++slot)
        if (g_Routers[slot].Used && g_Routers[slot].HasReading)
            FillRow(slot, &rows[n++]);
    return n;
}

bool ReadRouterRow(platform::InterfaceRow* row) {
    const uint32_t slot = (row->Index >> 16) & 0xFF;
    if (slot >= kMaxRouters || !g_Routers[slot].Used || !g_Routers[slot].HasReading)
        return false;
    const uint32_t index = row->Index;
    FillRow(slot, row);
    return row->Index == index;
}

bool TakeRouterRowsChanged() {
    const bool changed = g_RowsChanged;
    g_RowsChanged = false;
    return changed;
}

uint32_t ReportRouters(RouterReport* reports, uint32_t room) {
    Follow();
    uint32_t n = 0;
    for (const Router& r : g_Routers)
        if (r.Used && n < room)
            reports[n++] = r.Report;
    return n;
}

RouterReport ReportRouter(const char* item) {
    Follow();
    for (const Router& r : g_Routers)
        if (r.Used && std::strcmp(r.Item, item) == 0)
            return r.Report;
    return RouterReport{};
}

const char* RouterStateText(const RouterReport& report, bool snmp) {
    switch (report.State) {
    case RouterState::Answering:
        return snmp && report.CounterBits == 32 ? "роутер, 32 бита" : "роутер";
    case RouterState::Malformed:
        return "непонятный ответ";
    case RouterState::NoCounters:
        return "нет счётчиков";
    default:
        return "роутер не отвечает";
    }
}

bool RouterTrafficRecent() {
    // The time of this tick's poll: no clock is read for it.
    for (const Router& r : g_Routers)
        if (r.Used && r.Moved && g_Now - r.MovedMs < kRouterPollMs + kRouterTimeoutMs)
            return true;
    return false;
}

bool OnlySilentRouters() {
    Follow();
    const ConnectionChoice& choice = CurrentConnectionChoice();
    bool routers = false;
    for (const Router& r : g_Routers) {
        if (r.Used && r.Report.State == RouterState::Answering)
            return false;
        routers = routers || r.Used;
    }
    // Any other item counts a row of this PC's, which may be up.
    uint32_t items = 0;
    for (uint32_t k = 0; k < choice.NameCount; ++k) {
        RouterItem where{};
        items += ParseRouterItem(choice.Names[k], &where) ? 0 : 1;
    }
    return routers && items == 0 && !choice.Ppp && !choice.Mobile;
}

void SearchRouters() {
    if (g_Search == platform::kNoSocket)
        g_Search = platform::UdpOpen();
    Stop(g_Describe, kIdle);
    g_FoundCount = g_Described = 0;
    g_SearchMs = platform::MillisecondsNow();
    platform::UdpSend(g_Search, kSsdpGroup, kSsdpPort, kSsdpSearch, kSsdpSearchLength);
}

uint32_t FoundRouters(uint32_t* addresses, const char** names, uint32_t room) {
    uint32_t n = 0;
    for (; n < g_FoundCount && n < room; ++n) {
        addresses[n] = g_Found[n];
        names[n] = g_FoundNames[n];
    }
    return n;
}

uint32_t FoundRoutersDescribed() {
    return g_Described;
}

void UpnpItem(uint32_t address, char (&item)[32]) {
    char text[16];
    FormatIpv4(address, text);
    std::strcpy(item, kUpnpScheme);
    std::strcat(item, text);
}

bool SnmpItemOf(const char* typed, char (&item)[64]) {
    while (*typed == ' ')
        ++typed;
    const size_t n = std::strlen(typed);
    if (n + 8 > sizeof item)
        return false;
    std::strcpy(item, kSnmpScheme);
    std::strcpy(item + 7, std::strncmp(typed, kSnmpScheme, 7) == 0 ? typed + 7 : typed);
    RouterItem where{};
    return ParseRouterItem(item, &where);
}

void ForgetRouters() {
    platform::SocketClose(g_Search);
    g_Search = platform::kNoSocket;
    Stop(g_Describe, kIdle);
    g_FoundCount = g_Described = 0;
    g_RowsChanged = false;
    DropRouters();
    g_SettingVersion = UINT32_MAX;
    StopWalk();
}

bool WalkInterfaces(const char* typed, const char* community) {
    // "address[:port]" as an item of interface 1, to be read as items are.
    char text[64];
    char item[64];
    const size_t n = std::strcspn(typed, "/");
    Walk& w = Held(g_Walk);
    if (n + 3 > sizeof text || std::strlen(community) >= sizeof w.Community)
        return false;
    std::memcpy(text, typed, n);
    std::strcpy(text + n, "/1");
    if (!SnmpItemOf(text, item))
        return false;
    // The same agent with the same community: its walk goes on, or its list stands.
    if ((w.Udp != platform::kNoSocket || w.List.State == RouterState::Answering) &&
        std::strcmp(w.Item, item) == 0 && std::strcmp(w.Community, community) == 0)
        return true;
    StopWalk();
    ParseRouterItem(item, &w.Where);
    std::strcpy(w.Item, item);
    std::strcpy(w.Community, community);
    w.Version = kSnmpVersion2c;
    w.Udp = platform::UdpOpen();
    if (w.Udp == platform::kNoSocket)
        EndWalk(RouterState::Silent); // no socket: nothing can be asked
    SendWalk();
    return true;
}

void FollowWalk() {
    Walk& w = Held(g_Walk);
    InterfaceWalk& list = w.List;
    if (w.Udp == platform::kNoSocket)
        return;
    uint8_t datagram[1500];
    int32_t n = 0;
    // ifName (1.3.6.1.2.1.31.1.1.1.1), or ifDescr.
    SnmpOid column;
    ColumnOid(column, !w.Descr, w.Descr ? 2 : 1);
    while ((n = FromAgent(w, datagram)) >= 0) {
        uint32_t index = 0;
        const SnmpAnswer answer =
            ReadSnmpNext(datagram, static_cast<uint32_t>(n), w.RequestId, column, &index,
                         list.Names[list.Count], kWalkNameRoom);
        if (answer == SnmpAnswer::OtherRequest)
            continue;
        if (answer != SnmpAnswer::Ok && answer != SnmpAnswer::Past)
            return EndWalk(RouterState::Malformed);
        w.Answered = true;
        // The walk ends past the column, at an interface not past the last
        // one (an agent that does not advance), or when the list is full.
        if (answer == SnmpAnswer::Past ||
            (list.Count != 0 && index <= list.Index[list.Count - 1])) {
            if (list.Count != 0 || w.Descr)
                return EndWalk(RouterState::Answering);
            w.Descr = true; // no ifName: the descriptions, ifDescr (1.3.6.1.2.1.2.2.1.2)
        } else {
            list.Index[list.Count++] = index;
            if (list.Count == kMaxWalked)
                return EndWalk(RouterState::Answering);
        }
        return SendWalk();
    }
    if (platform::MillisecondsNow() - w.SentMs < kRouterTimeoutMs)
        return;
    if (!w.Answered && w.Version == kSnmpVersion2c) {
        w.Version = kSnmpVersion1; // an agent of version 1 only, perhaps
        return SendWalk();
    }
    // What was listed before the agent fell silent stands.
    EndWalk(list.Count != 0 ? RouterState::Answering : RouterState::Silent);
}

const InterfaceWalk& WalkedInterfaces() {
    return g_Walk.List;
}

void StopWalk() {
    EndWalk(RouterState::Waiting);
    std::memset(&g_Walk, 0, sizeof g_Walk);
}
