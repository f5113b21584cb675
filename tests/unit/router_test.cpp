// A router counted as a connection: what the program says to it and reads
// back (SNMP in BER, SSDP, the device description, SOAP), and the tick
// counting its counters, played by fake routers on the fake network.

#include "app/connections_view.h"
#include "store/added_settings.h"
#include "store/app_state_store.h"
#include "traffic/connection_choice.h"
#include "traffic/router_poll.h"
#include "traffic/router_protocol.h"
#include "traffic/tray_icon.h"

#include "fakes/fake_network.h"
#include "tick_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- BER, written the long way for the fake agent ------------------------------

std::string Tlv(uint8_t tag, const std::string& contents) {
    // Builds one BER item: tag, length, contents. A length below 128 is one byte; from there to
    // 255 it is 81 and one byte, and up to 65535 it is 82 and two bytes, high one first. 150
    // becomes 81 96 and 300 becomes 82 01 2C. Contents have to stay within that last form.
    std::string out(1, static_cast<char>(tag));
    const size_t n = contents.size();
    if (n < 128) {
        out += static_cast<char>(n);
    } else if (n < 256) {
        out += static_cast<char>(0x81);
        out += static_cast<char>(n);
    } else {
        out += static_cast<char>(0x82);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    }
    return out + contents;
}

std::string Unsigned(uint8_t tag, uint64_t v) {
    std::string bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<char>(v & 0xFF));
        v >>= 8;
    } while (v != 0);
    // BER integers are signed, so a value whose top bit is set needs a zero byte in front: 0x80
    // goes out as 00 80, and a 64-bit counter can take nine bytes.
    if (static_cast<uint8_t>(bytes[0]) & 0x80)
        bytes.insert(bytes.begin(), '\0');
    return Tlv(tag, bytes);
}

std::string Signed(int64_t v) {
    std::string bytes;
    // Bytes are taken until the rest is pure sign and agrees with the top bit of the last byte.
    // 127 is done after 7F, while 128 needs a second round, giving 00 80, since 80 alone would
    // read as -128; -1 is the one byte FF.
    for (;;) {
        const uint8_t b = static_cast<uint8_t>(v & 0xFF);
        bytes.insert(bytes.begin(), static_cast<char>(b));
        v >>= 8;
        if ((v == 0 && !(b & 0x80)) || (v == -1 && (b & 0x80)))
            break;
    }
    return Tlv(0x02, bytes);
}

std::string Oid(const SnmpOid& oid) {
    // The first two arcs share a byte, 40 times the first plus the second, so 1.3 is 2B. An arc
    // after them is split into groups of seven bits, with the high bit set on all groups but the
    // last: 300 becomes 82 2C. The last group is put in first and the higher ones ahead of it.
    std::string body(1, static_cast<char>(oid.Arcs[0] * 40 + oid.Arcs[1]));
    for (uint32_t i = 2; i < oid.Length; ++i) {
        std::string arc;
        uint32_t a = oid.Arcs[i];
        arc.insert(arc.begin(), static_cast<char>(a & 0x7F));
        for (a >>= 7; a != 0; a >>= 7)
            arc.insert(arc.begin(), static_cast<char>(0x80 | (a & 0x7F)));
        body += arc;
    }
    return Tlv(0x06, body);
}

struct Binding {
    SnmpOid Name;
    std::string Value; // encoded
};

std::string Message(uint8_t pduTag, int64_t version, const std::string& community, int64_t id,
                    int64_t status, const std::vector<Binding>& bindings) {
    // Requests and responses have the same layout, so this builds both: version and community,
    // then the PDU with its id, status, an error index of 0 and the list of bindings. The version
    // is the number on the wire, 0 for version 1 and 1 for version 2c. Binding values already
    // carry their own tag and length.
    std::string list;
    for (const Binding& b : bindings)
        list += Tlv(0x30, Oid(b.Name) + b.Value);
    return Tlv(0x30, Signed(version) + Tlv(0x04, community) +
                         Tlv(pduTag, Signed(id) + Signed(status) + Signed(0) + Tlv(0x30, list)));
}

SnmpOid WithIndex(std::initializer_list<uint32_t> arcs, uint32_t index) {
    SnmpOid oid{};
    for (uint32_t a : arcs)
        oid.Arcs[oid.Length++] = a;
    oid.Arcs[oid.Length++] = index;
    return oid;
}

// The objects of interface 3, the one chosen in the counting tests: its physical address, by which
// one device is told from another, then its 64-bit counters and its 32-bit ones, in and out.
const SnmpOid kPhys = WithIndex({1, 3, 6, 1, 2, 1, 2, 2, 1, 6}, 3);
const SnmpOid kHcIn = WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 6}, 3);
const SnmpOid kHcOut = WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 10}, 3);
const SnmpOid kIn32 = WithIndex({1, 3, 6, 1, 2, 1, 2, 2, 1, 10}, 3);
const SnmpOid kOut32 = WithIndex({1, 3, 6, 1, 2, 1, 2, 2, 1, 16}, 3);

TEST(RouterProtocol, AGetRequestIsTheBerThatAnAgentReads) {
    const SnmpOid oids[3] = {kPhys, kHcIn, kHcOut};
    for (uint8_t version : {kSnmpVersion1, kSnmpVersion2c}) {
        // The ids sit where the encoded integer grows: 127 fits one byte, 128 takes two, 65535
        // three with its leading zero, and 0x3FFFFFFF four. The community of 150 characters pushes
        // lengths past 127, into the form with 81 in front.
        for (int32_t id : {1, 127, 128, 65535, 0x3FFFFFFF}) {
            for (const std::string& community : {std::string("public"), std::string(150, 'c')}) {
                uint8_t out[512];
                const uint32_t n =
                    BuildSnmpGet(out, sizeof out, version, community.c_str(), id, oids, 3);
                const std::string null = Tlv(0x05, "");
                const std::string want = Message(0xA0, version, community, id, 0,
                                                 {{kPhys, null}, {kHcIn, null}, {kHcOut, null}});
                // The request lies at the end of the buffer, not at its start, so its first byte
                // is at out + 512 - n.
                EXPECT_EQ(std::string(reinterpret_cast<char*>(out + sizeof out - n), n), want)
                    << int(version) << " " << id << " " << community.size();
                // Too little room is no request at all.
                EXPECT_EQ(BuildSnmpGet(out, n - 1, version, community.c_str(), id, oids, 3), 0u);
            }
        }
    }
}

TEST(RouterProtocol, AResponseIsReadOnlyWhenItAnswersWhatWasAsked) {
    const SnmpOid oids[3] = {kPhys, kHcIn, kHcOut};
    const std::string mac = Tlv(0x04, std::string("\x02\x00\x00\x00\x00\x01", 6));
    const uint64_t big = 0xFEDCBA9876543210ull;
    // The answer that the rows vary. Its first counter has the top bit set and so travels in nine
    // bytes, which checks that the leading zero is taken as a sign and not refused as too long.
    const std::vector<Binding> good = {
        {kPhys, mac}, {kHcIn, Unsigned(0x46, big)}, {kHcOut, Unsigned(0x46, 5)}};
    const std::string ok = Message(0xA2, 1, "public", 77, 0, good);
    struct Case {
        const char* What;
        std::string Bytes;
        SnmpAnswer Answer;
        SnmpKind In;
    };
    std::vector<Binding> swapped = good;
    std::swap(swapped[1], swapped[2]);
    std::string longLength = ok;
    longLength[1] = static_cast<char>(0x85); // a length of five bytes
    // A missing object or a narrower counter is still Ok, and the value's kind tells the caller
    // what came. A differing id, an error status and version 1's noSuchName are kept apart from
    // Malformed, which covers answers that do not have the shape asked for, these three objects in
    // this order. Two counter rows go past the limits: ten bytes where a 64-bit value needs nine
    // at most, and 2^32 in a Counter32.
    const std::vector<Case> cases = {
        {"well-formed", ok, SnmpAnswer::Ok, SnmpKind::Counter64},
        {"Counter32 where a Counter64 was asked",
         Message(0xA2, 1, "public", 77, 0,
                 {good[0], {kHcIn, Unsigned(0x41, 4000000000u)}, good[2]}),
         SnmpAnswer::Ok, SnmpKind::Counter32},
        {"noSuchObject",
         Message(0xA2, 1, "public", 77, 0, {good[0], {kHcIn, Tlv(0x80, "")}, good[2]}),
         SnmpAnswer::Ok, SnmpKind::Missing},
        {"another request id", Message(0xA2, 1, "public", 78, 0, good), SnmpAnswer::OtherRequest,
         SnmpKind::Missing},
        {"an error status", Message(0xA2, 1, "public", 77, 5, good), SnmpAnswer::Error,
         SnmpKind::Missing},
        {"version 1's noSuchName", Message(0xA2, 0, "public", 77, 2, good), SnmpAnswer::NoSuchName,
         SnmpKind::Missing},
        {"a GetRequest, not a Response", Message(0xA0, 1, "public", 77, 0, good),
         SnmpAnswer::Malformed, SnmpKind::Missing},
        {"the objects in another order", Message(0xA2, 1, "public", 77, 0, swapped),
         SnmpAnswer::Malformed, SnmpKind::Missing},
        {"an object left out", Message(0xA2, 1, "public", 77, 0, {good[0], good[1]}),
         SnmpAnswer::Malformed, SnmpKind::Missing},
        {"a counter of ten bytes",
         Message(0xA2, 1, "public", 77, 0,
                 {good[0], {kHcIn, Tlv(0x46, std::string(10, '\1'))}, good[2]}),
         SnmpAnswer::Malformed, SnmpKind::Missing},
        {"a Counter32 past 32 bits",
         Message(0xA2, 1, "public", 77, 0, {good[0], {kHcIn, Unsigned(0x41, 1ull << 32)}, good[2]}),
         SnmpAnswer::Malformed, SnmpKind::Missing},
        {"a length past the end", longLength, SnmpAnswer::Malformed, SnmpKind::Missing},
        {"empty", "", SnmpAnswer::Malformed, SnmpKind::Missing},
    };
    for (const Case& c : cases) {
        SnmpValue values[3]{};
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.Bytes.data());
        EXPECT_EQ(
            ReadSnmpResponse(bytes, static_cast<uint32_t>(c.Bytes.size()), 77, oids, 3, values),
            c.Answer)
            << c.What;
        if (c.Answer == SnmpAnswer::Ok) {
            EXPECT_EQ(values[1].Kind, c.In) << c.What;
        }
        // Every cut of a well-formed answer is refused.
        if (c.Bytes == ok) {
            EXPECT_EQ(values[1].Number, big);
            EXPECT_EQ(values[2].Number, 5u);
            // Cuts from nothing to one byte short: the outer length then claims more than there
            // is, so no shorter piece may pass for an answer.
            for (size_t cut = 0; cut < ok.size(); ++cut)
                EXPECT_EQ(ReadSnmpResponse(bytes, static_cast<uint32_t>(cut), 77, oids, 3, values),
                          SnmpAnswer::Malformed)
                    << cut;
        }
    }
}

const SnmpOid kIfName = WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1}, 1); // the column

TEST(RouterProtocol, AGetNextWalksAColumnAndItsAnswerEndsTheWalkPastIt) {
    // A GetNext names the last object already seen, here the one of interface 7, and asks for the
    // next after it. The final true argument changes the PDU's tag from A0 to A1; the rest is
    // built as for a get.
    SnmpOid past = kIfName;
    past.Arcs[past.Length++] = 7; // ifName.7
    uint8_t out[128];
    const uint32_t n = BuildSnmpGet(out, sizeof out, kSnmpVersion2c, "public", 9, &past, 1, true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + sizeof out - n), n),
              Message(0xA1, 1, "public", 9, 0, {{past, Tlv(0x05, "")}}));

    const SnmpOid wan0 = WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 1}, 300);
    const std::string name = Tlv(0x04, "wan0");
    struct Case {
        const char* What;
        std::string Bytes;
        SnmpAnswer Answer;
        uint32_t Index;
        const char* Text;
    };
    // Ok needs a name made of the column's own arcs and exactly one more, which becomes the index.
    // A text that does not suit, by a line feed or by its type, comes back empty but the index
    // stays, so the interface can be listed by number. Past is the ordinary end of a column,
    // reached by another column, an instance of two arcs, endOfMibView or version 1's noSuchName,
    // and is kept apart from an error. The 40-byte name is cut to 31, leaving room for the NUL in
    // text.
    const std::vector<Case> cases = {
        {"in the column", Message(0xA2, 1, "c", 9, 0, {{wan0, name}}), SnmpAnswer::Ok, 300, "wan0"},
        {"a name of 40 bytes: cut",
         Message(0xA2, 1, "c", 9, 0, {{wan0, Tlv(0x04, std::string(40, 'n'))}}), SnmpAnswer::Ok,
         300, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
        {"a name with a line feed: by number",
         Message(0xA2, 1, "c", 9, 0, {{wan0, Tlv(0x04, "wan\n0")}}), SnmpAnswer::Ok, 300, ""},
        {"a name of another type: by number",
         Message(0xA2, 1, "c", 9, 0, {{wan0, Unsigned(0x41, 5)}}), SnmpAnswer::Ok, 300, ""},
        {"the next column",
         Message(0xA2, 1, "c", 9, 0, {{WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 2}, 1), name}}),
         SnmpAnswer::Past, 0, ""},
        {"an instance of two arcs",
         Message(0xA2, 1, "c", 9, 0, {{WithIndex({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 1, 3}, 1), name}}),
         SnmpAnswer::Past, 0, ""},
        {"endOfMibView", Message(0xA2, 1, "c", 9, 0, {{wan0, Tlv(0x82, "")}}), SnmpAnswer::Past, 0,
         ""},
        {"version 1's end: noSuchName", Message(0xA2, 0, "c", 9, 2, {{past, Tlv(0x05, "")}}),
         SnmpAnswer::Past, 0, ""},
        {"an error status", Message(0xA2, 1, "c", 9, 5, {{wan0, name}}), SnmpAnswer::Error, 0, ""},
        {"another request id", Message(0xA2, 1, "c", 8, 0, {{wan0, name}}),
         SnmpAnswer::OtherRequest, 0, ""},
        {"two objects", Message(0xA2, 1, "c", 9, 0, {{wan0, name}, {wan0, name}}),
         SnmpAnswer::Malformed, 0, ""},
        {"cut short", Message(0xA2, 1, "c", 9, 0, {{wan0, name}}).substr(0, 20),
         SnmpAnswer::Malformed, 0, ""},
    };
    for (const Case& c : cases) {
        uint32_t index = 0;
        char text[32] = "";
        EXPECT_EQ(ReadSnmpNext(reinterpret_cast<const uint8_t*>(c.Bytes.data()),
                               static_cast<uint32_t>(c.Bytes.size()), 9, kIfName, &index, text,
                               sizeof text),
                  c.Answer)
            << c.What;
        if (c.Answer == SnmpAnswer::Ok) {
            EXPECT_EQ(index, c.Index) << c.What;
            EXPECT_STREQ(text, c.Text) << c.What;
        }
    }
}

// ---- SSDP, the description and SOAP -----------------------------------------------

constexpr uint32_t kRouter = 0xC0A80101; // 192.168.1.1

std::string Description(const std::string& udn, const std::string& service,
                        const std::string& control) {
    // The counters service sits two devices deep, after another service with a control URL of its
    // own, so a reader has to pair a URL with the type in the same service element instead of
    // taking the first. The name is Cyrillic, which puts bytes above 127 into the document. The
    // arguments go in as given, without escaping.
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
           "<device><deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
           "<friendlyName>Домашний роутер</friendlyName><UDN>" +
           udn +
           "</UDN><serviceList><service><serviceType>urn:schemas-upnp-org:service:Layer3Forwarding:"
           "1</serviceType><controlURL>/ctl/L3F</controlURL></service></serviceList>"
           "<deviceList><device><deviceList><device><serviceList><service>"
           "<serviceType>" +
           service + "</serviceType><controlURL>" + control +
           "</controlURL></service></serviceList></device></deviceList></device></deviceList>"
           "</device></root>";
}

const char kWanCommon[] = "urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1";

TEST(RouterProtocol, TheDescriptionGivesTheCountersServiceOnTheDeviceThatAnswered) {
    struct Case {
        const char* What;
        std::string Xml;
        bool Read;
        uint16_t Port;
        const char* Path;
    };
    const std::string good = Description("uuid:1", kWanCommon, "/ctl/CmnIfCfg");
    // A relative control URL keeps port 5000, passed in as the port that answered; a full one
    // brings its own port but must name the same host. Line breaks are refused in the path and the
    // type, since in an HTTP request a break would begin another header line. The row with a tag
    // left open drops the last 7 characters, exactly the closing root tag.
    const std::vector<Case> cases = {
        {"relative control URL", good, true, 5000, "/ctl/CmnIfCfg"},
        {"full URL on the same host",
         Description("uuid:1", kWanCommon, "http://192.168.1.1:49000/igd/wancommon"), true, 49000,
         "/igd/wancommon"},
        {"full URL on another host", Description("uuid:1", kWanCommon, "http://10.0.0.9:49000/x"),
         false, 0, ""},
        {"a line break in the path", Description("uuid:1", kWanCommon, "/a\r\nHost: x"), false, 0,
         ""},
        {"a line break in the service type",
         Description("uuid:1", std::string(kWanCommon) + "\r\nX: 1", "/ctl/CmnIfCfg"), false, 0,
         ""},
        {"no counters service",
         Description("uuid:1", "urn:schemas-upnp-org:service:WANIPConnection:1", "/ctl/IPConn"),
         false, 0, ""},
        {"not well-formed: a tag left open", good.substr(0, good.size() - 7), false, 0, ""},
        {"not well-formed: crossed tags",
         "<root><device><service><serviceType>" + std::string(kWanCommon) +
             "</serviceType><controlURL>/c</service></controlURL></device></root>",
         false, 0, ""},
        {"two top elements", good + "<root/>", false, 0, ""},
        {"not XML", "HTTP/1.1 200 OK", false, 0, ""},
    };
    for (const Case& c : cases) {
        IgdDescription d{};
        EXPECT_EQ(ReadIgdDescription(c.Xml.data(), static_cast<uint32_t>(c.Xml.size()), kRouter,
                                     5000, &d),
                  c.Read)
            << c.What;
        if (c.Read) {
            EXPECT_EQ(d.ControlPort, c.Port) << c.What;
            EXPECT_STREQ(d.ControlPath, c.Path) << c.What;
            EXPECT_STREQ(d.ServiceType, kWanCommon);
        }
    }
    IgdDescription a{};
    IgdDescription b{};
    const std::string other = Description("uuid:2", kWanCommon, "/ctl/CmnIfCfg");
    ASSERT_TRUE(
        ReadIgdDescription(good.data(), static_cast<uint32_t>(good.size()), kRouter, 80, &a));
    ASSERT_TRUE(
        ReadIgdDescription(other.data(), static_cast<uint32_t>(other.size()), kRouter, 80, &b));
    EXPECT_NE(a.DeviceId, b.DeviceId); // another device at the address
}

TEST(RouterProtocol, FriendlyNameIsCappedAndRefusesWhatCannotBeShown) {
    struct Case {
        const char* What;
        std::string Name; // the element's text as the device sends it
        bool Read;
        std::string Want;
    };
    const std::string cyrillic = "\xD0\xA0\xD0\xBE\xD1\x83\xD1\x82"; // UTF-8, two bytes a letter
    // The room is 24 bytes with the NUL. Sixteen letters and four two-byte ones make 24 bytes, one
    // too many; cutting at 23 would split the last letter, so three are kept and the name is 22
    // bytes. Blanks and line ends around the name are dropped, but a control character inside
    // refuses the whole name, as do entities and nested elements.
    const std::vector<Case> cases = {
        {"plain", " Household router\n", true, "Household router"},
        {"UTF-8 kept", cyrillic, true, cyrillic},
        {"cut to the room", std::string(40, 'x'), true, std::string(23, 'x')},
        {"cut before a character, not inside it", "abcdefghijklmnop" + cyrillic, true,
         "abcdefghijklmnop" + cyrillic.substr(0, 6)},
        {"empty", "", false, ""},
        {"a control character", "a\x1b[2Jb", false, ""},
        {"a tab inside", "a\tb", false, ""},
        {"an entity", "A&amp;B", false, ""},
        {"an element inside", "<b>x</b>", false, ""},
    };
    for (const Case& c : cases) {
        const std::string xml = "<?xml version=\"1.0\"?><root><device><friendlyName>" + c.Name +
                                "</friendlyName><UDN>uuid:1</UDN></device></root>";
        char name[24] = "untouched";
        EXPECT_EQ(
            ReadFriendlyName(xml.data(), static_cast<uint32_t>(xml.size()), name, sizeof name),
            c.Read)
            << c.What;
        if (c.Read)
            EXPECT_EQ(std::string(name), c.Want) << c.What;
    }
    // The name element itself is whole here, but device is never closed, and a document that is
    // not well-formed gives no name.
    const std::string broken = "<root><device><friendlyName>x</friendlyName></root>";
    const std::string none = "<root><device><UDN>uuid:1</UDN></device></root>";
    char name[16];
    EXPECT_FALSE(ReadFriendlyName(broken.data(), static_cast<uint32_t>(broken.size()), name, 16));
    EXPECT_FALSE(ReadFriendlyName(none.data(), static_cast<uint32_t>(none.size()), name, 16));
}

std::string Soap(const std::string& element, const std::string& figure) {
    // The wrapper names the received answer whichever figure is put in, and the fake router uses
    // it for the sent one too, so the reader must go by the inner element's name.
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/"
           "envelope/\"><s:Body><u:GetTotalBytesReceivedResponse xmlns:u=\"" +
           std::string(kWanCommon) + "\"><" + element + ">" + figure + "</" + element +
           "></u:GetTotalBytesReceivedResponse></s:Body></s:Envelope>";
}

TEST(RouterProtocol, ASoapFigureIsDigitsAlone) {
    struct Case {
        std::string Xml;
        bool Read;
        uint64_t Figure;
    };
    // Blanks around the digits are allowed, a sign or letters are not. 18446744073709551615 is the
    // largest 64-bit number; one more has to be refused, not wrapped to 0.
    const Case cases[] = {
        {Soap("NewTotalBytesReceived", "4294967295"), true, 4294967295u},
        {Soap("NewTotalBytesReceived", " 12 "), true, 12},
        {Soap("NewTotalBytesReceived", "18446744073709551615"), true, 18446744073709551615u},
        {Soap("NewTotalBytesReceived", "18446744073709551616"), false, 0},
        {Soap("NewTotalBytesReceived", "-5"), false, 0},
        {Soap("NewTotalBytesReceived", "12abc"), false, 0},
        {Soap("NewTotalBytesReceived", ""), false, 0},
        {Soap("NewTotalBytesSent", "12"), false, 0}, // the other question's answer
        {Soap("NewTotalBytesReceived", "12").substr(0, 150), false, 0},
    };
    for (const Case& c : cases) {
        uint64_t figure = 0;
        EXPECT_EQ(ReadSoapFigure(c.Xml.data(), static_cast<uint32_t>(c.Xml.size()),
                                 kGetBytesReceived, &figure),
                  c.Read)
            << c.Xml;
        if (c.Read) {
            EXPECT_EQ(figure, c.Figure);
        }
    }
}

TEST(RouterProtocol, AnSsdpAnswerAndAnHttpAnswerAreReadWithCare) {
    struct Ssdp {
        std::string Datagram;
        bool Read;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\n";
    // An answer counts only with a gateway as its search target and a location whose host is an
    // address in digits. The header's name may be Location here or LOCATION, as the fake router
    // below writes it; address, port and path are all taken from that URL.
    const Ssdp answers[] = {
        {head + "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\nLocation: "
                "http://192.168.1.1:5000/rootDesc.xml\r\n\r\n",
         true},
        {head + "ST: urn:schemas-upnp-org:device:MediaServer:1\r\nLOCATION: "
                "http://192.168.1.1:5000/rootDesc.xml\r\n\r\n",
         false},
        {head + "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\nLOCATION: "
                "http://router.local/rootDesc.xml\r\n\r\n",
         false}, // a name, not an address
        {"NOTIFY * HTTP/1.1\r\nNT: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n",
         false},
    };
    for (const Ssdp& a : answers) {
        uint32_t address = 0;
        uint16_t port = 0;
        char path[64];
        EXPECT_EQ(ReadSsdpAnswer(a.Datagram.data(), static_cast<uint32_t>(a.Datagram.size()),
                                 &address, &port, path, sizeof path),
                  a.Read)
            << a.Datagram;
        if (a.Read) {
            EXPECT_EQ(address, kRouter);
            EXPECT_EQ(port, 5000);
            EXPECT_STREQ(path, "/rootDesc.xml");
        }
    }
    struct Http {
        std::string Answer;
        // 1 once the announced length has arrived, 0 while more may still come, -1 for a length
        // that cannot be. Without a length only the end of the connection ends the answer, so it
        // stays 0 though HttpBody already gives the body. Complete does not mean usable: the 500
        // answer is complete and gives no body.
        int32_t Complete;
        bool Body;
    };
    const Http https[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", 1, true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabc", 0, false},
        {"HTTP/1.1 200 OK\r\n\r\nabc", 0, true}, // to the end of the connection
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 1\r\n\r\nx", 1, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 0, false},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", -1, false},
    };
    for (const Http& h : https) {
        EXPECT_EQ(HttpAnswerComplete(h.Answer.data(), static_cast<uint32_t>(h.Answer.size())),
                  h.Complete)
            << h.Answer;
        const char* body = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(HttpBody(h.Answer.data(), static_cast<uint32_t>(h.Answer.size()), &body, &length),
                  h.Body)
            << h.Answer;
    }
}

TEST(RouterProtocol, ItemsNameARouterByAddress) {
    struct Case {
        const char* Item;
        bool Read;
        bool Snmp;
        uint16_t Port;
        uint32_t Index;
    };
    // An SNMP item needs an interface number of 1 or more after the slash, with port 161 unless
    // another is given; a UPnP item takes nothing after the address. Hosts must be addresses in
    // digits, each part up to 255.
    const Case cases[] = {
        {"upnp://192.168.1.1", true, false, 161, 0},
        {"snmp://192.168.1.1/3", true, true, 161, 3},
        {"snmp://192.168.1.1:1161/12", true, true, 1161, 12},
        {"snmp://192.168.1.1", false, true, 0, 0},
        {"snmp://192.168.1.1/0", false, true, 0, 0},
        {"upnp://192.168.1.256", false, false, 0, 0},
        {"upnp://router", false, false, 0, 0},
        {"upnp://192.168.1.1/x", false, false, 0, 0},
        {"Ethernet", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        RouterItem r{};
        EXPECT_EQ(ParseRouterItem(c.Item, &r), c.Read) << c.Item;
        if (c.Read) {
            EXPECT_EQ(r.Address, kRouter);
            EXPECT_EQ(r.Snmp, c.Snmp);
            EXPECT_EQ(r.Port, c.Port);
            EXPECT_EQ(r.IfIndex, c.Index);
        }
    }
}

// ---- Counting, tick by tick, against fake routers ---------------------------------

// What the fake router does at one step: its counters, and how it answers.
struct Step {
    uint64_t In, Out;
    // Silent sends nothing back. Nonsense gives a negative received figure over SOAP, or half an
    // SNMP answer. OtherDevice answers with another UDN or physical address. Narrow is an agent
    // without 64-bit counters, which calls them missing and answers only for the 32-bit ones.
    enum Mode { Answers, Silent, Nonsense, OtherDevice, Narrow } How;
};

// Plays a router at the far end of the fake network. Choose puts the item into the settings and
// hooks the network's sends to Upnp or Snmp; Poll sets the figures and runs the ticks of one
// polling interval, during which the program asks and the hooks answer into the socket. The tests
// then look at the totals, the icon and the report.
class RouterCounting : public TickTest {
  protected:
    // What the fake router says at this moment. It is read when the program sends, so it has to be
    // set before the tick that asks.
    Step Now{};
    std::string Udn = "uuid:1";
    std::string Community;

    void Upnp(fake::FakeSocket& s, uint32_t address, uint16_t port, const std::string& sent) {
        if (Now.How == Step::Silent)
            return;
        // The exchange has three parts, told apart here: the search over UDP to the SSDP group,
        // the GET of the description, and the two SOAP questions. Anything else over TCP is taken
        // as the question for bytes sent.
        if (!s.Tcp) {
            if (address == kSsdpGroup && port == kSsdpPort)
                s.Inbox.push_back(
                    {kRouter, 1900,
                     "HTTP/1.1 200 OK\r\nST: urn:schemas-upnp-org:device:InternetGatewayDevice:1"
                     "\r\nLOCATION: http://192.168.1.1:5000/rootDesc.xml\r\n\r\n"});
            return;
        }
        std::string body;
        if (sent.compare(0, 4, "GET ") == 0)
            body = Description(Now.How == Step::OtherDevice ? "uuid:2" : Udn, kWanCommon,
                               "/ctl/CmnIfCfg");
        else if (sent.find("#GetTotalBytesReceived") != std::string::npos)
            body = Soap("NewTotalBytesReceived",
                        Now.How == Step::Nonsense ? "-1" : std::to_string(Now.In));
        else
            body = Soap("NewTotalBytesSent", std::to_string(Now.Out));
        s.Answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        s.PeerClosed = true;
    }

    void Snmp(fake::FakeSocket& s, uint32_t address, uint16_t port, const std::string& sent) {
        if (Now.How == Step::Silent || address != kRouter || port != 161)
            return;
        Community = sent;
        // The request id is the third integer; read back the way the program wrote it.
        const auto* p = reinterpret_cast<const uint8_t*>(sent.data());
        // This walk relies on lengths of one byte, so the request must stay under 128 bytes. Each
        // step reads the length at at + 1 and skips tag, length and contents; the PDU is entered
        // instead, by passing its two header bytes alone. The same layout makes p[4] the version's
        // value.
        size_t at = 2;       // past the message's tag and length
        at += 2 + p[at + 1]; // the version
        at += 2 + p[at + 1]; // the community
        at += 2;             // the PDU's tag and length
        int64_t id = 0;
        for (uint8_t i = 0; i < p[at + 1]; ++i)
            id = (id << 8) | p[at + 2 + i];
        const int64_t version = p[4];
        const bool wide = sent.find(Oid(kHcIn)) != std::string::npos;
        std::vector<Binding> b;
        const std::string mac = Tlv(
            0x04,
            std::string(Now.How == Step::OtherDevice ? "\x02\0\0\0\0\x02" : "\x02\0\0\0\0\x01", 6));
        // Tag 80 says that the object is missing, so the program has to ask again for the 32-bit
        // pair, which the last branch then answers.
        if (Now.How == Step::Narrow && wide) {
            b = {{kPhys, mac}, {kHcIn, Tlv(0x80, "")}, {kHcOut, Tlv(0x80, "")}};
        } else if (wide) {
            b = {{kPhys, mac}, {kHcIn, Unsigned(0x46, Now.In)}, {kHcOut, Unsigned(0x46, Now.Out)}};
        } else {
            // Only the low 32 bits fit a Counter32, which is how these figures wrap: 2^32 + 900
            // goes out as 900.
            b = {{kPhys, mac},
                 {kIn32, Unsigned(0x41, Now.In & 0xFFFFFFFFu)},
                 {kOut32, Unsigned(0x41, Now.Out & 0xFFFFFFFFu)}};
        }
        std::string answer = Message(0xA2, version, "public", id, 0, b);
        if (Now.How == Step::Nonsense)
            answer.resize(answer.size() / 2);
        // An old answer to another request comes first, and is passed over.
        s.Inbox.push_back({kRouter, 161, Message(0xA2, version, "public", id - 1, 0, b)});
        s.Inbox.push_back({kRouter, 161, answer});
    }

    void Choose(const char* item) {
        fake::net.Peer = [this](fake::FakeSocket& s, uint32_t a, uint16_t p, const std::string& x) {
            if (std::strncmp(g_ConnectionsSetting, "snmp", 4) == 0)
                Snmp(s, a, p, x);
            else
                Upnp(s, a, p, x);
        };
        std::strcpy(g_ConnectionsSetting, item);
        ++g_ConnectionsSettingVersion;
    }

    // Ticks for one poll of the router at `step`, connected, no other row.
    // With SecondTicks the clock moves a second a tick, as the timer's.
    bool SecondTicks = false;
    void Poll(const Step& step) {
        Now = step;
        fake::g.Rows.clear();
        for (uint32_t i = 0; i < kRouterPollMs / 1000; ++i) {
            if (SecondTicks)
                fake::g.Milliseconds += 1000;
            MonitorTick();
        }
    }
};

TEST_F(RouterCounting, TheRoutersCountersCountAsARowsWithEveryRuleOfARouter) {
    const uint64_t k4G = 1ull << 32;
    struct Case {
        const char* What;
        const char* Item;
        // Played in order, one polling interval each. The first is also what the router shows at
        // the very first tick, so it sets the baseline and adds nothing itself.
        std::vector<Step> Steps;
        // Sums of the differences between polls: 1000, 3000, 10000 in gives 2000 + 7000 = 9000,
        // and 500, 800, 2000 out gives 1500. Over 32 bits the difference is taken modulo 2^32, so
        // from 2^32 - 1000 to 2^32 + 5000 is 6000. In the restart row the fall to 200 adds
        // nothing: 1000 before it and 1000 after make 2000.
        int64_t In, Out; // counted, in the end
        RouterState State;
        // Width of the counters in use: 32 for UPnP whatever the device sends, and for SNMP 64
        // unless the agent lacks them. A bad answer does not change it.
        uint8_t Bits;
        const char* Words; // in the connections window
    };
    // Silence keeps the old baseline, so 1000 to 4000 across two unanswered polls counts 3000;
    // another device replaces it. In the row with the jump, the incoming figure leaps by 2^40 and
    // adds nothing, but the outgoing one goes from 1000 to 2000 in the same answer and counts:
    // 1000 + 500 = 1500. The two directions are judged apart there. A nonsense figure is
    // different: the UPnP row spoils only the received one, yet the sent bytes count nothing
    // either.
    const std::vector<Case> cases = {
        {"UPnP: baseline, then every change",
         "upnp://192.168.1.1",
         {{1000, 500, Step::Answers}, {3000, 800, Step::Answers}, {10000, 2000, Step::Answers}},
         9000,
         1500,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: the 32-bit counter wraps",
         "upnp://192.168.1.1",
         {{k4G - 1000, 10, Step::Answers}, {k4G + 5000, 20000, Step::Answers}},
         6000,
         19990,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: a device that gives 64 bits is read modulo 2^32",
         "upnp://192.168.1.1",
         {{3 * k4G + 100, 10, Step::Answers}, {3 * k4G + 1100, 210, Step::Answers}},
         1000,
         200,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: restart, counters back: a new baseline",
         "upnp://192.168.1.1",
         {{900000000, 900000000, Step::Answers},
          {900001000, 900000500, Step::Answers},
          {200, 300, Step::Answers},
          {1200, 800, Step::Answers}},
         2000,
         1000,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: another device at the address (the old one gone first): a new baseline",
         "upnp://192.168.1.1",
         {{1000, 1000, Step::Answers},
          {3000, 3000, Step::Silent},
          {5000, 5000, Step::OtherDevice},
          {6000, 5500, Step::OtherDevice}},
         1000,
         500,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: silent, then back: the router's bytes meanwhile count",
         "upnp://192.168.1.1",
         {{1000, 1000, Step::Answers},
          {2000, 2000, Step::Silent},
          {3000, 3000, Step::Silent},
          {4000, 4500, Step::Answers}},
         3000,
         3500,
         RouterState::Answering,
         32,
         "роутер"},
        {"UPnP: silent to the end",
         "upnp://192.168.1.1",
         {{1000, 1000, Step::Answers}, {2000, 2000, Step::Answers}, {9000, 9000, Step::Silent}},
         1000,
         1000,
         RouterState::Silent,
         32,
         "роутер не отвечает"},
        {"UPnP: a negative figure counts nothing",
         "upnp://192.168.1.1",
         {{1000, 1000, Step::Answers}, {2000, 2000, Step::Nonsense}},
         0,
         0,
         RouterState::Malformed,
         32,
         "непонятный ответ"},
        {"SNMP: 64-bit counters past 2^32",
         "snmp://192.168.1.1/3",
         {{5 * k4G, 7 * k4G, Step::Answers}, {5 * k4G + 123456, 7 * k4G + 654, Step::Answers}},
         123456,
         654,
         RouterState::Answering,
         64,
         "роутер"},
        {"SNMP: a jump no link could carry is a new baseline",
         "snmp://192.168.1.1/3",
         {{1000, 1000, Step::Answers},
          {1000 + (1ull << 40), 2000, Step::Answers},
          {2000 + (1ull << 40), 2500, Step::Answers}},
         1000,
         1500,
         RouterState::Answering,
         64,
         "роутер"},
        {"SNMP: only 32-bit counters: they wrap",
         "snmp://192.168.1.1/3",
         {{k4G - 100, 50, Step::Narrow}, {k4G + 900, 1050, Step::Narrow}},
         1000,
         1000,
         RouterState::Answering,
         32,
         "роутер, 32 бита"},
        {"SNMP: another device at the address",
         "snmp://192.168.1.1/3",
         {{1000, 1000, Step::Answers},
          {9000, 9000, Step::OtherDevice},
          {9500, 9200, Step::OtherDevice}},
         500,
         200,
         RouterState::Answering,
         64,
         "роутер"},
        {"SNMP: an answer cut short counts nothing",
         "snmp://192.168.1.1/3",
         {{1000, 1000, Step::Answers}, {5000, 5000, Step::Nonsense}},
         0,
         0,
         RouterState::Malformed,
         64,
         "непонятный ответ"},
    };
    for (const Case& c : cases) {
        // The rows share one test object, so the fixture is set up again before each; the totals
        // of the last row would be carried over otherwise.
        SetUp();
        Choose(c.Item);
        Now = c.Steps[0];
        Tick(0, 0); // the first tick is skipped; the router is asked already
        fake::g.Rows.clear();
        for (const Step& s : c.Steps)
            Poll(s);
        EXPECT_EQ(S().TotalIn, c.In) << c.What;
        EXPECT_EQ(S().TotalOut, c.Out) << c.What;
        RouterReport report[kMaxRouters];
        ASSERT_EQ(ReportRouters(report, kMaxRouters), 1u) << c.What;
        EXPECT_EQ(report[0].State, c.State) << c.What;
        EXPECT_EQ(report[0].CounterBits, c.Bits) << c.What;
        EXPECT_STREQ(RouterStateText(ReportRouter(c.Item), c.Item[0] == 's'), c.Words) << c.What;
        // A router that does not answer is no connection, and the tooltip says why.
        const bool answering = c.State == RouterState::Answering;
        EXPECT_EQ(fake::g.IconImage,
                  answering ? platform::kImageConnected : platform::kImageDisconnected)
            << c.What;
        if (!answering) {
            EXPECT_EQ(fake::g.IconTip, kTooltipRouterSilent) << c.What;
        }
        // Never a tick that waits: every exchange is over or closed between polls.
        EXPECT_LE(fake::OpenSockets(), 3u) << c.What;
    }
}

TEST_F(RouterCounting, BetweenItsAnswersAMovingRouterKeepsThePopupOfTrafficShown) {
    g_AppState.PopupMode = kPopupWhileTraffic;
    g_AppState.ShowDelay = 0;
    g_AppState.HideDelay = 1;
    // The clock now moves by the second that Poll adds per tick, so delays run in even steps.
    // Bytes come once per polling interval, and with a hide delay of 1 the ticks between would
    // close the popup if they counted as quiet.
    fake::g.MillisecondsPerRead = 0;
    SecondTicks = true;
    Choose("upnp://192.168.1.1");
    Now = {1000, 1000, Step::Answers};
    Tick(0, 0);
    Poll({51000, 21000, Step::Answers}); // the baseline, then the first bytes
    Poll({101000, 41000, Step::Answers});
    ASSERT_EQ(g_PopupHidden, 0);
    // Earlier events are dropped, so the counts below cover just the steady part, where the popup
    // is already shown: neither a show nor a hide belongs there.
    fake::w.Events.clear();
    for (uint64_t k = 3; k <= 5; ++k)
        Poll({1000 + 50000 * k, 1000 + 20000 * k, Step::Answers});
    uint32_t shows = 0;
    uint32_t hides = 0;
    for (const fake::WindowEvent& e : fake::w.Events) {
        shows += e.What == fake::WindowEvent::Show ? 1 : 0;
        hides += e.What == fake::WindowEvent::Hide ? 1 : 0;
    }
    EXPECT_EQ(shows, 0u);
    EXPECT_EQ(hides, 0u); // between the answers too
    EXPECT_EQ(g_PopupHidden, 0);
    // Once it stops moving, the popup goes after its delay.
    Poll({1000 + 50000 * 5, 1000 + 20000 * 5, Step::Answers});
    Poll({1000 + 50000 * 5, 1000 + 20000 * 5, Step::Answers});
    EXPECT_EQ(g_PopupHidden, 1);
}

TEST_F(RouterCounting, TheCommunityIsTheStoredOneAndTheRouterIsAskedEveryFewSeconds) {
    std::strcpy(g_SnmpCommunity, "s3cret");
    Choose("snmp://192.168.1.1/3");
    Now = {1000, 1000, Step::Answers};
    Tick(0, 0);
    fake::net.Sends = 0;
    const uint32_t start = fake::g.Milliseconds;
    Poll({1000, 1000, Step::Answers});
    Poll({2000, 2000, Step::Answers});
    // One request in each poll's time, whatever the clock did meanwhile.
    const uint32_t polls = (fake::g.Milliseconds - start) / kRouterPollMs + 1;
    EXPECT_GE(fake::net.Sends, 2u);
    EXPECT_LE(fake::net.Sends, polls);
    EXPECT_NE(Community.find(Tlv(0x04, "s3cret")), std::string::npos);
    // 2000 - 1000. The fake answers with a different community from the stored one, so a response
    // is matched by its id and objects and not by its community.
    EXPECT_EQ(S().TotalIn, 1000);
}

// ---- The walk of an agent's interface names --------------------------------------

// A fake agent's objects by their arcs, and what it makes of a GetNext.
struct Agent {
    // Must be in ascending order of arcs: Answer gives the first object past the one asked for,
    // which is the next one only then.
    std::vector<std::pair<std::vector<uint32_t>, std::string>> Objects; // in order
    bool Version1Only = false;
    bool Silent = false;
    bool Stuck = false; // answers the first object whatever is asked
    int64_t Status = 0;
    uint32_t Asked = 0;

    std::string Answer(const std::string& sent) {
        // The parts of the request, read back: every length is short here.
        size_t at = 2;
        const int64_t version = static_cast<uint8_t>(sent[at + 2]);
        at += 2 + static_cast<uint8_t>(sent[at + 1]);
        at += 2 + static_cast<uint8_t>(sent[at + 1]); // the community
        at += 2;                                      // the PDU
        int64_t id = 0;
        for (uint8_t i = 0; i < static_cast<uint8_t>(sent[at + 1]); ++i)
            id = (id << 8) | static_cast<uint8_t>(sent[at + 2 + i]);
        at += 2 + static_cast<uint8_t>(sent[at + 1]);
        // Status and index are three bytes each, the headers of the list and the binding two each,
        // so at now points to the tag of the object's name.
        at += 6 + 4; // status, index; the list and the binding
        const size_t end = at + 2 + static_cast<uint8_t>(sent[at + 1]);
        std::vector<uint32_t> asked = {static_cast<uint8_t>(sent[at + 2]) / 40u,
                                       static_cast<uint8_t>(sent[at + 2]) % 40u};
        uint32_t arc = 0;
        for (size_t k = at + 3; k < end; ++k) {
            // Shifts in seven bits a byte until one without the high bit ends the arc: 82 2C gives
            // 2 * 128 + 44 = 300.
            arc = (arc << 7) | (static_cast<uint8_t>(sent[k]) & 0x7F);
            if (!(static_cast<uint8_t>(sent[k]) & 0x80)) {
                asked.push_back(arc);
                arc = 0;
            }
        }
        ++Asked;
        // Silence is how the agent of version 1 meets a version 2c request, so the program has to
        // come back with version 1 to get its list.
        if (Silent || (Version1Only && version != 0))
            return "";
        for (const auto& object : Objects) {
            // Vectors compare arc by arc, and a shorter one comes before its own extensions, so a
            // bare column is followed by its first instance.
            if (Stuck || object.first > asked) {
                SnmpOid name{};
                for (uint32_t a : object.first)
                    name.Arcs[name.Length++] = a;
                return Message(0xA2, version, "c", id, Status, {{name, object.second}});
            }
        }
        // Past the last object the two versions end differently: version 1 with error status 2 and
        // no bindings, version 2c with a binding whose value is endOfMibView.
        return version == 0 ? Message(0xA2, 0, "c", id, 2, {})
                            : Message(0xA2, version, "c", id, 0,
                                      {{WithIndex({1, 3, 6, 1, 2, 1, 99}, 1), Tlv(0x82, "")}});
    }
};

std::vector<uint32_t> Column(std::initializer_list<uint32_t> arcs, uint32_t index) {
    std::vector<uint32_t> v(arcs);
    v.push_back(index);
    return v;
}

TEST(RouterWalk, TheInterfacesAreTheAgentsNamesOneGetNextAtATime) {
    const std::initializer_list<uint32_t> kName = {1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 1};
    const std::initializer_list<uint32_t> kDescr = {1, 3, 6, 1, 2, 1, 2, 2, 1, 2};
    const std::initializer_list<uint32_t> kType = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
    Agent names;
    // The last object opens the next column, and its answer is what ends the walk of the names.
    // Interface 2 has a control character in its name and so is listed by number alone.
    names.Objects = {{Column(kDescr, 1), Tlv(0x04, "Loopback")},
                     {Column(kType, 1), Unsigned(0x02, 24)},
                     {Column(kName, 1), Tlv(0x04, "lo")},
                     {Column(kName, 2), Tlv(0x04, "eth\x01")},
                     {Column(kName, 7), Tlv(0x04, "wan0")},
                     {Column({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 2}, 1), Unsigned(0x41, 0)}};
    Agent descriptions; // no ifName
    descriptions.Objects = {{Column(kDescr, 1), Tlv(0x04, "Loopback")},
                            {Column(kDescr, 4), Tlv(0x04, "PPP")},
                            {Column(kType, 1), Unsigned(0x02, 24)}};
    Agent old = names;
    old.Version1Only = true;
    Agent silent;
    silent.Silent = true;
    Agent stuck = names;
    // The first object answers everything. Asked for ifName it lies outside the column, so the
    // walk turns to ifDescr; there it gives interface 1, and the second time the same index, which
    // ends the walk with that one line.
    stuck.Stuck = true;
    Agent refusing = names;
    refusing.Status = 5;
    Agent many;
    for (uint32_t i = 1; i <= 40; ++i)
        many.Objects.push_back({Column(kName, i), Tlv(0x04, "if" + std::to_string(i))});
    struct Case {
        const char* What;
        Agent* Plays;
        RouterState State;
        std::string List;
    };
    const Case cases[] = {
        {"ifName, a control character by number", &names, RouterState::Answering,
         "1:lo 2: 7:wan0 "},
        {"ifDescr where the agent has no ifName", &descriptions, RouterState::Answering,
         "1:Loopback 4:PPP "},
        {"an agent of version 1", &old, RouterState::Answering, "1:lo 2: 7:wan0 "},
        {"no answer, or the community refused", &silent, RouterState::Silent, ""},
        {"an agent that does not advance", &stuck, RouterState::Answering, "1:Loopback "},
        {"an error status", &refusing, RouterState::Malformed, ""},
        {"more interfaces than are listed", &many, RouterState::Answering, ""},
    };
    for (const Case& c : cases) {
        fake::Reset();
        // The walk keeps the list of an agent it already knows, so without this a row could begin
        // with the last one's result.
        ForgetRouters();
        fake::g.MillisecondsPerRead = 0;
        Agent& agent = *c.Plays;
        agent.Asked = 0;
        fake::net.Peer = [&agent](fake::FakeSocket& s, uint32_t address, uint16_t port,
                                  const std::string& sent) {
            const std::string answer = agent.Answer(sent);
            if (address == kRouter && port == 1161 && !answer.empty())
                s.Inbox.push_back({kRouter, 1161, answer});
        };
        // The blank in front and the interface number after the slash are accepted and make no
        // difference to the walk, but the port has to be used: the fake answers on 1161 alone.
        ASSERT_TRUE(WalkInterfaces(" 192.168.1.1:1161/3", "c")) << c.What;
        // Up to 200 steps of 100 ms, 20 seconds by the fake clock. The limit makes a walk that
        // never ends fail the state check below instead of hanging the test.
        for (int i = 0; i < 200 && WalkedInterfaces().State == RouterState::Waiting; ++i) {
            fake::g.Milliseconds += 100;
            FollowWalk();
        }
        const InterfaceWalk& walk = WalkedInterfaces();
        EXPECT_EQ(walk.State, c.State) << c.What;
        std::string list;
        for (uint32_t i = 0; i < walk.Count; ++i)
            list += std::to_string(walk.Index[i]) + ":" + walk.Names[i] + " ";
        if (c.Plays == &many) {
            EXPECT_EQ(walk.Count, kMaxWalked);
            EXPECT_STREQ(walk.Names[kMaxWalked - 1], "if32");
        } else {
            EXPECT_EQ(list, c.List) << c.What;
        }
        EXPECT_EQ(fake::OpenSockets(), 0u) << c.What; // the walk's socket is closed at its end
        // The same agent again keeps the list; another one starts anew.
        if (c.State == RouterState::Answering) {
            EXPECT_TRUE(WalkInterfaces("192.168.1.1:1161", "c"));
            EXPECT_EQ(WalkedInterfaces().Count, walk.Count) << c.What;
        }
    }
    // A name or an empty text is refused by the call itself. With a good address but no socket,
    // further down, the call returns true and the failure shows only in the state.
    EXPECT_FALSE(WalkInterfaces("router", "c"));
    EXPECT_FALSE(WalkInterfaces("", "c"));
    // No socket to be had: the walk ends at once, not waiting for ever.
    fake::Reset();
    ForgetRouters();
    fake::net.Refuse = true;
    EXPECT_TRUE(WalkInterfaces("192.168.1.1", "c"));
    EXPECT_EQ(WalkedInterfaces().State, RouterState::Silent);
    StopWalk();
}

} // namespace

// ---- The connections window's router lines ---------------------------------------

TEST(RouterLines, FoundAndTypedRoutersBecomeLinesAndACheckedPairCountsTwice) {
    fake::Reset(); // no router asked yet
    ConnectionChoice choice;
    ParseConnections("snmp://192.168.1.1/3", &choice);
    ConnectionsViewLine view[kMaxViewLines];
    uint32_t n = BuildConnectionsView(choice, nullptr, 0, view, kMaxViewLines);
    const uint32_t found[] = {kRouter, 0xC0A80002};
    const char* unnamed[] = {"", ""};
    const char* named[] = {"", "Keenetic Omni"};
    // A found router gets its UPnP line unchecked, even where the same address is already chosen
    // by SNMP, since the two are different items. A repeated search must not add lines again, only
    // fill in a name it now has.
    n = AddRouterLines(view, n, kMaxViewLines, found, unnamed, 2, nullptr);
    // The same search again, with the name one description gave since.
    n = AddRouterLines(view, n, kMaxViewLines, found, named, 2, nullptr);
    char typed[64];
    // Turns typed text into an SNMP item, trimming the blank. A router that was typed is added as
    // checked, one that was found is not.
    ASSERT_TRUE(SnmpItemOf(" 10.0.0.1:1161/7", typed));
    n = AddRouterLines(view, n, kMaxViewLines, nullptr, nullptr, 0, typed);
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < n; ++i)
        lines.push_back(std::string(view[i].Shown) + (view[i].Checked ? " +" : " -") + " " +
                        ViewLineColumns(view[i]).Kind);
    const std::vector<std::string> want = {
        kPppRuleText + std::string(" - "),
        kMobileRuleText + std::string(" - "),
        "snmp://192.168.1.1/3 + роутер не отвечает", // chosen, no answer yet
        "upnp://192.168.1.1 - роутер UPnP, найден",
        "Keenetic Omni (192.168.0.2) - роутер UPnP, найден",
        "snmp://10.0.0.1:1161/7 + роутер не отвечает",
    };
    EXPECT_EQ(lines, want);
    EXPECT_FALSE(CountsTwice(view, n)); // routers alone
    view[0].Checked = true;             // and this PC's PPP link
    EXPECT_TRUE(CountsTwice(view, n));
    ConnectionChoice saved;
    // Only checked lines reach the saved choice, in the order of the view, so the found routers
    // left unchecked are missing from the text.
    ChoiceOfView(view, n, &saved);
    char text[256];
    FormatConnections(saved, text, sizeof text);
    EXPECT_STREQ(text, "*ppp|snmp://192.168.1.1/3|snmp://10.0.0.1:1161/7");

    // What is wrong in turn: nothing typed, no slash and interface number, a slash without its
    // number, a host that is not an address in digits, and a text that already has a scheme.
    for (const char* bad : {"", "10.0.0.1", "10.0.0.1/", "host/2", "upnp://10.0.0.1"})
        EXPECT_FALSE(SnmpItemOf(bad, typed)) << bad;
}
