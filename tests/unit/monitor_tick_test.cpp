#include "tick_fixture.h"

#include "base/number_format.h"
#include "traffic/interface_sampler.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

const int32_t kConnectionFields[] = {kFieldConnIn, kFieldConnOut, kFieldSpeedIn, kFieldSpeedOut};

TEST_F(TickTest, TheFirstTickOnlyChecksTheTrayIcon) {
    fake::g.Rows = {fake::PppRow(7, 5000, 5000)};
    MonitorTick();
    EXPECT_EQ(g_Monitor.TickArmed, 1);
    EXPECT_EQ(g_Monitor.IconConnected, 0);
    EXPECT_EQ(fake::g.TableCalls, 0u);
    for (int32_t id : kConnectionFields)
        EXPECT_EQ(Field(id), "");
}

TEST_F(TickTest, AConnectionAtStartGivesTheBaselineAndCountsNothing) {
    StartConnected(500000, 300000);
    EXPECT_EQ(fake::g.IconImage, platform::kImageConnected);
    for (int32_t id : kConnectionFields)
        EXPECT_EQ(Field(id), "0") << id;
    EXPECT_EQ(S().TotalIn, 0);
    EXPECT_EQ(S().TotalOut, 0);
    EXPECT_EQ(S().TotalAll, 0);
    EXPECT_EQ(fake::g.IconTip, "Вх.  0\nИсх. 0\nИтого 0");

    Tick(500000 + 2048, 300000 + 512);
    EXPECT_EQ(S().TotalIn, 2048);
    EXPECT_EQ(S().TotalOut, 512);
    EXPECT_EQ(S().TotalAll, 2560);
    EXPECT_EQ(Field(kFieldConnIn), "490"); // 502048 / 1024 = 490.28
    EXPECT_EQ(Field(kFieldConnOut), "293");
    EXPECT_EQ(Field(kFieldSpeedIn), "2");
    EXPECT_EQ(Field(kFieldSpeedOut), "0.500");
}

// The first connected tick takes both counters as they stand, however few
// bytes they read: what came before it is never counted, at start-up or
// after a reconnection.
TEST_F(TickTest, TheFirstConnectedTickTakesEveryCounterAsTheBaseline) {
    struct Case {
        const char* Name;
        bool Reconnect;
        uint32_t In, Out;
    } const cases[] = {
        {"60 bytes each at start", false, 60, 60},
        {"nothing yet", false, 0, 0},
        {"exactly 100 and 101", false, 100, 101},
        {"one direction small", false, 60, 500000},
        {"60 bytes each after a reconnection", true, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        if (c.Reconnect) {
            StartConnected(9000, 9000);
            Tick(20000, 20000);
            TickOffline();
            TickOffline(); // skipped
        }
        const int64_t before = S().TotalAll;
        StartConnected(c.In, c.Out);
        EXPECT_EQ(g_Monitor.LastIn, c.In);
        EXPECT_EQ(g_Monitor.LastOut, c.Out);
        EXPECT_EQ(S().TotalAll, before);
        for (int32_t id : kConnectionFields)
            EXPECT_EQ(Field(id), "0") << id;

        Tick(c.In + 240, c.Out + 240);
        EXPECT_EQ(S().TotalAll - before, 480);
        EXPECT_EQ(Field(kFieldSpeedIn), "0.234");
        EXPECT_EQ(Field(kFieldSpeedOut), "0.234");
    }
}

TEST_F(TickTest, OnlyDeltasAbove100AreCountedAndQuietBytesWait) {
    StartConnected(1000, 1000);
    Tick(1100, 1100);
    EXPECT_EQ(S().TotalIn, 0);
    EXPECT_EQ(S().TotalOut, 0);
    EXPECT_EQ(Field(kFieldSpeedIn), "0");

    Tick(1101, 1050); // in +101 from 1000, out +50
    EXPECT_EQ(S().TotalIn, 101);
    EXPECT_EQ(S().TotalOut, 0);
    EXPECT_EQ(S().TotalAll, 101); // the total follows one direction alone too
    EXPECT_EQ(g_Monitor.LastIn, 1101);
    EXPECT_EQ(g_Monitor.LastOut, 1000);
    EXPECT_EQ(Field(kFieldSpeedOut), "0");

    Tick(1101, 1101); // the waiting out bytes now exceed 100
    EXPECT_EQ(S().TotalOut, 101);
    EXPECT_EQ(S().TotalAll, 202);
    EXPECT_EQ(Field(kFieldSpeedOut), "0.099");
    EXPECT_EQ(Field(kFieldSpeedIn), "0");
    EXPECT_EQ(S().TotalAll, S().TotalIn + S().TotalOut);
}

TEST_F(TickTest, DisconnectedTicksRunEverySecondTickAndAReconnectionStartsAgain) {
    StartConnected(1000, 1000);
    Tick(5000, 6000);
    ASSERT_EQ(S().TotalIn, 4000);

    TickOffline();
    for (int32_t id : kConnectionFields)
        EXPECT_EQ(Field(id), "Нет сети");
    EXPECT_EQ(fake::g.IconImage, platform::kImageDisconnected);
    EXPECT_EQ(fake::g.IconTip, "Нет связи с сетью");
    EXPECT_EQ(g_Monitor.LastIn, 0);
    EXPECT_EQ(g_Monitor.TickArmed, 0);

    // The next offline tick is skipped, the one after it processed; the
    // fields already read "Нет сети", so neither writes them again.
    for (int32_t id : kConnectionFields)
        fake::g.Controls[platform::kPopupWindow][id].TextWrites = 0;
    TickOffline();
    EXPECT_EQ(g_Monitor.TickArmed, 1);
    TickOffline();
    EXPECT_EQ(g_Monitor.TickArmed, 0);
    for (int32_t id : kConnectionFields)
        EXPECT_EQ(fake::g.Controls[platform::kPopupWindow][id].TextWrites, 0u) << id;

    // Back: the skipped tick, then a new baseline; old counters are not counted.
    Tick(90000, 90000);
    Tick(90000, 90000);
    EXPECT_EQ(S().TotalIn, 4000);
    EXPECT_EQ(fake::g.IconImage, platform::kImageConnected);
    Tick(90500, 90500);
    EXPECT_EQ(S().TotalIn, 4500);
    EXPECT_EQ(S().TotalOut, 5500);
}

// Connected and counting on the PPP row, then one tick after a change: the
// whole table is read only when it may hold something new, otherwise the
// counted row alone, and the tick counts the same either way.
TEST_F(TickTest, TheTickReadsTheCountedRowAloneAndTheWholeTableWhenItMayHaveChanged) {
    struct Change {
        const char* Name;
        void (*Edit)(std::vector<platform::InterfaceRow>& rows);
        bool Whole;
        bool Connected; // after the tick
    };
    const Change changes[] = {
        {"the counters move", [](auto&) {}, false, true},
        {"another row's name changes", [](auto& rows) { std::strcpy(rows[0].Name, "LAN 2"); },
         false, true},
        {"a row appears", [](auto& rows) { rows.push_back(fake::LanRow(9, 0, 0)); }, true, true},
        {"the system counts another interface without a row",
         [](auto&) { fake::g.InterfacesBeyondRows = 1; }, true, true},
        {"the number of interfaces cannot be had", [](auto&) { fake::g.CountFails = true; }, true,
         true},
        {"the counted row goes, another takes its place", [](auto& rows) { rows[1].Index = 8; },
         true, true},
        {"the counted row's status changes", [](auto& rows) { rows[1].OperStatus = 2; }, true,
         false},
        {"the counted row's name changes",
         [](auto& rows) { std::strcpy(rows[1].Name, "WAN Miniport (PPPoE)"); }, true, true},
        {"the system resumed", [](auto&) { NoteSystemResumed(); }, true, true},
        {"the list of connections is shown", [](auto&) { NoteConnectionListShown(true); }, true,
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        SetUp();
        StartConnected(10000, 10000);
        Tick(20000, 20000);
        ASSERT_EQ(S().TotalIn, 10000);
        const uint32_t whole = fake::g.TableCalls;
        const uint32_t rows = fake::g.RowCalls;
        fake::g.Rows[1].InOctets = fake::g.Rows[1].OutOctets = 25000;
        c.Edit(fake::g.Rows);
        MonitorTick();
        EXPECT_EQ(fake::g.TableCalls - whole, c.Whole ? 1u : 0u);
        EXPECT_EQ(Field(kFieldConnIn) != kNoNetworkText, c.Connected) << Field(kFieldConnIn);
        if (!c.Whole) {
            EXPECT_EQ(fake::g.RowCalls - rows, 1u);
            EXPECT_EQ(S().TotalIn, 15000);
        }
    }
}

TEST_F(TickTest, TheWholeTableIsReadEveryTenSecondsAndAFailingNewerTableIsNotAskedEachTick) {
    struct Case {
        const char* Name;
        uint32_t Table2Result;
        bool ListShown;
        uint32_t Reads, Table2; // table calls, and of them the newer table's, in 30 ticks
    } const cases[] = {
        {"the newer table", platform::kNoError, false, 3, 3},
        {"the newer table while the list is shown", platform::kNoError, true, 30, 30},
        {"Windows XP: no newer table", platform::kErrorProcNotFound, true, 30, 0},
        // A whole read that tries the newer table again asks the older one too.
        {"a failing newer table", 31, true, 33, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        fake::g.Table2Result = c.Table2Result;
        StartConnected(10000, 10000);
        NoteConnectionListShown(c.ListShown);
        const uint32_t reads = fake::g.TableCalls;
        const uint32_t table2 = fake::g.Table2Calls;
        for (uint32_t i = 1; i <= 30; ++i)
            Tick(10000 + 1000 * i, 10000 + 1000 * i);
        EXPECT_EQ(fake::g.TableCalls - reads, c.Reads);
        EXPECT_EQ(fake::g.Table2Calls - table2, c.Table2);
        EXPECT_EQ(S().TotalIn, 30000);
    }
}

// A whole read costs more than its rows' share, and so does asking for the
// number of interfaces: a large table is read whole less often.
TEST_F(TickTest, ALargeTableIsReadWholeLessOftenAndItsInterfacesCountedEveryOtherTick) {
    struct Case {
        uint32_t Rows;
        uint32_t Whole, Counts; // in 60 ticks after the baseline
    } const cases[] = {{2, 6, 60}, {99, 6, 60}, {150, 2, 30}, {500, 0, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rows);
        SetUp();
        fake::g.Rows = {fake::LanRow(1, 0, 0), fake::PppRow(7, 10000, 10000)};
        for (uint32_t i = 2; i < c.Rows; ++i)
            fake::g.Rows.push_back(fake::LanRow(100 + i, 0, 0));
        MonitorTick(); // skipped
        MonitorTick(); // the baseline
        const uint32_t whole = fake::g.TableCalls;
        const uint32_t counts = fake::g.CountCalls;
        for (uint32_t i = 0; i < 60; ++i) {
            fake::g.Rows[1].InOctets += 1000;
            fake::g.Rows[1].OutOctets += 1000;
            MonitorTick();
        }
        EXPECT_EQ(fake::g.TableCalls - whole, c.Whole);
        EXPECT_EQ(fake::g.CountCalls - counts, c.Counts);
        EXPECT_EQ(S().TotalIn, 60000);
    }
}

TEST_F(TickTest, ACounterThatWrapsAt2Pow32LosesNothing) {
    StartConnected(0xFFFFF000u, 0xFFFFFF00u);
    Tick(0x00000800u, 0x00000100u); // in wrapped by 0x1000 + 0x800, out by 0x100 + 0x100
    EXPECT_EQ(S().TotalIn, 0x1800);
    EXPECT_EQ(S().TotalOut, 0x200);
    EXPECT_EQ(S().TotalAll, 0x1A00);
    EXPECT_EQ(Field(kFieldSpeedIn), "6");
    Tick(0x00001000u, 0x00000300u);
    EXPECT_EQ(S().TotalIn, 0x2000);
    EXPECT_EQ(S().TotalOut, 0x400);
}

TEST_F(TickTest, TotalsNearTheTopStayAtTheLargestNumber) {
    // Totals loaded from an edited store, a few bytes short of the top.
    g_AppState.TotalIn = INT64_MAX - 500;
    g_AppState.TotalAll = INT64_MAX - 300;
    g_AppState.TotalOut = 1000;
    StartConnected(1000, 1000);
    Tick(3000, 1200);
    EXPECT_EQ(S().TotalIn, INT64_MAX);
    EXPECT_EQ(S().TotalOut, 1200);
    EXPECT_EQ(S().TotalAll, INT64_MAX);
    Tick(6000, 1400);
    EXPECT_EQ(S().TotalIn, INT64_MAX);
    EXPECT_EQ(S().TotalAll, INT64_MAX);
}

TEST_F(TickTest, ACounterResetTakesANewBaselineForThatDirection) {
    StartConnected(900000000u, 5000);
    Tick(1000, 6000); // in fell by far more than 128 MiB: a reset, not traffic
    EXPECT_EQ(S().TotalIn, 0);
    EXPECT_EQ(S().TotalOut, 1000);
    EXPECT_EQ(g_Monitor.LastIn, 1000);
    Tick(3000, 6000);
    EXPECT_EQ(S().TotalIn, 2000);
}

TEST_F(TickTest, ANewInterfaceIndexStartsANewBaseline) {
    StartConnected(10000, 10000);
    Tick(20000, 20000, 7);
    ASSERT_EQ(S().TotalIn, 10000);
    Tick(70000, 3000, 8); // another PPP interface replaced the first one
    EXPECT_EQ(S().TotalIn, 10000);
    EXPECT_EQ(S().TotalOut, 10000);
    Tick(71000, 3500, 8);
    EXPECT_EQ(S().TotalIn, 11000);
    EXPECT_EQ(S().TotalOut, 10500);
}

TEST_F(TickTest, TrafficWhileTheTableCannotBeReadIsCountedWhenTheRowReturns) {
    StartConnected(10000, 10000);
    fake::g.TableResult = 31;
    MonitorTick();
    EXPECT_EQ(Field(kFieldSpeedIn), "0");
    EXPECT_EQ(g_Monitor.LastIn, 10000);
    EXPECT_EQ(fake::g.IconTip, "Вх.  0\nИсх. 0\nИтого 0"); // still refreshed
    fake::g.TableResult = platform::kNoError;
    Tick(15000, 12000);
    EXPECT_EQ(S().TotalIn, 5000);
    EXPECT_EQ(S().TotalOut, 2000);
}

TEST_F(TickTest, ALostTrayIconComesBackWithTheImageOfTheConnectionAsItIs) {
    fake::g.IconPresent = false; // the taskbar was re-created
    MonitorTick();               // the skipped first tick checks too
    EXPECT_TRUE(fake::g.IconPresent);
    EXPECT_EQ(fake::g.IconImage, platform::kImageDisconnected);
    const fake::TrayCall add = fake::g.TrayCalls.back();
    EXPECT_EQ(add.Message, platform::kNimAdd);
    EXPECT_EQ(add.Data.StructSize, 88u);
    EXPECT_EQ(add.Data.CallbackMessage, platform::kTrayCallbackMessage);
    EXPECT_EQ(add.Data.Image, platform::kImageDisconnected);

    // While connected the icon comes back with the connected image, also on
    // a tick that counts nothing, and keeps it.
    StartConnected(100, 100);
    ASSERT_EQ(fake::g.IconImage, platform::kImageConnected);
    fake::g.IconPresent = false;
    Tick(100, 100);
    EXPECT_EQ(fake::g.IconImage, platform::kImageConnected);
    const fake::TrayCall readd = fake::g.TrayCalls[fake::g.TrayCalls.size() - 2];
    EXPECT_EQ(readd.Message, platform::kNimAdd);
    EXPECT_EQ(readd.Data.Image, platform::kImageConnected);
    Tick(5000, 5000);
    EXPECT_EQ(fake::g.IconImage, platform::kImageConnected);
    EXPECT_EQ(S().TotalAll, 9800); // the lost icon cost no traffic

    // The connection ends: the offline image, and lost again while offline
    // (on a skipped tick and a processed one) it comes back with that image.
    TickOffline();
    EXPECT_EQ(fake::g.IconImage, platform::kImageDisconnected);
    for (int i = 0; i < 2; ++i) {
        fake::g.IconPresent = false;
        TickOffline();
        EXPECT_TRUE(fake::g.IconPresent);
        EXPECT_EQ(fake::g.IconImage, platform::kImageDisconnected) << i;
    }
}

// A month's limit used up by steady traffic: the icon is drawn again only
// when its bar steps on or changes colour, never on the other ticks.
TEST_F(TickTest, TheIconIsDrawnOnlyWhenItsBarChanges) {
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 100;
    g_AppState.TrayIconBar = 1;
    g_AppState.LimitWarnShare = 10;
    fake::g.SmallIconSize = 24;
    StartConnected(1000, 1000);
    uint32_t in = 1000;
    std::vector<TrayLook> looks;
    for (int t = 0; t < 1200; ++t) {
        in += 100 * 1024; // 100 KB a second
        Tick(in, 1000 + t * 200);
        const TrayLook look = DecideTrayLook(S(), true, 24);
        if (looks.empty() || std::memcmp(&looks.back(), &look, sizeof look) != 0)
            looks.push_back(look);
        ASSERT_EQ(fake::g.IconImage, platform::kImageTray) << t;
    }
    ASSERT_GT(S().TotalAll, 110 * kBytesPerMB);       // past the limit on the way
    EXPECT_EQ(looks.back().Bar.Color, kBarOverColor); // red at last
    EXPECT_EQ(fake::g.Drawings.size(), looks.size());
    EXPECT_LE(fake::g.Drawings.size(), size_t{BarLength(24)} + 3);
    TickOffline(); // the connection's image with the same bar
    EXPECT_EQ(fake::g.Drawings.back().Base, platform::kImageDisconnected);
    EXPECT_EQ(fake::g.Drawings.back().Bar.Filled, BarLength(24));
}

TEST_F(TickTest, MegabyteFiguresChangeAtExactlyOneMegabyte) {
    StartConnected(0, 0);
    Tick(1048575, 1);
    EXPECT_EQ(Field(kFieldTotalIn), "0");
    Tick(1048576, 1);
    // one more byte: below the threshold, waits
    EXPECT_EQ(Field(kFieldTotalIn), "0");
    Tick(1048576 + 200, 1);
    EXPECT_EQ(Field(kFieldTotalIn), "1");
    EXPECT_EQ(Field(kFieldTotalAll), "1");
}

// A month of one-second ticks with mixed traffic, quiet spells, counter
// wraps and disconnections: the totals must be exactly the bytes the
// interface carried while the program was watching a connection, less what
// was still below the threshold when a connection ended.
TEST_F(TickTest, AMonthOfTicksCountsEveryByteExactly) {
    std::mt19937_64 rng(20261222);
    fake::g.RecordTrayCalls = false;
    uint32_t in = 0xF0000000u, out = 0x1000;
    int64_t carriedIn = 0, carriedOut = 0; // counted from the baseline on
    bool counting = false;                 // a baseline has been taken
    StartConnected(in, out);
    counting = true;
    const int kTicks = 31 * 24 * 3600;
    bool connected = true;
    int skip = 0;
    for (int t = 0; t < kTicks; ++t) {
        const uint64_t r = rng();
        // Occasionally the connection drops for a while; while it is down
        // the interface is gone, and at reconnection a baseline is taken.
        if (connected && r % 200000 == 0) {
            connected = false;
            // Bytes still waiting below the threshold go with the connection.
            const uint32_t pendingIn = in - static_cast<uint32_t>(g_Monitor.LastIn);
            const uint32_t pendingOut = out - static_cast<uint32_t>(g_Monitor.LastOut);
            ASSERT_LE(pendingIn, 100u);
            ASSERT_LE(pendingOut, 100u);
            carriedIn -= pendingIn;
            carriedOut -= pendingOut;
            skip = 5 + static_cast<int>(r % 50);
        }
        if (!connected) {
            TickOffline();
            if (--skip <= 0) {
                connected = true;
                counting = false;
            }
            continue;
        }
        uint32_t dIn = 0, dOut = 0;
        switch (r >> 60) {
        case 0:
        case 1:
        case 2:
            break; // quiet
        case 3:
            dIn = static_cast<uint32_t>(r % 100);
            break; // trickle
        case 4:
            dIn = static_cast<uint32_t>((r >> 8) % 120000000);
            break; // a burst
        default:
            dIn = static_cast<uint32_t>((r >> 8) % 200000);
            dOut = static_cast<uint32_t>((r >> 32) % 30000);
        }
        in += dIn;
        out += dOut;
        if (counting) {
            carriedIn += dIn;
            carriedOut += dOut;
        }
        const bool baseline = !counting && g_Monitor.TickArmed == 1;
        Tick(in, out);
        if (!counting && g_Monitor.IconConnected == 1 && baseline)
            counting = true;
    }
    // A last burst flushes the bytes still waiting below the threshold.
    in += 5000;
    out += 5000;
    carriedIn += 5000;
    carriedOut += 5000;
    Tick(in, out);
    EXPECT_EQ(S().TotalIn, carriedIn);
    EXPECT_EQ(S().TotalOut, carriedOut);
    EXPECT_EQ(S().TotalAll, carriedIn + carriedOut);
}

// What the popup and the tray show after each tick.
struct Shown {
    std::string Texts[kLastPopupField - kFirstPopupField + 1];
    uint32_t Colors[kLastPopupField - kFirstPopupField + 1];
    int32_t Image;
    std::string Tip;
    bool operator==(const Shown& o) const {
        for (int i = 0; i <= kLastPopupField - kFirstPopupField; ++i)
            if (Texts[i] != o.Texts[i] || Colors[i] != o.Colors[i])
                return false;
        return Image == o.Image && Tip == o.Tip;
    }
};

Shown WhatIsShown() {
    Shown s;
    for (int32_t id = kFirstPopupField; id <= kLastPopupField; ++id) {
        const fake::Control& c = fake::g.Controls[platform::kPopupWindow][id];
        s.Texts[id - kFirstPopupField] = c.Text;
        s.Colors[id - kFirstPopupField] = c.HasTextColor ? c.TextColor : kDefaultTextColor;
    }
    s.Image = fake::g.IconImage;
    // The speed line alone goes out only while the pointer is over the icon:
    // what the tooltip says beside it is what is compared.
    s.Tip = fake::g.IconTip.substr(0, fake::g.IconTip.find("\nСкорость"));
    return s;
}

// An hour of ticks with traffic, quiet spells, disconnections, a limit passed
// and the taskbar re-created now and then, run twice: once as the program
// runs, once with every write sent to the system as if it had never been sent
// before. Both show the same after every tick, and the first sends a field
// text, a tooltip or an image only when what is shown changes.
TEST_F(TickTest, WhatIsShownIsSentOnlyWhenItChanges) {
    auto run = [this](bool forgetEveryTick, std::vector<Shown>* shown) {
        SetUp();
        g_AppState.LimitEnabled = 1;
        g_AppState.LimitMB = 20;
        fake::g.TrayCalls.reserve(20000);
        std::mt19937 rng(1512);
        uint32_t in = 1000, out = 1000;
        bool connected = true;
        for (int t = 0; t < 3600; ++t) {
            const uint32_t r = rng();
            if (r % 300 == 0)
                connected = !connected;
            if ((r >> 16) % 600 == 1)
                fake::g.IconPresent = false; // the taskbar was re-created
            if (forgetEveryTick) {
                ForgetPopupFieldWrites();
                ForgetShownTrayIcon();
            }
            switch (r >> 29) {
            case 0:
            case 1:
                break; // quiet
            case 2:
                in += r % 90;
                break; // below the threshold
            default:
                in += r % 60000;
                out += (r >> 8) % 3000; // steady traffic
            }
            if (connected)
                Tick(in, out);
            else
                TickOffline();
            shown->push_back(WhatIsShown());
        }
    };
    std::vector<Shown> sent, repeated;
    run(true, &repeated);
    run(false, &sent);
    ASSERT_EQ(sent.size(), repeated.size());
    for (size_t t = 0; t < sent.size(); ++t)
        ASSERT_TRUE(sent[t] == repeated[t]) << "tick " << t;
    ASSERT_GT(S().TotalAll, 25 * kBytesPerMB); // the limit was passed on the way

    // Each write of the program's run changed what a field or the tray showed.
    Shown before{};
    for (uint32_t& c : before.Colors)
        c = kDefaultTextColor;
    before.Image = platform::kImageDisconnected;
    uint32_t textChanges[kLastPopupField - kFirstPopupField + 1] = {};
    uint32_t tipChanges = 0, imageChanges = 0, adds = 0;
    for (const fake::TrayCall& c : fake::g.TrayCalls)
        adds += c.Message == platform::kNimAdd;
    for (const Shown& s : sent) {
        for (int i = 0; i <= kLastPopupField - kFirstPopupField; ++i)
            textChanges[i] += s.Texts[i] != before.Texts[i];
        tipChanges += s.Tip != before.Tip && !s.Tip.empty();
        imageChanges += s.Image != before.Image;
        before = s;
    }
    for (int32_t id = kFirstPopupField; id <= kLastPopupField; ++id)
        EXPECT_EQ(fake::g.Controls[platform::kPopupWindow][id].TextWrites,
                  textChanges[id - kFirstPopupField])
            << id;
    uint32_t tipCalls = 0, imageCalls = 0;
    for (const fake::TrayCall& c : fake::g.TrayCalls) {
        if (c.Message != platform::kNimModify)
            continue;
        tipCalls += (c.Data.Flags & platform::kNifTip) != 0;
        imageCalls += (c.Data.Flags & platform::kNifIcon) != 0;
    }
    EXPECT_GT(adds, 0u);
    // A re-added icon has lost its tooltip, so the same text is sent again.
    EXPECT_LE(tipCalls, tipChanges + adds);
    EXPECT_GE(tipCalls, tipChanges);
    EXPECT_LE(imageCalls, imageChanges);
    EXPECT_LT(tipCalls, 3600u / 4);
}

} // namespace
