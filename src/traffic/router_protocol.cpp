#include "traffic/router_protocol.h"

#include "base/number_format.h"

#include <cstring>

namespace {

// ---- BER, written from the end of the buffer backwards ---------------------------

struct Back {
    uint8_t* Base;
    uint32_t Pos; // the first byte written so far
    bool Ok;
};

void Put(Back& w, uint8_t byte) {
    if (w.Pos == 0) {
        w.Ok = false;
        return;
    }
    w.Base[--w.Pos] = byte;
}

void PutBytes(Back& w, const void* data, uint32_t length) {
    if (length > w.Pos) {
        w.Ok = false;
        return;
    }
    w.Pos -= length;
    std::memcpy(w.Base + w.Pos, data, length);
}

// Closes what was written since `mark` as one element of type `tag`.
void Close(Back& w, uint32_t mark, uint8_t tag) {
    uint32_t n = mark - w.Pos;
    if (n < 128) {
        Put(w, static_cast<uint8_t>(n));
    } else {
        uint8_t bytes = 0;
        for (; n != 0; n >>= 8, ++bytes)
            Put(w, static_cast<uint8_t>(n));
        Put(w, static_cast<uint8_t>(0x80 | bytes));
    }
    Put(w, tag);
}

void PutInteger(Back& w, int32_t value) {
    const uint32_t mark = w.Pos;
    uint32_t v = static_cast<uint32_t>(value);
    // Shortest two's complement: stop once the rest is the sign of the byte put last.
    for (;;) {
        const uint8_t byte = static_cast<uint8_t>(v);
        Put(w, byte);
        v = static_cast<uint32_t>(static_cast<int32_t>(v) >> 8);
        if ((v == 0 && !(byte & 0x80)) || (v == 0xFFFFFFFFu && (byte & 0x80)))
            break;
    }
    Close(w, mark, 0x02);
}

void PutArc(Back& w, uint32_t arc) {
    Put(w, static_cast<uint8_t>(arc & 0x7F));
    for (arc >>= 7; arc != 0; arc >>= 7)
        Put(w, static_cast<uint8_t>(0x80 | (arc & 0x7F)));
}

void PutOid(Back& w, const SnmpOid& oid) {
    if (oid.Length < 2 || oid.Length > kSnmpMaxArcs || oid.Arcs[0] > 2 || oid.Arcs[1] >= 40) {
        w.Ok = false;
        return;
    }
    const uint32_t mark = w.Pos;
    for (uint32_t i = oid.Length; i-- > 2;)
        PutArc(w, oid.Arcs[i]);
    PutArc(w, oid.Arcs[0] * 40 + oid.Arcs[1]);
    Close(w, mark, 0x06);
}

// ---- BER, read forwards ----------------------------------------------------------

struct Span {
    const uint8_t* At;
    const uint8_t* End;
};

// The next element of [s.At, s.End): its tag and its contents; s moves past it.
bool Take(Span& s, uint8_t* tag, Span* contents) {
    if (s.End - s.At < 2)
        return false;
    *tag = *s.At++;
    uint32_t n = *s.At++;
    if (n & 0x80) {
        const uint32_t bytes = n & 0x7F;
        if (bytes == 0 || bytes > 3 || static_cast<uint32_t>(s.End - s.At) < bytes)
            return false;
        n = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            n = (n << 8) | *s.At++;
    }
    if (static_cast<uint32_t>(s.End - s.At) < n)
        return false;
    *contents = Span{s.At, s.At + n};
    s.At += n;
    return true;
}

bool TakeTagged(Span& s, uint8_t want, Span* contents) {
    uint8_t tag = 0;
    return Take(s, &tag, contents) && tag == want;
}

// An unsigned number of at most 64 bits (and a sign byte).
bool Number(const Span& c, uint64_t* value) {
    const uint32_t n = static_cast<uint32_t>(c.End - c.At);
    if (n == 0 || n > 9 || (n == 9 && c.At[0] != 0))
        return false;
    uint64_t v = 0;
    for (const uint8_t* p = c.At; p < c.End; ++p)
        v = (v << 8) | *p;
    *value = v;
    return true;
}

// An INTEGER of at most 32 bits: the header's, which the program's own
// request ids fit.
bool TakeInteger(Span& s, int32_t* value) {
    Span c{};
    if (!TakeTagged(s, 0x02, &c) || c.At == c.End || c.End - c.At > 4)
        return false;
    uint32_t v = *c.At & 0x80 ? ~0u : 0;
    for (const uint8_t* p = c.At; p < c.End; ++p)
        v = (v << 8) | *p;
    *value = static_cast<int32_t>(v);
    return true;
}

// Whether the encoded name c begins with `oid`; rest is where it goes on.
bool BeginsWithOid(const Span& c, const SnmpOid& oid, const uint8_t** rest) {
    uint8_t encoded[kSnmpMaxArcs * 5 + 8];
    Back w{encoded, sizeof encoded, true};
    PutOid(w, oid);
    // The encoded form is the tag, a one-byte length and the arcs.
    const uint32_t n = sizeof encoded - w.Pos - 2;
    *rest = c.At + n;
    return w.Ok && static_cast<uint32_t>(c.End - c.At) >= n &&
           std::memcmp(encoded + w.Pos + 2, c.At, n) == 0;
}

bool SameOid(const Span& c, const SnmpOid& oid) {
    const uint8_t* rest = nullptr;
    return BeginsWithOid(c, oid, &rest) && rest == c.End;
}

// ---- Text ------------------------------------------------------------------------

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// [b, e) without the white space at its ends, into [*tb, *te).
void Trimmed(const char* b, const char* e, const char** tb, const char** te) {
    while (b < e && IsBlank(*b))
        ++b;
    while (e > b && IsBlank(e[-1]))
        --e;
    *tb = b;
    *te = e;
}

// Whether [p, end) begins with `word`, letters in either case.
bool StartsWith(const char* p, const char* end, const char* word) {
    for (; *word != '\0'; ++p, ++word)
        if (p == end || Lower(*p) != Lower(*word))
            return false;
    return true;
}

const char* Find(const char* p, const char* end, const char* word) {
    for (; p < end; ++p)
        if (StartsWith(p, end, word))
            return p;
    return nullptr;
}

// The value of header `name` of an HTTP-like message, trimmed; false when
// the header section has no such line.
bool HeaderValue(const char* data, const char* end, const char* name, const char** vBegin,
                 const char** vEnd) {
    const size_t n = std::strlen(name);
    for (const char* line = data; line < end;) {
        const char* eol = line;
        while (eol < end && *eol != '\n')
            ++eol;
        if (eol - line <= 1)
            return false; // the blank line: the headers end
        if (StartsWith(line, eol, name) && line[n] == ':') {
            Trimmed(line + n + 1, eol, vBegin, vEnd);
            return true;
        }
        line = eol + 1;
    }
    return false;
}

// Copies [b, e) into out[0..room), cut to room - 1 bytes at a character's
// start, when none of its bytes is a control character or in `refused`;
// false otherwise.
bool CopyShownText(const char* b, const char* e, char* out, uint32_t room, const char* refused) {
    for (const char* c = b; c < e; ++c)
        if (static_cast<unsigned char>(*c) < ' ' || *c == 0x7F ||
            std::strchr(refused, *c) != nullptr)
            return false;
    uint32_t n = static_cast<uint32_t>(e - b);
    if (n >= room) {
        n = room - 1;
        while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80)
            --n; // not inside a character
    }
    std::memcpy(out, b, n);
    out[n] = '\0';
    return true;
}

// Copies [b, e) with its '\0' into out[0..room), for a line of a request:
// false when it does not fit or holds a blank or a control character, which
// could end the line early.
bool CopyRequestText(const char* b, const char* e, char* out, uint32_t room) {
    if (static_cast<uint32_t>(e - b) >= room)
        return false;
    for (const char* c = b; c < e; ++c)
        if (static_cast<unsigned char>(*c) <= ' ')
            return false;
    std::memcpy(out, b, static_cast<size_t>(e - b));
    out[e - b] = '\0';
    return true;
}

// Whether an HTTP answer begins "HTTP/1.x 200".
bool StatusOk(const char* data, const char* end) {
    return StartsWith(data, end, "HTTP/1.") && end - data >= 12 &&
           StartsWith(data + 8, end, " 200");
}

} // namespace

bool DecimalDigits(const char* b, const char* e, uint64_t* value) {
    if (b == e)
        return false;
    uint64_t v = 0;
    for (; b < e; ++b) {
        if (*b < '0' || *b > '9')
            return false;
        // Past 2^64 - 1 (18446744073709551615) is no figure; compared
        // without a 64-bit division, which the exe does not link.
        const uint64_t digit = static_cast<uint64_t>(*b - '0');
        constexpr uint64_t kTenth = 1844674407370955161u;
        if (v > kTenth || (v == kTenth && digit > 5))
            return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

namespace {

char* Append(char* p, const char* end, const char* text) {
    while (p != nullptr && *text != '\0') {
        if (p == end)
            return nullptr;
        *p++ = *text++;
    }
    return p;
}

const char kWanCommonService[] = "urn:schemas-upnp-org:service:WANCommonInterfaceConfig:";

} // namespace

uint32_t BuildSnmpGet(uint8_t* out, uint32_t room, uint8_t version, const char* community,
                      int32_t requestId, const SnmpOid* oids, uint32_t count, bool next) {
    Back w{out, room, true};
    const uint32_t message = w.Pos;
    const uint32_t pdu = w.Pos;
    const uint32_t bindings = w.Pos;
    for (uint32_t i = count; i-- > 0;) {
        const uint32_t binding = w.Pos;
        Put(w, 0); // NULL
        Put(w, 0x05);
        PutOid(w, oids[i]);
        Close(w, binding, 0x30);
    }
    Close(w, bindings, 0x30);
    PutInteger(w, 0); // error index
    PutInteger(w, 0); // error status
    PutInteger(w, requestId);
    Close(w, pdu, next ? 0xA1 : 0xA0);
    const uint32_t name = w.Pos;
    PutBytes(w, community, static_cast<uint32_t>(std::strlen(community)));
    Close(w, name, 0x04);
    PutInteger(w, version);
    Close(w, message, 0x30);
    return w.Ok ? room - w.Pos : 0;
}

namespace {

// The message and PDU around a Response's bindings.
SnmpAnswer ReadHeader(const uint8_t* data, uint32_t length, int32_t requestId, Span* bindings) {
    Span all{data, data + length};
    Span message{};
    Span community{};
    Span pdu{};
    int32_t version = 0;
    int32_t id = 0;
    int32_t status = 0;
    int32_t index = 0;
    if (!TakeTagged(all, 0x30, &message) || !TakeInteger(message, &version) ||
        !TakeTagged(message, 0x04, &community) || !TakeTagged(message, 0xA2, &pdu) ||
        !TakeInteger(pdu, &id) || !TakeInteger(pdu, &status) || !TakeInteger(pdu, &index) ||
        !TakeTagged(pdu, 0x30, bindings))
        return SnmpAnswer::Malformed;
    if (id != requestId)
        return SnmpAnswer::OtherRequest;
    if (status == 2 && version == kSnmpVersion1)
        return SnmpAnswer::NoSuchName;
    return status != 0 ? SnmpAnswer::Error : SnmpAnswer::Ok;
}

// One binding: its name and its value with the value's tag.
bool TakeBinding(Span& bindings, Span* name, uint8_t* tag, Span* value) {
    Span binding{};
    return TakeTagged(bindings, 0x30, &binding) && TakeTagged(binding, 0x06, name) &&
           Take(binding, tag, value) && binding.At == binding.End;
}

SnmpKind KindOf(uint8_t tag) {
    return tag == 0x41            ? SnmpKind::Counter32
           : tag == 0x46          ? SnmpKind::Counter64
           : (tag & 0xFC) == 0x80 ? SnmpKind::Missing // noSuchObject, noSuchInstance,
                                                      // endOfMibView
                                  : SnmpKind::Other;
}

} // namespace

SnmpAnswer ReadSnmpResponse(const uint8_t* data, uint32_t length, int32_t requestId,
                            const SnmpOid* oids, uint32_t count, SnmpValue* values) {
    Span bindings{};
    const SnmpAnswer answer = ReadHeader(data, length, requestId, &bindings);
    if (answer != SnmpAnswer::Ok)
        return answer;
    for (uint32_t i = 0; i < count; ++i) {
        Span name{};
        Span value{};
        uint8_t tag = 0;
        if (!TakeBinding(bindings, &name, &tag, &value) || !SameOid(name, oids[i]))
            return SnmpAnswer::Malformed;
        SnmpValue& v = values[i];
        v.Kind = KindOf(tag);
        // Counters are unsigned: a first byte with its top bit set is read
        // as part of the figure, as agents that leave out the sign byte mean
        // it. Anything else stands as its hash (an interface's address).
        if (v.Kind == SnmpKind::Counter32 || v.Kind == SnmpKind::Counter64) {
            if (!Number(value, &v.Number) ||
                (v.Kind == SnmpKind::Counter32 && (v.Number >> 32) != 0))
                return SnmpAnswer::Malformed;
        } else {
            v.Number = TextHash(reinterpret_cast<const char*>(value.At),
                                reinterpret_cast<const char*>(value.End));
        }
    }
    return bindings.At == bindings.End ? SnmpAnswer::Ok : SnmpAnswer::Malformed;
}

SnmpAnswer ReadSnmpNext(const uint8_t* data, uint32_t length, int32_t requestId,
                        const SnmpOid& column, uint32_t* index, char* text, uint32_t room) {
    Span bindings{};
    Span name{};
    Span value{};
    uint8_t tag = 0;
    SnmpAnswer answer = ReadHeader(data, length, requestId, &bindings);
    if (answer == SnmpAnswer::NoSuchName)
        return SnmpAnswer::Past; // version 1's end of the agent's objects
    if (answer != SnmpAnswer::Ok)
        return answer;
    if (!TakeBinding(bindings, &name, &tag, &value) || bindings.At != bindings.End)
        return SnmpAnswer::Malformed;
    // The column, then one arc: the instance.
    const uint8_t* p = nullptr;
    uint32_t arc = 0;
    if (!BeginsWithOid(name, column, &p) || KindOf(tag) == SnmpKind::Missing)
        return SnmpAnswer::Past;
    for (; p < name.End && arc < (1u << 24); ++p) {
        arc = (arc << 7) | (*p & 0x7Fu);
        if (!(*p & 0x80))
            break;
    }
    if (p + 1 != name.End || arc == 0 || arc > 0x7FFFFFFF)
        return SnmpAnswer::Past;
    *index = arc;
    text[0] = '\0';
    if (tag == 0x04)
        CopyShownText(reinterpret_cast<const char*>(value.At),
                      reinterpret_cast<const char*>(value.End), text, room, "");
    return SnmpAnswer::Ok;
}

bool ReadNumber(const char** p, const char* end, uint32_t max, uint32_t* value) {
    uint32_t v = 0;
    const char* b = *p;
    for (; (end == nullptr || *p < end) && **p >= '0' && **p <= '9'; ++*p) {
        const auto digit = static_cast<uint32_t>(**p - '0');
        if (v > (max - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    *value = v;
    return *p != b;
}

bool ParseIpv4(const char* text, const char* end, uint32_t* address) {
    if (end == nullptr)
        end = text + std::strlen(text);
    uint32_t value = 0;
    for (int part = 0; part < 4; ++part) {
        if (part != 0) {
            if (text == end || *text != '.')
                return false;
            ++text;
        }
        uint32_t n = 0;
        if (!ReadNumber(&text, end, 255, &n))
            return false;
        value = (value << 8) | n;
    }
    *address = value;
    return text == end;
}

uint32_t FormatIpv4(uint32_t address, char (&text)[16]) {
    char* p = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        p = Append(p, text + 15, FormatDecimal((address >> shift) & 0xFF).Text);
        if (shift != 0)
            *p++ = '.';
    }
    *p = '\0';
    return static_cast<uint32_t>(p - text);
}

bool ParseHttpUrl(const char* begin, const char* end, uint32_t* address, uint16_t* port, char* path,
                  uint32_t room) {
    if (!StartsWith(begin, end, "http://"))
        return false;
    const char* host = begin + 7;
    const char* p = host;
    while (p < end && *p != ':' && *p != '/')
        ++p;
    if (!ParseIpv4(host, p, address))
        return false;
    uint32_t n = 80;
    if (p < end && *p == ':' && (++p, !ReadNumber(&p, end, 65535, &n) || n == 0))
        return false;
    *port = static_cast<uint16_t>(n);
    if (p == end) {
        p = "/";
        end = p + 1;
    }
    return *p == '/' && CopyRequestText(p, end, path, room);
}

const char kSsdpSearch[] = "M-SEARCH * HTTP/1.1\r\n"
                           "HOST: 239.255.255.250:1900\r\n"
                           "MAN: \"ssdp:discover\"\r\n"
                           "MX: 2\r\n"
                           "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n";
const uint32_t kSsdpSearchLength = sizeof kSsdpSearch - 1;

bool ReadSsdpAnswer(const char* data, uint32_t length, uint32_t* address, uint16_t* port,
                    char* path, uint32_t room) {
    const char* end = data + length;
    const char* b = nullptr;
    const char* e = nullptr;
    if (!StatusOk(data, end))
        return false;
    if (!(HeaderValue(data, end, "ST", &b, &e) || HeaderValue(data, end, "NT", &b, &e)) ||
        Find(b, e, "InternetGatewayDevice") == nullptr)
        return false;
    return HeaderValue(data, end, "LOCATION", &b, &e) &&
           ParseHttpUrl(b, e, address, port, path, room);
}

namespace {

// `pattern` into [p, end) with each byte 1 to 9 in it standing for args[byte
// - 1]; null when it does not fit.
char* Compose(char* p, char* end, const char* pattern, const char* const* args) {
    for (; p != nullptr && *pattern != '\0'; ++pattern) {
        const char c = *pattern;
        if (c < 10) {
            p = Append(p, end, args[c - 1]);
        } else {
            if (p == end)
                return nullptr;
            *p++ = c;
        }
    }
    return p;
}

} // namespace

uint32_t BuildHttpRequest(char* out, uint32_t room, uint32_t address, uint16_t port,
                          const char* path, const char* serviceType, const char* soapAction) {
    char host[16];
    FormatIpv4(address, host);
    char body[512];
    char head[256];
    const NumberText portText = FormatDecimal(port);
    const char* args[9] = {soapAction, serviceType, path,  host, portText.Text,
                           nullptr,    body,        "GET", head};
    body[0] = head[0] = '\0';
    if (soapAction != nullptr) {
        char* b = Compose(body, body + sizeof body - 1,
                          "<?xml version=\"1.0\"?><s:Envelope "
                          "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                          "<s:Body><u:\1 xmlns:u=\"\2\"></u:\1></s:Body></s:Envelope>",
                          args);
        if (b == nullptr)
            return 0;
        *b = '\0';
        const NumberText length = FormatDecimal(b - body);
        args[5] = length.Text;
        args[7] = "POST";
        char* h = Compose(head, head + sizeof head - 1,
                          "Content-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: "
                          "\"\2#\1\"\r\nContent-Length: \6\r\n",
                          args);
        if (h == nullptr)
            return 0;
        *h = '\0';
    }
    char* p = Compose(out, out + room - 1,
                      "\x08 \3 HTTP/1.1\r\nHost: \4:\5\r\nConnection: close\r\n\t\r\n\a", args);
    if (p == nullptr)
        return 0;
    *p = '\0';
    return static_cast<uint32_t>(p - out);
}

namespace {

// Where an answer's body begins and how long its Content-Length says it is
// (UINT32_MAX when it says nothing: to the end of the connection): 1, or 0
// while the head has not all come, -1 for a length that is no figure (or
// one of 4 GB, which no answer read here comes near).
int32_t HttpFrame(const char* data, uint32_t length, const char** body, uint32_t* bodyLength) {
    const char* head = Find(data, data + length, "\r\n\r\n");
    const char* b = nullptr;
    const char* e = nullptr;
    if (head == nullptr)
        return 0;
    *body = head + 4;
    *bodyLength = UINT32_MAX;
    if (!HeaderValue(data, head + 2, "Content-Length", &b, &e))
        return 1;
    return ReadNumber(&b, e, UINT32_MAX - 1, bodyLength) && b == e ? 1 : -1;
}

} // namespace

int32_t HttpAnswerComplete(const char* data, uint32_t length) {
    const char* body = nullptr;
    uint32_t n = 0;
    const int32_t framed = HttpFrame(data, length, &body, &n);
    return framed <= 0 ? framed : static_cast<uint32_t>(data + length - body) >= n ? 1 : 0;
}

bool HttpBody(const char* data, uint32_t length, const char** body, uint32_t* bodyLength) {
    const char* end = data + length;
    const char* b = nullptr;
    const char* e = nullptr;
    uint32_t n = 0;
    if (HttpFrame(data, length, body, &n) <= 0 || !StatusOk(data, end) ||
        (HeaderValue(data, *body - 2, "Transfer-Encoding", &b, &e) &&
         !StartsWith(b, e, "identity")))
        return false;
    const auto have = static_cast<uint32_t>(end - *body);
    if (n == UINT32_MAX)
        n = have;
    *bodyLength = n;
    return n <= have;
}

bool XmlWellFormed(const char* text, uint32_t length) {
    constexpr int kDepth = 32;
    uint32_t open[kDepth];
    int depth = 0;
    bool rooted = false;
    const char* end = text + length;
    const char* p = text;
    if (StartsWith(p, end, "\xEF\xBB\xBF"))
        p += 3; // a UTF-8 byte order mark
    for (; p < end; ++p) {
        if (*p != '<') {
            if (depth == 0 && !IsBlank(*p))
                return false; // text outside the one element
            continue;
        }
        if (p + 1 == end)
            return false;
        if (p[1] == '!' || p[1] == '?') {
            // A comment, CDATA (only inside the element), a declaration or
            // a processing instruction, passed over whole.
            const char* close = StartsWith(p, end, "<!--") ? Find(p + 4, end, "-->")
                                : StartsWith(p, end, "<![")
                                    ? (depth == 0 ? nullptr : Find(p + 3, end, "]]>"))
                                    : Find(p + 2, end, ">");
            if (close == nullptr)
                return false;
            for (p = close; *p != '>'; ++p) {
            }
            continue;
        }
        const bool closing = p[1] == '/';
        const char* name = p + (closing ? 2 : 1);
        const char* n = name;
        while (n < end && !IsBlank(*n) && *n != '>' && *n != '/')
            ++n;
        const char* gt = n;
        char quote = 0;
        for (; gt < end && (quote != 0 || *gt != '>'); ++gt)
            if (*gt == '"' || *gt == '\'')
                quote = quote == 0 ? *gt : (quote == *gt ? 0 : quote);
        if (n == name || gt == end)
            return false;
        const uint32_t hash = TextHash(name, n);
        if (closing) {
            if (depth == 0 || open[depth - 1] != hash)
                return false;
            --depth;
        } else {
            if (depth == 0 && rooted)
                return false; // a second element at the top
            rooted = true;
            if (gt[-1] != '/') {
                if (depth == kDepth)
                    return false;
                open[depth++] = hash;
            }
        }
        p = gt;
    }
    return depth == 0 && rooted;
}

bool XmlElementText(const char* begin, const char* end, const char* name, const char** textBegin,
                    const char** textEnd) {
    const size_t n = std::strlen(name);
    for (const char* p = begin; p < end; ++p) {
        if (*p != '<' || p + 1 == end || p[1] == '/')
            continue;
        // <name>, <name attr...> or <prefix:name ...>
        const char* tag = p + 1;
        const char* colon = tag;
        while (colon < end && *colon != ':' && *colon != '>' && !IsBlank(*colon))
            ++colon;
        const char* local = colon < end && *colon == ':' ? colon + 1 : tag;
        if (static_cast<size_t>(end - local) <= n || std::memcmp(local, name, n) != 0 ||
            (local[n] != '>' && !IsBlank(local[n])))
            continue;
        const char* gt = local + n;
        while (gt < end && *gt != '>')
            ++gt;
        if (gt == end || gt[-1] == '/')
            return false;
        const char* b = gt + 1;
        const char* e = b;
        while (e < end && *e != '<')
            ++e;
        if (e == end || e + 1 == end || e[1] != '/')
            return false; // an element, not text, inside
        Trimmed(b, e, textBegin, textEnd);
        return true;
    }
    return false;
}

bool ReadIgdDescription(const char* xml, uint32_t length, uint32_t address, uint16_t port,
                        IgdDescription* d) {
    const char* end = xml + length;
    if (!XmlWellFormed(xml, length))
        return false;
    const char* b = nullptr;
    const char* e = nullptr;
    d->DeviceId = XmlElementText(xml, end, "UDN", &b, &e) ? TextHash(b, e) : 0;
    // Each service's block: the counters' service, and where it is asked.
    for (const char* s = Find(xml, end, "<service>"); s != nullptr;
         s = Find(s + 9, end, "<service>")) {
        const char* block = Find(s, end, "</service>");
        if (block == nullptr)
            return false;
        // Both go into the request's lines.
        if (!XmlElementText(s, block, "serviceType", &b, &e) ||
            !StartsWith(b, e, kWanCommonService) ||
            !CopyRequestText(b, e, d->ServiceType, sizeof d->ServiceType))
            continue;
        if (!XmlElementText(s, block, "controlURL", &b, &e))
            return false;
        d->ControlPort = port;
        if (b < e && *b == '/')
            return CopyRequestText(b, e, d->ControlPath, sizeof d->ControlPath);
        uint32_t host = 0;
        // A full URL must name the device that answered: the program asks
        // no other host because a datagram said so.
        return ParseHttpUrl(b, e, &host, &d->ControlPort, d->ControlPath, sizeof d->ControlPath) &&
               host == address;
    }
    return false;
}

bool ReadFriendlyName(const char* xml, uint32_t length, char* name, uint32_t room) {
    const char* b = nullptr;
    const char* e = nullptr;
    return XmlWellFormed(xml, length) &&
           XmlElementText(xml, xml + length, "friendlyName", &b, &e) && b != e &&
           CopyShownText(b, e, name, room, "&>");
}

const char kGetBytesReceived[] = "GetTotalBytesReceived";
const char kGetBytesSent[] = "GetTotalBytesSent";

bool ReadSoapFigure(const char* xml, uint32_t length, const char* action, uint64_t* figure) {
    if (!XmlWellFormed(xml, length))
        return false;
    char name[32] = "New"; // NewTotalBytesReceived, NewTotalBytesSent
    std::strcpy(name + 3, action + 3);
    const char* b = nullptr;
    const char* e = nullptr;
    return XmlElementText(xml, xml + length, name, &b, &e) && DecimalDigits(b, e, figure);
}

uint32_t TextHash(const char* begin, const char* end) {
    uint32_t hash = 2166136261u;
    for (; begin < end; ++begin)
        hash = (hash ^ static_cast<uint8_t>(*begin)) * 16777619u;
    return hash;
}
