#pragma once
// What the program says to a router and reads back from it: SNMP's GetRequest
// and Response in BER (versions 1 and 2c), the SSDP search for an Internet
// Gateway Device with its device description, and the two SOAP questions of
// its WANCommonInterfaceConfig service. Nothing here touches the network;
// every reader takes untrusted bytes and says no to anything it cannot vouch
// for.

#include <cstddef>
#include <cstdint>

// ---- SNMP --------------------------------------------------------------------

constexpr uint32_t kSnmpMaxArcs = 16;
struct SnmpOid {
    uint32_t Length;
    uint32_t Arcs[kSnmpMaxArcs];
};

constexpr uint8_t kSnmpVersion1 = 0;
constexpr uint8_t kSnmpVersion2c = 1;

// A GetRequest (a GetNextRequest when `next`) for `count` objects at the
// end of out[0..room) (it is written backwards); its length, 0 when it does
// not fit or a community or object cannot be encoded.
uint32_t BuildSnmpGet(uint8_t* out, uint32_t room, uint8_t version, const char* community,
                      int32_t requestId, const SnmpOid* oids, uint32_t count, bool next = false);

enum class SnmpKind : uint8_t { Missing, Counter32, Counter64, Other };
struct SnmpValue {
    SnmpKind Kind; // Missing: noSuchObject, noSuchInstance or endOfMibView
    uint64_t Number;
};
enum class SnmpAnswer : uint8_t {
    Ok,
    Malformed,    // not BER, not a Response, or not the objects asked, in order
    OtherRequest, // another request id: an old or a stranger's answer
    NoSuchName,   // version 1's word for an object the agent does not have
    Error,        // any other error status
    Past,         // a GetNext's answer from beyond the column walked
};
// Reads a Response to the request `requestId` that asked for oids[0..count);
// fills values[0..count) when it is Ok.
SnmpAnswer ReadSnmpResponse(const uint8_t* data, uint32_t length, int32_t requestId,
                            const SnmpOid* oids, uint32_t count, SnmpValue* values);
// Reads a Response to the GetNextRequest `requestId` for one object under
// `column`: Ok with the instance's number (one arc past the column, 1 to
// 2^31 - 1) and its text, cut to room - 1 bytes at a character's start and
// empty when it is no OCTET STRING or holds a control character; Past for
// an object outside the column or the end of the agent's objects.
SnmpAnswer ReadSnmpNext(const uint8_t* data, uint32_t length, int32_t requestId,
                        const SnmpOid& column, uint32_t* index, char* text, uint32_t room);

// ---- Addresses and URLs --------------------------------------------------------

// "192.168.1.1" -> 0xC0A80101; false for anything else (the text ends at
// `end`, or at '\0' when end is null).
bool ParseIpv4(const char* text, const char* end, uint32_t* address);
// Writes "a.b.c.d" with its '\0'; returns its length.
uint32_t FormatIpv4(uint32_t address, char (&text)[16]);

// "http://a.b.c.d[:port]/path": the host must be an IPv4 address. The path
// (with its leading '/') is copied into path[0..room); false when the URL is
// not of this form or the path does not fit.
bool ParseHttpUrl(const char* begin, const char* end, uint32_t* address, uint16_t* port, char* path,
                  uint32_t room);

// ---- SSDP and HTTP -------------------------------------------------------------

extern const char kSsdpSearch[]; // the M-SEARCH for an Internet Gateway Device
extern const uint32_t kSsdpSearchLength;
constexpr uint32_t kSsdpGroup = 0xEFFFFFFAu; // 239.255.255.250
constexpr uint16_t kSsdpPort = 1900;

// The LOCATION of an SSDP answer ("HTTP/1.1 200 OK", an ST or NT naming an
// Internet Gateway Device) as a URL; false for any other datagram.
bool ReadSsdpAnswer(const char* data, uint32_t length, uint32_t* address, uint16_t* port,
                    char* path, uint32_t room);

// An HTTP/1.1 request into out[0..room): a GET (soapAction null) or a POST of
// the SOAP question `soapAction` of service `serviceType`. Its length, 0 when
// it does not fit.
uint32_t BuildHttpRequest(char* out, uint32_t room, uint32_t address, uint16_t port,
                          const char* path, const char* serviceType, const char* soapAction);

// How much of an HTTP answer has arrived: 1 the whole of it (the header and
// as many bytes as its Content-Length says), 0 not yet, -1 never will.
int32_t HttpAnswerComplete(const char* data, uint32_t length);
// The body of a whole answer with status 200 and no chunked transfer; false
// for any other.
bool HttpBody(const char* data, uint32_t length, const char** body, uint32_t* bodyLength);

// ---- XML -----------------------------------------------------------------------

// Whether the text is one element whose tags are balanced and properly
// nested, at most 32 deep (declarations, comments and CDATA passed over).
bool XmlWellFormed(const char* text, uint32_t length);
// The text of the first element `name` (any namespace prefix) inside
// [begin, end), trimmed of white space; false when there is none.
bool XmlElementText(const char* begin, const char* end, const char* name, const char** textBegin,
                    const char** textEnd);

// What a device description says about the traffic counters.
struct IgdDescription {
    char ServiceType[96]; // urn:schemas-upnp-org:service:WANCommonInterfaceConfig:N
    char ControlPath[192];
    uint16_t ControlPort;
    uint32_t DeviceId; // a hash of the root device's UDN
};
// Reads a description that came from `address`:`port`. False when it is not
// well-formed, names no WANCommonInterfaceConfig service, or has it
// controlled on another host.
bool ReadIgdDescription(const char* xml, uint32_t length, uint32_t address, uint16_t port,
                        IgdDescription* description);

// The root device's friendly name, as the description gives it (UTF-8),
// cut to room - 1 bytes at a character's start; false when the description
// is not well-formed, has no name, or the name holds a control character
// or markup.
bool ReadFriendlyName(const char* xml, uint32_t length, char* name, uint32_t room);

extern const char kGetBytesReceived[]; // "GetTotalBytesReceived"
extern const char kGetBytesSent[];     // "GetTotalBytesSent"
// The figure of a SOAP answer to `action` (NewTotalBytesReceived or
// NewTotalBytesSent): digits alone, at most 2^64 - 1. False when the body is
// not well-formed, has no such element, or the figure is empty, negative or
// not a number.
bool ReadSoapFigure(const char* xml, uint32_t length, const char* action, uint64_t* figure);

// The digits from *p on (before `end`, when it is not null) as a number of
// at most `max`; *p moves past them. False when there are none, or the
// number is larger.
bool ReadNumber(const char** p, const char* end, uint32_t max, uint32_t* value);

// Digits alone, the whole of [b, e), at most 2^64 - 1.
bool DecimalDigits(const char* b, const char* e, uint64_t* value);

// FNV-1a of a text.
uint32_t TextHash(const char* begin, const char* end);
