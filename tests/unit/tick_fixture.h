#pragma once
// A machine for driving MonitorTick: the fakes reset, the tray icon added as
// start-up adds it, and a PPP interface whose counters a test moves.

#include "fakes/fake_platform.h"
#include "store/app_state.h"
#include "traffic/limit.h"
#include "traffic/monitor_tick.h"
#include "traffic/popup_rules.h"

#include <gtest/gtest.h>

class TickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        g_Monitor = MonitorState{};
        ForgetPaceWarning();
        g_AppState = AppState{};
        g_AppState.LimitTrafficType = 0;
        ResetPopupRules();
        g_PopupHidden = 1; // as start-up leaves it
        g_FadeBusy.store(0);
        fake::g.IconPresent = true;
        fake::g.IconImage = platform::kImageDisconnected;
    }

    // One tick with the PPP row `index` at the given counters, connected.
    void Tick(uint32_t in, uint32_t out, uint32_t index = 7) {
        fake::g.Rows = {fake::LanRow(1, 999999, 999999), fake::PppRow(index, in, out)};
        MonitorTick();
    }
    void TickOffline() {
        fake::g.Rows.clear();
        MonitorTick();
    }
    // Past the skipped first tick and through the baseline tick at (in, out).
    void StartConnected(uint32_t in, uint32_t out) {
        Tick(in, out); // skipped
        Tick(in, out); // baseline
    }

    static std::string Field(int32_t id) { return fake::ControlText(platform::kPopupWindow, id); }
    static const AppState& S() { return g_AppState; }
};
