// Which interfaces are counted: the "Connections" setting read, written and
// followed by the tick, over the rows of the fake interface table.

#include "app/connections_view.h"
#include "store/app_state_store.h"
#include "traffic/connection_choice.h"
#include "traffic/interface_sampler.h"

#include "fakes/fake_platform.h"
#include "fakes/fake_registry.h"
#include "tick_fixture.h"
#include "ui/popup_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::InterfaceRow;
using platform::RegRoot;

// The tests put the "Connections" value under this key straight into the fake registry. Putting it
// there changes nothing by itself: LoadAppState must run afterwards, since it is what brings the
// text into g_ConnectionsSetting and the current choice that the tick and the list then follow.
constexpr char kSettingsSub[] = "SOFTWARE\\Dravenko_tz";

// The choice a text reads into, formatted again; "<refused>" for a text the
// program cannot follow.
std::string Reformatted(const std::string& text) {
    // The choice is formatted before the verdict is looked at, so a refused text is checked as
    // well: the parser must leave the plain PPP rule behind, not the items it had read before the
    // bad one.
    ConnectionChoice choice;
    const bool usable = ParseConnections(text.c_str(), &choice);
    // The room of a name includes its end mark, which here pays for the "|" between names. The 32
    // bytes more hold "*ppp|*mobile|", 13 characters, and the final NUL.
    char out[kMaxChosenNames * platform::kInterfaceNameRoom + 32];
    FormatConnections(choice, out, sizeof out);
    if (!usable) {
        EXPECT_STREQ(out, "*ppp") << "a refused text leaves the PPP rule";
        return "<refused>";
    }
    return out;
}

// Names of the adapters of one ordinary machine, as the system gives them.
std::string NineAdapters() {
    // One name has a "*" in its middle and another a "#", so the text also shows that a star makes
    // a rule word only at the start of an item.
    return "*ppp|Подключение по локальной сети 2|Беспроводная сеть|Мобильная широкополосная "
           "связь|Подключение по локальной сети* 10|Беспроводное сетевое соединение 2|"
           "Сетевое подключение Bluetooth|VirtualBox Host-Only Network #2|"
           "Подключение по локальной сети 3|Ethernet 3";
}

TEST(Connections, TheSettingReadsIntoItemsAndBack) {
    // One character less than the room, which leaves space for the NUL: the longest name that can
    // still be accepted. With one more "x" the same name is refused below.
    const std::string longest(platform::kInterfaceNameRoom - 1, 'x');
    std::string sixteen, seventeen;
    // Overwriting the first two characters with 10, 11, 12 and so on makes the names differ while
    // each keeps the full length. Equal names would merge into one item and the limit on their
    // number would not be reached.
    for (uint32_t i = 0; i < kMaxChosenNames; ++i)
        sixteen += (i != 0 ? "|" : "") + std::string(longest).replace(0, 2, std::to_string(10 + i));
    seventeen = sixteen + "|n16";
    struct Case {
        std::string Text;
        std::string Written; // the choice formatted again
    };
    // The written form has a fixed order: *ppp, then *mobile, then the names as they came. Blanks
    // and quotes round an item go, blanks inside the quotes too, empty items vanish and repeats
    // merge, so "*mobile|*ppp|*mobile" becomes "*ppp|*mobile". Rule words are matched with their
    // case, which is why "*PPP" is refused, and one bad item refuses the whole text instead of
    // being skipped.
    const Case cases[] = {
        {"", "*ppp"}, // missing or empty: the PPP rule
        {" | |", "*ppp"},
        {"*ppp", "*ppp"},
        {"*mobile", "*mobile"},
        {"USB modem", "USB modem"},
        {" USB modem |*ppp| Wi-Fi ", "*ppp|USB modem|Wi-Fi"},
        {"\t\"Ethernet 3\"  |\" *mobile \"", "*mobile|Ethernet 3"}, // as a .reg file quotes
        {"*mobile|*ppp|*mobile", "*ppp|*mobile"},
        {"Подключение по локальной сети 2", "Подключение по локальной сети 2"},
        {NineAdapters(), NineAdapters()},
        {"*ppp|*mobile|" + sixteen, "*ppp|*mobile|" + sixteen}, // all the window can save
        {"a|" + longest + "x|b", "<refused>"},                  // longer than any system name
        {seventeen, "<refused>"},
        {"*wifi", "<refused>"}, // no such word
        {"*PPP", "<refused>"},
        {"eth1\r\neth2", "<refused>"},
        {"eth1\n", "<refused>"},
        {"eth\x01", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reformatted(c.Text), c.Written) << c.Text;
    // Keeps the sample long enough to matter: a 256-byte buffer anywhere on the way would cut it,
    // and its round trip in the table above would fail.
    EXPECT_GT(NineAdapters().size(), 255u); // in the code page, as the registry holds it

    // The text written is cut at its room.
    ConnectionChoice choice;
    ASSERT_TRUE(ParseConnections("n0|n1|n2", &choice));
    // Seven characters and the NUL fit. "n0|n1|n2" has eight characters, so the last digit is lost
    // and the text still ends properly.
    char small[8];
    FormatConnections(choice, small, sizeof small);
    EXPECT_STREQ(small, "n0|n1|n");
}

TEST(Connections, KindsInWords) {
    // Two different types, 243 and 244, share the mobile kind, so code that looks for mobile rows
    // has to accept both. Types without a kind of their own, such as 131 and 24, get the last
    // word.
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(23)), "модем PPP");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(243)), "мобильный интернет");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(244)), "мобильный интернет");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(6)), "Ethernet / USB-модем");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(71)), "Wi-Fi");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(131)), "другое");
    EXPECT_STREQ(ConnectionKindText(ConnectionKindOf(24)), "другое");
}

TEST(Connections, TheValueIsReadWithTheSettingsAndNeverMadeOrWrittenByASave) {
    fake::Reset();
    CreateDefaults();
    // CreateDefaults leaves this value out, so its absence is a normal state. It loads as an empty
    // text, which stands for the PPP rule.
    EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, "Connections"), nullptr);
    AppState state{};
    LoadAppState(state);
    EXPECT_STREQ(g_ConnectionsSetting, "");
    EXPECT_TRUE(CurrentConnectionChoice().Ppp);
    // An ordinary save must not create the value. SaveConnectionChoice, used further down, is the
    // call that writes it.
    SaveAppState(state);
    EXPECT_EQ(fake::FindValue(RegRoot::LocalMachine, kSettingsSub, "Connections"), nullptr);

    fake::PutText(RegRoot::LocalMachine, kSettingsSub, "Connections", "*mobile|USB modem");
    LoadAppState(state);
    EXPECT_STREQ(g_ConnectionsSetting, "*mobile|USB modem");
    // The PPP rule is a default for an empty setting, not a permanent part of it: once the text
    // names anything else, PPP counts only if "*ppp" is there too.
    EXPECT_FALSE(CurrentConnectionChoice().Ppp);
    EXPECT_TRUE(CurrentConnectionChoice().Mobile);
    // An assertion that stops the test, because the next line reads the first name.
    ASSERT_EQ(CurrentConnectionChoice().NameCount, 1u);
    EXPECT_STREQ(CurrentConnectionChoice().Names[0], "USB modem");

    ConnectionChoice choice{};
    choice.Ppp = true;
    choice.NameCount = 1;
    std::strcpy(choice.Names[0], "Wi-Fi");
    // No LoadAppState follows. The save has to replace the current choice as well as the registry
    // text, so the next tick already follows it: Mobile, on until now, is off at once.
    EXPECT_TRUE(SaveConnectionChoice(choice));
    EXPECT_EQ(fake::ValueText(RegRoot::LocalMachine, kSettingsSub, "Connections"), "*ppp|Wi-Fi");
    EXPECT_TRUE(CurrentConnectionChoice().Ppp);
    EXPECT_FALSE(CurrentConnectionChoice().Mobile);
}

// ---- The rows counted, tick by tick ----------------------------------------------

InterfaceRow Ppp(uint32_t in) {
    // The same number goes into both directions, here and in Row, so one expected total serves for
    // TotalIn and TotalOut.
    return fake::PppRow(7, in, in);
}
// The bits give the width of the row's counters. A 32-bit counter that goes back has wrapped and
// the difference is taken modulo 2^32, while a 64-bit one that goes back starts a new baseline.
InterfaceRow Row(uint32_t index, uint32_t type, const char* name, uint64_t in, uint8_t bits = 64) {
    return fake::NamedRow(index, type, name, in, in, bits);
}
InterfaceRow Filtered(InterfaceRow row) {
    row.Filter = true;
    return row;
}
// The index can be changed while the name stays, which is how the cases below show a modem plugged
// in again, or two rows of one name.
InterfaceRow Usb(uint64_t in, uint32_t index = 11) {
    return Row(index, platform::kIfTypeEthernet, "USB modem", in);
}

struct Step {
    std::vector<InterfaceRow> Rows;
    // A running total since the baseline tick, not the traffic of this step. A step that repeats
    // the number before it therefore says that its tick counted nothing.
    int64_t Total;             // TotalIn (and TotalOut: both directions move alike) after it
    bool ResumeBefore = false; // the system came back from sleep before this tick
    // Sets how large a jump may be and still count as traffic: the bound is 1,250,000,000 bytes
    // for each second, so 3,750,000,000 after 3 seconds.
    uint32_t Seconds = 1;      // since the tick before
};

struct Case {
    const char* Name;
    const char* Setting;
    std::vector<Step> Steps; // the first is the baseline tick
};

class ChosenRows : public TickTest {};

TEST_F(ChosenRows, TheTickCountsTheRowsTheSettingChooses) {
    // Two things happen in the case that uses this. From 2^32 - 500 to 2^32 + 700 gives 1200, with
    // no wrap at 2^32. The move to 3 * 2^32 is then over 8 thousand million bytes in one second,
    // beyond the bound, so it becomes a new baseline and the total stays 1200.
    const uint64_t k4G = 4294967296ull;
    // Some totals worked out. The 32-bit wrap: 0x200 - 0xFFFFFF00 modulo 2^32 is 0x300. The bound:
    // 1,250,000,001 bytes in a second is refused and 1,250,000,000 counted; 5,000,000,000 in 3
    // seconds is refused, 12,000,000,000 in 10 counted. The quiet row: 2,000,000,000 would pass if
    // spread over the four seconds since the baseline, but the row was read one second ago. The
    // resume: 90000 and 80000 become baselines, then 150 + 250 lifts 500 to 900. A refused reading
    // is still the base of the next difference.
    const Case cases[] = {
        {"default: the PPP row only",
         "",
         {{{fake::LanRow(1, 0, 0), Usb(0), Row(3, 243, "MBB", 0), Ppp(1000)}, 0},
          {{fake::LanRow(1, 5000, 5000), Usb(7000), Row(3, 243, "MBB", 900), Ppp(1500)}, 500}}},
        {"*ppp: the same", "*ppp", {{{Usb(0), Ppp(1000)}, 0}, {{Usb(7000), Ppp(1500)}, 500}}},
        {"*mobile: every mobile row, both kinds",
         "*mobile",
         {{{Ppp(0), Row(3, 243, "GSM", 100), Row(4, 244, "CDMA", 0)}, 0},
          {{Ppp(9000), Row(3, 243, "GSM", 400), Row(4, 244, "CDMA", 250)}, 550}}},
        {"*mobile: a row of a name seen before, and filter rows, count no more",
         "*mobile",
         {{{Row(3, 243, "GSM", 100), Row(4, 243, "GSM", 100),
            Filtered(Row(5, 243, "GSM-QoS", 100))},
           0},
          {{Row(3, 243, "GSM", 400), Row(4, 243, "GSM", 400),
            Filtered(Row(5, 243, "GSM-QoS", 400))},
           300}}},
        {"a name: that row only",
         "USB modem",
         {{{Ppp(0), Usb(100)}, 0}, {{Ppp(9000), Usb(1100)}, 1000}}},
        {"the description names a row too",
         "Adapter",
         {{{Ppp(0), Usb(100)}, 0}, {{Ppp(9000), Usb(1100)}, 1000}}},
        {"a system name with blanks at its ends is the trimmed name",
         " \"Wi-Fi 2\" ",
         {{{Ppp(0), Row(12, platform::kIfTypeWifi, " Wi-Fi 2  ", 100)}, 0},
          {{Ppp(9000), Row(12, platform::kIfTypeWifi, " Wi-Fi 2  ", 1100)}, 1000}}},
        {"several items: the traffic added",
         "*ppp|USB modem",
         {{{Ppp(1000), Usb(100)}, 0}, {{Ppp(1500), Usb(1100)}, 1500}}},
        {"a row chosen twice counts once",
         "*ppp|WAN Miniport (PPP)",
         {{{Ppp(1000)}, 0}, {{Ppp(1500)}, 500}}},
        {"an unknown name counts nothing",
         "No such adapter",
         {{{Ppp(0), Usb(0)}, 0}, {{Ppp(9000), Usb(9000)}, 0}}},
        {"a tunnel over the counted link is not counted",
         "*ppp",
         {{{Ppp(0), Row(20, 131, "VPN", 0), Row(21, 53, "TAP", 0)}, 0},
          {{Ppp(1000), Row(20, 131, "VPN", 900), Row(21, 53, "TAP", 900)}, 1000}}},
        {"a tunnel chosen by its name is",
         "VPN",
         {{{Ppp(0), Row(20, 131, "VPN", 0)}, 0}, {{Ppp(1000), Row(20, 131, "VPN", 900)}, 900}}},
        {"of two rows of one name the first counts",
         "USB modem",
         {{{Usb(100, 11), Usb(5000, 12)}, 0}, {{Usb(300, 11), Usb(9000, 12)}, 200}}},
        {"a name on a new index: a new baseline, then counting goes on",
         "USB modem",
         {{{Usb(100, 11)}, 0},
          {{Usb(600, 11)}, 500},
          {{}, 500}, // unplugged: offline, and the next tick is skipped
          {{Usb(40, 15)}, 500},
          {{Usb(240, 15)}, 500}, // plugged in again: the baseline
          {{Usb(1240, 15)}, 1500}}},
        {"64-bit counters past 2^32 are counted as they stand",
         "USB modem",
         {{{Usb(k4G - 500)}, 0}, {{Usb(k4G + 700)}, 1200}, {{Usb(3 * k4G)}, 1200}}},
        {"32-bit counters wrap",
         "Old modem",
         {{{Row(9, 6, "Old modem", 0xFFFFFF00u, 32)}, 0},
          {{Row(9, 6, "Old modem", 0x200u, 32)}, 0x300}}},
        {"the same row read from the other table: a new baseline",
         "Old modem",
         {{{Row(9, 6, "Old modem", 5000, 32)}, 0},
          {{Row(9, 6, "Old modem", 6000, 64)}, 0},
          {{Row(9, 6, "Old modem", 7000, 64)}, 1000}}},
        {"a 64-bit counter going back: a new baseline",
         "USB modem",
         {{{Usb(900000)}, 0}, {{Usb(100)}, 0}, {{Usb(700)}, 600}}},
        {"a jump beyond 10 Gbit/s in the time since: a new baseline",
         "USB modem",
         {{{Usb(1000)}, 0},
          {{Usb(1000ull + 1250000001ull)}, 0},
          {{Usb(1250001001ull + 2000)}, 2000},
          {{Usb(1250003001ull + 1250000000ull)}, 1250002000}, // exactly the bound: traffic
          {{Usb(2500003001ull + 5000000000ull)}, 1250002000, false, 3},
          {{Usb(7500003001ull + 12000000000ull)}, 13250002000, false, 10}}},
        {"a quiet row's jump is bounded by the time since it was read, not since it counted",
         "USB modem",
         {{{Usb(1000)}, 0},
          {{Usb(1000)}, 0},
          {{Usb(1000)}, 0},
          {{Usb(1000)}, 0},
          {{Usb(1000 + 2000000000ull)}, 0},
          {{Usb(2000001000ull + 700)}, 700}}},
        {"the bound holds for the default rule too",
         "",
         {{{Ppp(1000)}, 0}, {{Ppp(1000 + 1300000000u)}, 0}, {{Ppp(1300001000u + 150)}, 150}}},
        {"after a resume the counters moved meanwhile are not counted",
         "*ppp|USB modem",
         {{{Ppp(1000), Usb(1000)}, 0},
          {{Ppp(1200), Usb(1300)}, 500},
          {{Ppp(90000), Usb(80000)}, 500, true},
          {{Ppp(90150), Usb(80250)}, 900}}},
    };
    for (const Case& c : cases) {
        // Called again for each case, so that totals, baselines and the fake machine of the case
        // before do not leak into this one.
        SetUp();
        fake::PutText(RegRoot::LocalMachine, kSettingsSub, "Connections", c.Setting);
        AppState loaded{};
        // Has to come after the text is put into the registry and before the first tick, or the
        // case would run under the setting loaded earlier.
        LoadAppState(loaded);
        MonitorTick(); // the first only arms
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const Step& step = c.Steps[i];
            // Adds only the seconds beyond the first: a step of 3 moves the clock 2000 ms here,
            // and the default of 1 moves it by nothing.
            fake::g.Milliseconds += (step.Seconds - 1) * 1000;
            fake::g.Rows = step.Rows;
            // The note comes after the new rows are in place and before the tick, so that tick
            // takes the moved counters as a baseline instead of traffic.
            if (step.ResumeBefore)
                NoteSystemResumed();
            MonitorTick();
            EXPECT_EQ(S().TotalIn, step.Total) << c.Name << ", tick " << i;
            EXPECT_EQ(S().TotalOut, step.Total) << c.Name << ", tick " << i;
        }
    }
}

InterfaceRow WithStatus(InterfaceRow row, uint32_t status) {
    row.OperStatus = status;
    return row;
}

// Connected means a link the user pays for is up: a row the setting counts,
// with its operating status up, whatever else the machine has.
TEST_F(ChosenRows, TheMachineIsConnectedWhenACountedRowIsUp) {
    using platform::kOperStatusUp;
    // Up, but chosen by none of the settings below, so it must never make the machine connected.
    const InterfaceRow wifi = Row(30, platform::kIfTypeWifi, "Wi-Fi", 0);
    // Hides the Case of the tick test within this function. Status 5 appears with both answers: it
    // means up for a row of the older table, as the PPP row is, and dormant, so not up, for a row
    // of the newer one. The number alone does not decide; the table the row came from does.
    struct Case {
        const char* Name;
        const char* Setting;
        std::vector<InterfaceRow> Rows;
        bool Connected;
    } const cases[] = {
        {"the PPP call up (older table)", "", {fake::LanRow(1, 0, 0), Ppp(0)}, true},
        {"a PPP row reported operational", "", {WithStatus(Ppp(0), 5)}, true},
        {"the PPP row there but its call down", "", {WithStatus(Ppp(0), 2)}, false},
        {"home Wi-Fi up, the modem unplugged", "", {fake::LanRow(1, 0, 0), wifi}, false},
        {"nothing at all", "", {}, false},
        {"a chosen row up (newer table)", "USB modem", {Ppp(0), Usb(0)}, true},
        {"a chosen row down", "USB modem", {Ppp(0), WithStatus(Usb(0), 2)}, false},
        {"a chosen row dormant", "USB modem", {WithStatus(Usb(0), 5)}, false},
        {"a chosen row with the older table's up", "Old", {Row(9, 6, "Old", 0, 32)}, true},
        {"one of two counted rows up", "*ppp|USB modem", {WithStatus(Ppp(0), 2), Usb(0)}, true},
        {"a tunnel up over nothing counted",
         "*ppp",
         {Row(20, platform::kIfTypeTunnel, "VPN", 0), wifi},
         false},
        {"a mobile row up", "*mobile", {Row(3, 243, "LTE", 0)}, true},
        {"a filter driver's row up",
         "*mobile",
         {WithStatus(Row(3, 243, "LTE", 0), 2), Filtered(Row(4, 243, "LTE-QoS", 0))},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        fake::PutText(RegRoot::LocalMachine, kSettingsSub, "Connections", c.Setting);
        AppState loaded{};
        LoadAppState(loaded);
        // The rows stand before both ticks. The first tick does not look at them, so the state
        // checked below comes from the second one.
        fake::g.Rows = c.Rows;
        MonitorTick(); // the first only arms
        MonitorTick();
        // The icon and the popup field must agree. A connected case shows "0" and not the
        // no-network text, since the link is up though no bytes have moved yet.
        EXPECT_EQ(fake::g.IconImage,
                  c.Connected ? platform::kImageConnected : platform::kImageDisconnected);
        EXPECT_EQ(Field(kFieldConnIn), c.Connected ? "0" : kNoNetworkText);
    }
}

// A name without a row has no index to ask for, so the whole table must be searched at each tick,
// even though the PPP row beside it is already found. Once every item has its row, the rows are
// read singly and the table is left alone.
TEST_F(ChosenRows, AChosenNameWithoutARowHasEveryTickReadTheWholeTableUntilItComes) {
    fake::PutText(RegRoot::LocalMachine, kSettingsSub, "Connections", "*ppp|USB modem");
    AppState loaded{};
    LoadAppState(loaded);
    fake::g.Rows = {Ppp(1000)};
    MonitorTick(); // the first only arms
    for (uint32_t i = 0; i < 5; ++i)
        MonitorTick();
    // Six ticks have run but five tables were read: the arming tick reads none.
    EXPECT_EQ(fake::g.TableCalls, 5u);
    fake::g.Rows = {Ppp(1000), Usb(1000)};
    for (uint32_t i = 0; i < 5; ++i)
        MonitorTick();
    // Of these five ticks the first finds the modem in the table, and the other four add no table
    // read.
    EXPECT_EQ(fake::g.TableCalls, 6u); // the modem plugged in; then its row alone
}

TEST_F(ChosenRows, TheListShowsEveryRowWithItsKindItsBytesSinceTheStartAndWhetherItCounts) {
    fake::PutText(RegRoot::LocalMachine, kSettingsSub, "Connections", "USB modem|*mobile");
    AppState loaded{};
    LoadAppState(loaded);
    // The counters stand still over the two ticks that follow, so the origins are the same
    // whichever of the ticks notes them. "Old" starts 16 below 2^32 so that its counter wraps at
    // the next change.
    fake::g.Rows = {Ppp(1000), Usb(5000), Row(3, 243, "MBB", 0), Row(9, 6, "Old", 0xFFFFFFF0u, 32)};
    MonitorTick();
    MonitorTick();
    fake::g.Rows = {Ppp(3000), Usb(5400), Row(3, 243, "MBB", 10), Row(9, 6, "Old", 0x10u, 32)};
    MonitorTick();

    ConnectionLine lines[8];
    // Asserted, because the loop below reads four lines.
    ASSERT_EQ(ListConnections(lines, 8), 4u);
    struct Want {
        const char* Name;
        ConnectionKind Kind;
        int64_t Since;
        bool Counted;
    };
    // The lines come in the order of the table. An uncounted row still has its bytes listed: PPP
    // shows 2000 with Counted false. "Old" wraps from 0xFFFFFFF0 to 0x10, which is 0x20 bytes.
    const Want want[] = {{"WAN Miniport (PPP)", ConnectionKind::Ppp, 2000, false},
                         {"USB modem", ConnectionKind::Ethernet, 400, true},
                         {"MBB", ConnectionKind::Mobile, 10, true},
                         {"Old", ConnectionKind::Ethernet, 0x20, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(lines[i].Name, want[i].Name);
        EXPECT_EQ(lines[i].Kind, want[i].Kind) << want[i].Name;
        EXPECT_EQ(lines[i].InSinceStart, want[i].Since) << want[i].Name;
        EXPECT_EQ(lines[i].OutSinceStart, want[i].Since) << want[i].Name;
        EXPECT_EQ(lines[i].Counted, want[i].Counted) << want[i].Name;
    }
    // The modem's 400 and the mobile row's 10; the bytes of the two uncounted rows stay out.
    EXPECT_EQ(S().TotalIn, 410);
    // With less room than rows, the list is cut and the result is the number of lines filled, not
    // the number of rows.
    EXPECT_EQ(ListConnections(lines, 2), 2u);
    // With a failing table read the list is empty; the lines filled by the calls before are not to
    // be used.
    fake::g.TableResult = 31;
    EXPECT_EQ(ListConnections(lines, 8), 0u);
}

TEST_F(ChosenRows, TheListCountsFromTheProgramsStartEvenWhenItStartedOffline) {
    // Start-up notes the rows; the first connection comes ticks later.
    fake::g.Rows = {Row(41, 6, "Tethered phone", 7000), Row(42, 71, "Hotspot", 100)};
    // Must run before the counters move. The list subtracts these noted values, so without this
    // call the phone's first 2500 bytes, from 7000 to 9500, could be missing.
    NoteConnectionOrigins();
    MonitorTick();
    fake::g.Rows = {Row(41, 6, "Tethered phone", 9500), Row(42, 71, "Hotspot", 100),
                    Row(43, 243, "LTE", 300)}; // plugged in while offline
    MonitorTick();
    fake::g.Rows = {Row(41, 6, "Tethered phone", 12000), Row(42, 71, "Hotspot", 900),
                    Row(43, 243, "LTE", 1300)};
    MonitorTick();
    ConnectionLine lines[8];
    ASSERT_EQ(ListConnections(lines, 8), 3u);
    // The first two rows count from the start-up note: 12000 - 7000 and 900 - 100. LTE was not
    // there then, so it counts from the 300 it had when a tick first saw it: 1300 - 300. What a
    // row carried before it was first seen is not shown as the program's traffic.
    EXPECT_EQ(lines[0].InSinceStart, 5000);
    EXPECT_EQ(lines[1].InSinceStart, 800);
    EXPECT_EQ(lines[2].InSinceStart, 1000);
    EXPECT_EQ(S().TotalIn, 0); // offline: nothing counted
}

// The outgoing bytes are half the incoming ones, so a view that showed the wrong direction would
// be caught. Counted is not set, so the checks expected below have to come from the choice and not
// from the line.
ConnectionLine Listed(const char* name, const char* description, ConnectionKind kind, int64_t in) {
    ConnectionLine line{};
    std::strcpy(line.Name, name);
    std::strcpy(line.Description, description);
    line.Kind = kind;
    line.InSinceStart = in;
    line.OutSinceStart = in / 2;
    return line;
}

TEST(ConnectionsView, TheRulesTheInterfacesOnceByNameAndTheChosenNamesThatAreGone) {
    ConnectionChoice choice;
    ParseConnections("USB modem|*mobile|Realtek PCIe GbE|Old modem", &choice);
    // The second "USB modem" must disappear from the view: the first line of a name wins, with its
    // 5.5 Mb and not the 99 bytes.
    const ConnectionLine listed[] = {
        Listed("lo", "Loopback", ConnectionKind::Other, 0),
        Listed("USB modem", "RNDIS", ConnectionKind::Ethernet, 5 * 1048576 + 524288),
        Listed("USB modem", "RNDIS", ConnectionKind::Ethernet, 99), // a removed one's row
        Listed("Ethernet", "Realtek PCIe GbE", ConnectionKind::Ethernet,
               int64_t{20000} * 1048576), // by description
    };
    ConnectionsViewLine view[kMaxViewLines];
    const uint32_t n = BuildConnectionsView(choice, listed, 4, view, kMaxViewLines);
    struct Want {
        ViewLineKind Kind;
        const char* Shown;
        const char* Item;
        bool Checked;
        const char* KindText;
        const char* In;
    };
    // The two rules come first, then the present interfaces in table order, then chosen names
    // without an interface. Item is the text that goes back into the setting: "Ethernet" was
    // chosen by its description, so its Item is that description while Shown is the name. Amounts
    // have one decimal after a comma and change unit as they grow: 20000 Mb / 1024 gives "19,5
    // Гб".
    const Want want[] = {
        {ViewLineKind::PppRule, kPppRuleText, "", false, "", ""},
        {ViewLineKind::MobileRule, kMobileRuleText, "", true, "", ""},
        {ViewLineKind::Present, "lo", "lo", false, "другое", "0,0 Мб"},
        {ViewLineKind::Present, "USB modem", "USB modem", true, "Ethernet / USB-модем", "5,5 Мб"},
        {ViewLineKind::Present, "Ethernet", "Realtek PCIe GbE", true, "Ethernet / USB-модем",
         "19,5 Гб"},
        {ViewLineKind::Gone, "Old modem", "Old modem", true, "нет в системе", ""},
    };
    ASSERT_EQ(n, 6u);
    for (uint32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(want[i].Shown);
        EXPECT_EQ(view[i].Kind, want[i].Kind);
        EXPECT_STREQ(view[i].Shown, want[i].Shown);
        EXPECT_STREQ(view[i].Item, want[i].Item);
        EXPECT_EQ(view[i].Checked, want[i].Checked);
        EXPECT_STREQ(ViewLineColumns(view[i]).Kind, want[i].KindText);
        EXPECT_STREQ(ViewLineColumns(view[i]).In, want[i].In);
    }

    // The checks made into the setting: as it was, then with lo and the PPP
    // rule added and the gone one dropped; nothing checked is no choice.
    char text[600];
    ConnectionChoice back;
    ChoiceOfView(view, n, &back);
    FormatConnections(back, text, sizeof text);
    EXPECT_STREQ(text, "*mobile|USB modem|Realtek PCIe GbE|Old modem");
    // The lines are addressed by their place in the view: 0 is the PPP rule, 2 is "lo" and 5 is
    // the gone "Old modem".
    view[0].Checked = view[2].Checked = true;
    view[5].Checked = false;
    ChoiceOfView(view, n, &back);
    FormatConnections(back, text, sizeof text);
    // Names are written in the order of the view, not in the order they were checked, so "lo"
    // comes before "USB modem".
    EXPECT_STREQ(text, "*ppp|*mobile|lo|USB modem|Realtek PCIe GbE");
    // An empty setting reads as the PPP rule, so a view with nothing checked cannot be kept as a
    // setting of its own. This function tells that state apart before a choice is made from the
    // view.
    EXPECT_TRUE(AnyChecked(view, n));
    for (uint32_t i = 0; i < n; ++i)
        view[i].Checked = false;
    EXPECT_FALSE(AnyChecked(view, n));
    // With room for three lines the view stops after the two rules and "lo", and returns what it
    // filled.
    EXPECT_EQ(BuildConnectionsView(choice, listed, 4, view, 3), 3u);
}

} // namespace
