#include "app/win32/start_up.h"

#include "app/win32/connections_window.h"
#include "app/win32/images.h"
#include "app/win32/program_windows.h"
#include "app/win32/statistics_window.h"
#include "app/win32/tray_menu.h"
#include "app/win32/tray_menu_skin.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "store/app_state.h"
#include "store/app_state_store.h"
#include "traffic/interface_sampler.h"
#include "traffic/limit.h"
#include "traffic/monitor_tick.h"
#include "traffic/operator_figure.h"
#include "traffic/tray_icon.h"
#include "ui/fade.h"
#include "ui/menuskin/win32/menu_skin.h"
#include "ui/popup_placement.h"
#include "ui/win32/popup_window.h"
#include "ui/win32/window_messages.h"

#include <windows.h>

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickPeriodMs = 1000;

constexpr char kStartFailedCaption[] = "Pelmora";
constexpr char kNoTrayHostText[] =
    "Не удалось создать окно значка в трее. Программа будет закрыта.";
constexpr char kNoTimerText[] = "Не удалось запустить таймер программы. Программа будет закрыта.";

// Without the tray host there is no tray icon, nothing to send a close
// request to and no save at the session's end; without the timer nothing is
// counted. The program says so and ends instead of running on like that.
[[noreturn]] void EndForWantOf(const char* text) {
    platform::ShowMessage(kStartFailedCaption, text, MB_OK | MB_ICONERROR);
    platform::EndProgram();
}

// The tick also runs inside the modal loops of message boxes; one that a
// tick itself opens must not start a second tick inside the first.
void CALLBACK TickTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    static bool running = false;
    if (running)
        return;
    running = true;
    MonitorTick();
    running = false;
}

} // namespace

void StartUp() {
    g_Monitor.TickArmed = 0;
    // The tray icon first, as soon as its images and its window are there:
    // that is where the user looks for the program.
    LoadImages();
    if (CreateProgramWindow(platform::kTrayHostWindow) == nullptr)
        EndForWantOf(kNoTrayHostText);
    AddTrayIcon(platform::kImageDisconnected);
    TakeTempDirPath();
    CreateDefaults();
    LoadAppState(g_AppState);
    CreateProgramWindow(platform::kPopupWindow);
    // The first icon can bring a taskbar up (Wine's desktop shows its own
    // only then): the popup is built and placed after it.
    BuildPopupWindow();
    MarkLimit(g_AppState);
    g_FadeRequest.Alpha = g_AppState.Opacity;
    g_FadeRequest.Window = platform::kPopupWindow;
    g_PopupHidden = 1;
    if (g_AppState.PopupMode == kPopupAlways) {
        // Always shown: it fades in now.
        RequestFade(g_FadeRequest, 0, HiddenFollows::Request, WhileFading::Overtake);
    }
    // The menu, and the interface table, whose whole read grows with its
    // rows. The settings, statistics and connections windows are made when
    // first opened: Wine's taskbar looks over every top-level window without
    // an owner, hidden ones too, at each message from a tray icon.
    InitMenuSkin();
    BuildTrayMenu();
    RouteMessagesThroughMenuSkin();
    SkinTrayMenu(g_TrayMenu);
    NoteConnectionOrigins(); // the list's figures run from here
    // A period that began while the program was off says so in a balloon;
    // totals that the days were found ahead of (a save cut short) show as
    // they now are.
    const int64_t counted = CountedTotal(g_AppState), all = g_AppState.TotalAll;
    FollowPeriod(LoadTrafficHistory());
    if (CountedTotal(g_AppState) > counted || g_AppState.TotalAll > all)
        ShowChangedTotals(counted);
    if (SetTimer(win32::WindowHandle(platform::kTrayHostWindow), kTickTimer, kTickPeriodMs,
                 TickTimerProc) == 0)
        EndForWantOf(kNoTimerText);
}

void ShutDown() {
    SaveCountsAndHistory(HistoryFold::Now);
    KillTimer(win32::WindowHandle(platform::kTrayHostWindow), kTickTimer);
    platform::EndProgram();
}
