#include "traffic/monitor_tick.h"

#include "base/number_format.h"
#include "base/saturating.h"
#include "history/statistics_text.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "store/app_state_store.h"
#include "traffic/interface_sampler.h"
#include "traffic/limit.h"
#include "traffic/popup_rules.h"
#include "traffic/router_poll.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

#include <cstdint>

MonitorState g_Monitor{};

const char kNoNetworkText[] = "Нет сети";
const char kNewPeriodTitle[] = "Начался новый расчётный период";

namespace {

constexpr uint32_t kNewPeriodBalloonTimeout = 30000;
constexpr uint32_t kHistoryBalloonTimeout = 30000;

// The totals in the order of their fields on the popup.
constexpr int64_t AppState::*kShownTotals[3] = {&AppState::TotalIn, &AppState::TotalOut,
                                                &AppState::TotalAll};

void SetField(int32_t control, const char* text) {
    SetPopupFieldText(control, text);
}

// The popup's fields of a direction (0 incoming, 1 outgoing) are the
// incoming one's and the next but one; the connection's four fields come
// one after the other that way.
static_assert(kFieldConnOut == kFieldConnIn + 2 && kFieldSpeedIn == kFieldConnOut + 2 &&
                  kFieldSpeedOut == kFieldSpeedIn + 2 && kFieldTotalOut == kFieldTotalIn + 2 &&
                  kFieldTotalAll == kFieldTotalOut + 2,
              "the outgoing fields follow the incoming ones");

// The tray icon as the connection and the limit have it now.
void ShowConnectionLook(bool connected) {
    ShowTrayLook(DecideTrayLook(g_AppState, connected, platform::SmallIconSize()));
}

// Counts one direction: returns the bytes it moved, which are added to its
// total unless they are free.
int64_t CountDirection(int d, int64_t now, int64_t delta, bool firstConnectedTick, bool free) {
    int64_t& last = d != 0 ? g_Monitor.LastOut : g_Monitor.LastIn;
    int64_t& total = d != 0 ? g_AppState.TotalOut : g_AppState.TotalIn;
    const int32_t shift = 2 * d;
    if (firstConnectedTick) {
        // The baseline, whatever the counter reads: bytes the connection
        // carried before this tick are not counted, a few of them neither.
        last = now;
        return 0;
    }
    if (now > 0 && delta > 100) {
        last = now;
        SetField(kFieldConnIn + shift, FormatKB(now).Text);
        SetField(kFieldSpeedIn + shift, FormatSpeed(delta).Text);
        if (free)
            return delta;
        // Up to the largest number a total holds and no further: one loaded
        // from an edited store near the top must not wrap round to negative.
        total = AddSaturated(total, delta);
        SetField(kFieldTotalIn + shift, FormatMB(total).Text);
        return delta;
    }
    SetField(kFieldSpeedIn + shift, "0");
    return 0;
}

void ConnectedTick(const FadeRequest& tickRequest) {
    MonitorState& m = g_Monitor;
    AppState& s = g_AppState;

    const bool firstConnectedTick = m.IconConnected != 1;
    if (firstConnectedTick) {
        m.IconConnected = 1;
        for (int32_t field = kFieldConnIn; field <= kFieldSpeedOut; field += 2)
            SetField(field, "0");
        ForgetCountedRows();
    }

    const TickSample& sample = InterfaceSampler();
    static constexpr int64_t TickSample::*kCounters[2] = {&TickSample::In, &TickSample::Out};
    // Without a counted row the counters read 0: nothing is counted, and the
    // bytes not counted yet wait for the rows to come back.
    int64_t delta[2];
    for (int d = 0; d < 2; ++d) {
        int64_t& last = d != 0 ? m.LastOut : m.LastIn;
        const int64_t counter = sample.*kCounters[d];
        delta[d] = counter - last;
        if (sample.Found && !firstConnectedTick) {
            delta[d] = sample.Delta[d];
            // A counted row whose counters became a new baseline (another
            // interface in the counted one's place, a reset, a jump no link
            // could carry): counting goes on from its new counters.
            if (sample.Rebased[d])
                last = counter;
        }
    }

    // A router's bytes come with its answers, every few seconds: while they
    // move, the ticks between the answers are ticks with traffic too.
    PopupConnectedRule(RouterTrafficRecent() && delta[0] < 100 ? 100 : delta[0], delta[1],
                       tickRequest);

    // The total that counts against the limit, as it stood before this tick.
    const int64_t counted = CountedTotal(s);

    // The bytes of a tick that ends inside the tariff's free hours are free,
    // all of them: they go to the day's history apart and into no total.
    const platform::LocalTime now = platform::GetLocalDateTime();
    const bool free = InFreeHours(s.Free, now.Hour, now.Minute);
    int64_t moved[2];
    bool counting[2];
    for (int d = 0; d < 2; ++d) {
        moved[d] = CountDirection(d, sample.*kCounters[d], delta[d], firstConnectedTick, free);
        counting[d] = moved[d] != 0;
    }
    const bool moving = counting[0] || counting[1];
    if (moving)
        AcceptCounted(counting);

    // The total of both directions grows by exactly what the directions
    // gained, so it never falls behind their sum; the limit is looked at on
    // every tick that counted something, whichever direction it was.
    RecordTickTraffic(moved[0], moved[1], free);
    if (moving && !free) {
        s.TotalAll = AddSaturated(s.TotalAll, moved[0] + moved[1]);
        SetField(kFieldTotalAll, FormatMB(s.TotalAll).Text);
        EvaluateLimit(counted);
        WarnOfPace();
    }

    char limitLine[48];
    LimitTooltipLine(counted, limitLine);
    char standingLine[48];
    LimitStandingLine(s, standingLine);
    Tooltip tip;
    StartTooltip(tip, TooltipRoom(CurrentWindowsClass()));
    BuildTooltip(tip, TooltipFigures{s.TotalIn, s.TotalOut, s.TotalAll, limitLine, standingLine,
                                     moving, moved[0], moved[1]});
    OfferTrayTooltip(tip);
    ShowConnectionLook(true);

    if (++m.TicksSinceSave >= 60) {
        m.TicksSinceSave = 0;
        SaveCountsAndHistory();
    }
}

void DisconnectedTick(const FadeRequest& tickRequest) {
    // Counting routers alone, none of which answers: the tooltip says so.
    const bool routerSilent = OnlySilentRouters();
    MonitorState& m = g_Monitor;
    PopupOfflineRule(tickRequest);
    for (int32_t field = kFieldConnIn; field <= kFieldSpeedOut; field += 2)
        SetField(field, kNoNetworkText);
    m.LastIn = 0;
    m.LastOut = 0;
    m.TickArmed = 0;
    NoteConnectionOrigins(); // interfaces that come up meanwhile, for the list

    if (m.TicksSinceSave > 0) {
        m.TicksSinceSave = 0;
        SaveCountsAndHistory(); // once, when a connection ends
    }

    m.IconConnected = 0;
    ShowConnectionLook(false);
    SetTrayTooltip(routerSilent ? kTooltipRouterSilent : kTooltipOffline);
}

} // namespace

void NoteSystemResumed() {
    ForgetCountedRows();
    ReadWholeTableNextTick(); // the interfaces may be others now
}

void MonitorTick() {
    // The fade thread gets its own copy of this; the opacity is the one the
    // tick started with.
    const FadeRequest tickRequest{0, g_AppState.Opacity, platform::kPopupWindow};
    MonitorState& m = g_Monitor;
    if (!EnsureTrayIconShown(kTrayIconId, platform::kTrayHostWindow)) {
        // The shell lost the icon (the taskbar was made again): it comes
        // back with the image that stands for the connection as it is now.
        AddTrayIcon(m.IconConnected == 1 ? platform::kImageConnected
                                         : platform::kImageDisconnected);
    }
    FollowPeriod(BeginHistoryTick());
    // What the history could not read or write, said in the tick after it
    // happened.
    while (const HistoryNotice* notice = TakeHistoryNotice())
        ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, notice->Title, notice->Text,
                        kHistoryBalloonTimeout, platform::kNiifWarning);
    // What the start found in the settings key that it could not use, once.
    SettingsNotice settings;
    if (TakeSettingsNotice(&settings))
        ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, settings.Title, settings.Text,
                        kHistoryBalloonTimeout, platform::kNiifWarning);
    // Routers are asked on every tick, a skipped one too, so that an
    // exchange never waits a tick for nothing.
    PollRouters();
    if (m.TickArmed == 0) {
        m.TickArmed = 1;
        return;
    }
    // Connected means a link the user pays for is up: a counted row is there
    // with its operating status up. A route or a LAN elsewhere does not count.
    if (ReadCountedRows())
        ConnectedTick(tickRequest);
    else
        DisconnectedTick(tickRequest);
}

void ClearTrafficHistory(AppState& state) {
    for (int64_t AppState::*total : kShownTotals)
        state.*total = 0;
    state.LimitMessageCount = 0;
    for (int32_t field : kTotalFields)
        SetPopupFieldText(field, "0");
    UnmarkLimit();
}

void ResetCountersByHand() {
    ClearTrafficHistory(g_AppState);
    TakeDownLimitBalloon(); // it spoke of the totals just reset
    ForgetNewPeriod();
    NoteCountersReset();
}

// The clock was ahead when the last period began: the totals and the
// warning state are again the ended period's with what was counted since on
// top, shown, marked against the limit and saved. history.csv has nothing
// new, and the period's own record was written first.
void TakeBackNewPeriod(const PeriodTotals& restored) {
    AppState& s = g_AppState;
    s.TotalAll = restored.All;
    s.TotalIn = restored.In;
    s.TotalOut = restored.Out;
    s.LimitMessageCount = restored.MessageCount;
    ShowTotals();
    MarkLimit(s);
    SaveAppState(s);
}

void ShowTotals() {
    for (int32_t t = 0; t < 3; ++t)
        SetField(kFieldTotalIn + 2 * t, FormatMB(g_AppState.*kShownTotals[t]).Text);
}

void FollowPeriod(const PeriodChange& change) {
    if (change.TakenBack)
        TakeBackNewPeriod(change.Restored);
    if (change.Began)
        StartNewPeriod();
}

void StartNewPeriod() {
    const int64_t finished = g_AppState.TotalAll;
    ClearTrafficHistory(g_AppState);
    SaveCountsAndHistory();
    char text[96];
    char figure[24];
    FormatAmountFigure(finished, figure);
    JoinText(text, "Трафик за прошедший период: ", figure, "");
    ShowTrayBalloon(kTrayIconId, platform::kTrayHostWindow, kNewPeriodTitle, text,
                    kNewPeriodBalloonTimeout, platform::kNiifInfo);
}
