/*
 * Stands in for the system behind the platform calls: interface tables, clocks, controls, tray
 * icon, windows and threads. Tests set up g and w, the core's calls read and change them, and
 * tests then look at the counters, recorded calls and events. Threads either run to their end
 * inside StartThread or, when stepped, take turns with the test under one lock, pausing at each
 * SleepMs. Reset brings all this back to a known start, along with the files, registry, program
 * and network.
 */
#include "fakes/fake_platform.h"

#include "fakes/fake_files.h"
#include "fakes/fake_network.h"
#include "fakes/fake_program.h"
#include "fakes/fake_registry.h"
#include "store/added_settings.h"
#include "store/app_state_store.h"
#include "traffic/interface_sampler.h"
#include "traffic/router_poll.h"
#include "traffic/tray_icon.h"
#include "ui/popup_fields.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fake {

State g;

void Reset() {
    // This goes first because it runs unfinished stepped threads to their ends, and their last
    // steps may still change state that is cleared below.
    ResetWindows();
    ResetFiles();
    ResetRegistry();
    ResetProgram();
    ForgetRouters();
    ResetNetwork();
    g.Rows.clear();
    g.Rows.shrink_to_fit();
    g.TableResult = platform::kNoError;
    g.Table2Result = platform::kNoError;
    g.TableCalls = 0;
    g.Table2Calls = 0;
    g.RowCalls = 0;
    g.CountFails = false;
    g.CountCalls = 0;
    g.InterfacesBeyondRows = 0;
    ForgetInterfaceTable();
    // Zeroing makes every control missing; the loop below then brings back the popup's value
    // fields alone.
    std::memset(g.Controls, 0, sizeof g.Controls);
    for (const PopupField& field : kPopupFields)
        g.Controls[platform::kPopupWindow][field.Id].Exists = true;
    g.IconPresent = false;
    g.ShellRefuses = false;
    g.RecordTrayCalls = true;
    g.TrayCalls.clear();
    g.IconImage = 0;
    g.SmallIconSize = 16;
    g.Drawings.clear();
    g.IconTip.clear();
    g.IconTip.reserve(128); // a tooltip never outgrows it, so ticks measure no allocation of ours
    g.VersionOk = true;
    g.Version = {2, 10, 0};
    g.Now = {2026, 12, 24, 12, 0, 0};
    g.ClockReads = 0;
    g.Milliseconds = 1000000;
    g.MillisecondsPerRead = 1000;
    // The core's memory of what the controls and the tray show goes with them.
    ForgetPopupFieldWrites();
    ForgetShownTrayIcon();
    // No "Connections" value: the PPP rule.
    g_ConnectionsSetting[0] = '\0';
    // The setting's text was changed in place, so its version moves on with it.
    ++g_ConnectionsSettingVersion;
    std::strcpy(g_SnmpCommunity, "public");
}

const char* ControlText(int32_t window, int32_t control) {
    return g.Controls[window][control].Text;
}

platform::InterfaceRow PppRow(uint32_t index, uint32_t in, uint32_t out) {
    platform::InterfaceRow r{};
    r.Index = index;
    r.Type = platform::kIfTypePpp;
    r.PhysAddrLength = 6;
    const uint8_t ras[6] = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00};
    std::memcpy(r.PhysAddr, ras, 6);
    r.InOctets = in;
    r.OutOctets = out;
    r.CounterBits = 32;
    r.OperStatus = platform::kOperStatusConnected; // the call is up
    std::strcpy(r.Name, "WAN Miniport (PPP)");
    std::strcpy(r.Description, r.Name);
    return r;
}

platform::InterfaceRow LanRow(uint32_t index, uint32_t in, uint32_t out) {
    platform::InterfaceRow r{};
    r.Index = index;
    r.Type = 6; // ethernet
    r.PhysAddrLength = 6;
    const uint8_t mac[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
    std::memcpy(r.PhysAddr, mac, 6);
    r.InOctets = in;
    r.OutOctets = out;
    r.CounterBits = 32;
    r.OperStatus = platform::kOperStatusOperational;
    std::strcpy(r.Name, "Local Area Connection");
    std::strcpy(r.Description, r.Name);
    return r;
}

platform::InterfaceRow NamedRow(uint32_t index, uint32_t type, const char* name, uint64_t in,
                                uint64_t out, uint8_t bits) {
    // LanRow supplies the hardware address; the fields that matter to the caller are set over it.
    platform::InterfaceRow r = LanRow(index, 0, 0);
    r.Type = type;
    r.InOctets = in;
    r.OutOctets = out;
    r.CounterBits = bits;
    // The index sits in the low bits, so rows with different indexes get different Luids: index 5
    // gives 0x0006000000000005.
    r.Luid = 0x0006000000000000ull | index;
    r.OperStatus = bits == 64 ? platform::kOperStatusUp : platform::kOperStatusOperational;
    // strncpy fills the rest with zeros, so nothing of LanRow's name is left behind. The last byte
    // is not written and is still zero from LanRow, which ends a name that had to be cut.
    std::strncpy(r.Name, name, sizeof r.Name - 1);
    std::strcpy(r.Description, "Adapter");
    return r;
}

} // namespace fake

namespace {
// Gives nullptr for numbers out of range as well as for controls that don't exist, so callers need
// one check before touching the array.
fake::Control* Find(int32_t window, int32_t control) {
    if (window < 0 || window >= fake::kWindows || control < 0 || control >= fake::kControls)
        return nullptr;
    fake::Control& c = fake::g.Controls[window][control];
    return c.Exists ? &c : nullptr;
}
} // namespace

namespace platform {

namespace {
// A set error leaves rowCount alone. With too little room rowCount still tells what is needed: 5
// rows into a capacity of 3 give rowCount 5, kErrorInsufficientBuffer and no copied row.
uint32_t ReadRows(uint32_t result, InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    ++fake::g.TableCalls;
    if (result != kNoError)
        return result;
    const uint32_t n = static_cast<uint32_t>(fake::g.Rows.size());
    *rowCount = n;
    if (n > capacity)
        return kErrorInsufficientBuffer;
    for (uint32_t i = 0; i < n; ++i)
        rows[i] = fake::g.Rows[i];
    return kNoError;
}
} // namespace

uint32_t ReadInterfaceTable(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    return ReadRows(fake::g.TableResult, rows, capacity, rowCount);
}

uint32_t ReadInterfaceTable2(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount) {
    ++fake::g.Table2Calls;
    const uint32_t result = fake::g.Table2Result;
    // Table2Result fails this table alone; with none set, TableResult applies to it too. ReadRows
    // also counts the call in TableCalls, so one read here raises both counters.
    return ReadRows(result != kNoError ? result : fake::g.TableResult, rows, capacity, rowCount);
}

uint32_t ReadInterfaceRow(InterfaceRow* row) {
    ++fake::g.RowCalls;
    if (fake::g.TableResult != kNoError)
        return fake::g.TableResult;
    // The caller's Index is the question, and the whole row is overwritten by the answer. When
    // nothing matches, the row stays as it was.
    for (const InterfaceRow& r : fake::g.Rows) {
        if (r.Index == row->Index) {
            *row = r;
            return kNoError;
        }
    }
    return 1168; // ERROR_NOT_FOUND
}

bool CountInterfaces(uint32_t* count) {
    // The sum is taken signed so that InterfacesBeyondRows can also lower the count: 3 rows and -1
    // give 2.
    ++fake::g.CountCalls;
    if (fake::g.CountFails)
        return false;
    *count = static_cast<uint32_t>(static_cast<int32_t>(fake::g.Rows.size()) +
                                   fake::g.InterfacesBeyondRows);
    return true;
}

uint32_t MillisecondsNow() {
    // The value from before the move is returned: after Reset the first read gives 1000000 and the
    // second 1001000. The unsigned sum wraps to 0 past its top.
    const uint32_t now = fake::g.Milliseconds;
    fake::g.Milliseconds += fake::g.MillisecondsPerRead;
    return now;
}

void SetControlText(int32_t window, int32_t control, const char* text) {
    fake::Control* c = Find(window, control);
    if (c == nullptr)
        return;
    // Text longer than 255 characters is cut, and the line below ends it, since strncpy writes no
    // end when it runs out of room.
    std::strncpy(c->Text, text, sizeof c->Text - 1);
    c->Text[sizeof c->Text - 1] = '\0';
    ++c->TextWrites;
}

void SetControlTextColor(int32_t window, int32_t control, uint32_t color) {
    fake::Control* c = Find(window, control);
    if (c == nullptr)
        return;
    c->TextColor = color;
    c->HasTextColor = true;
}

bool ControlExists(int32_t window, int32_t control) {
    return Find(window, control) != nullptr;
}

bool ShellNotifyIcon(uint32_t message, const TrayIconData& data) {
    // Recorded before any refusal, so TrayCalls also holds the calls that failed.
    if (fake::g.RecordTrayCalls)
        fake::g.TrayCalls.push_back({message, data});
    if (fake::g.ShellRefuses)
        return false;
    switch (message) {
    case kNimAdd:
        if (fake::g.IconPresent)
            return false;
        fake::g.IconPresent = true;
        fake::g.IconImage = data.Image;
        // An add starts with an empty tooltip; data.Tip is taken only by a modify that carries
        // kNifTip.
        fake::g.IconTip.clear();
        return true;
    case kNimModify:
        if (!fake::g.IconPresent)
            return false;
        // A modify changes only what its flags name; the other part keeps its earlier value.
        if (data.Flags & kNifIcon)
            fake::g.IconImage = data.Image;
        if (data.Flags & kNifTip)
            fake::g.IconTip = data.Tip;
        return true;
    case kNimDelete: {
        const bool was = fake::g.IconPresent;
        fake::g.IconPresent = false;
        return was;
    }
    default:
        return false;
    }
}

uint32_t CurrentProcessId() {
    return fake::g.ProcessId;
}

LocalTime GetLocalDateTime() {
    ++fake::g.ClockReads;
    return fake::g.Now;
}

int32_t SmallIconSize() {
    return fake::g.SmallIconSize;
}

bool DrawTrayImage(int32_t base, int32_t size, const TrayBar& bar) {
    fake::g.Drawings.push_back({base, size, bar});
    return true;
}

bool GetOsVersion(OsVersion* version) {
    if (!fake::g.VersionOk)
        return false;
    *version = fake::g.Version;
    return true;
}

} // namespace platform

namespace fake {

Windows w;

namespace {

// One thread at a time runs: the test, or the stepped thread it let go.
struct SteppedThread {
    // Running is the turn: StepThread sets it, and the thread clears it when it pauses or ends.
    // Both flags are read and written under g_stepLock.
    std::thread Thread;
    bool Running = false;
    bool Done = false;
};
// Held by pointer because the threads keep the address of their entry, which must not move when
// the vector grows.
std::vector<std::unique_ptr<SteppedThread>> g_stepped;
std::mutex g_stepLock;
std::condition_variable g_stepTurn;
// Null on the test's own thread, which is how SleepMs knows not to pause there.
thread_local SteppedThread* t_stepped = nullptr;

// Called by a stepped thread: hands the turn back and waits for the next.
void PauseStepped(bool done) {
    std::unique_lock<std::mutex> hold(g_stepLock);
    t_stepped->Running = false;
    t_stepped->Done = done;
    // The test and all stepped threads wait on the same condition variable, so all are woken and
    // each checks its own flag.
    g_stepTurn.notify_all();
    // A finished thread doesn't wait for another turn, or it could never be joined.
    if (!done)
        g_stepTurn.wait(hold, [] { return t_stepped->Running; });
}

bool StartStepped(void (*body)(void*), void* arg) {
    g_stepped.push_back(std::make_unique<SteppedThread>());
    SteppedThread* self = g_stepped.back().get();
    // The thread exists at once but waits for its first turn, so nothing of body runs before
    // StepThread.
    self->Thread = std::thread([self, body, arg] {
        t_stepped = self;
        {
            // The inner block gives the lock back before body runs; PauseStepped takes the same
            // lock, and holding it here would block the thread on itself.
            std::unique_lock<std::mutex> hold(g_stepLock);
            g_stepTurn.wait(hold, [self] { return self->Running; });
        }
        body(arg);
        PauseStepped(true);
    });
    return true;
}

} // namespace

// For a body that sleeps twice, three calls give true, true, false. A finished or unknown thread
// gives false at once.
bool StepThread(uint32_t k) {
    if (k >= g_stepped.size())
        return false;
    SteppedThread& t = *g_stepped[k];
    std::unique_lock<std::mutex> hold(g_stepLock);
    if (t.Done)
        return false;
    t.Running = true;
    g_stepTurn.notify_all();
    // Waiting releases the lock, which lets the stepped thread take its turn and later hand it
    // back.
    g_stepTurn.wait(hold, [&t] { return !t.Running; });
    return !t.Done;
}

// Returns only if the body ends; one that sleeps in an endless loop would be stepped for ever.
void FinishThread(uint32_t k) {
    while (StepThread(k)) {
    }
}

void ResetWindows() {
    // The size is read anew each round, so a thread started by one that is being finished is run
    // out too.
    for (uint32_t k = 0; k < g_stepped.size(); ++k) {
        FinishThread(k);
        // A std::thread destroyed while still joinable ends the process, so each is joined before
        // the vector is cleared.
        g_stepped[k]->Thread.join();
    }
    g_stepped.clear();
    // Replaced only after the threads are done, since their last steps still record events here.
    w = Windows{};
    // The popup alone exists: hidden, 280 by 100, at 10,10 and opaque.
    w.Items[platform::kPopupWindow] = {true, false, 280, 100, 10, 10, 255};
}

} // namespace fake

namespace {
fake::Window* FindWindowNumber(int32_t window) {
    if (window < 0 || window >= fake::kWindows)
        return nullptr;
    fake::Window& x = fake::w.Items[window];
    return x.Exists ? &x : nullptr;
}
void Record(const fake::WindowEvent& event) {
    fake::w.Events.push_back(event);
    // Callers change the window before recording, so OnEvent sees the new state and finds the
    // event already in Events.
    if (fake::w.OnEvent != nullptr)
        fake::w.OnEvent(event);
}
} // namespace

namespace platform {

bool WindowExists(int32_t window) {
    return FindWindowNumber(window) != nullptr;
}

void SetWindowAlpha(int32_t window, uint8_t alpha) {
    if (fake::Window* x = FindWindowNumber(window)) {
        x->Alpha = alpha;
        Record({fake::WindowEvent::Alpha, alpha});
    }
}

void ShowWindowNumber(int32_t window, bool show) {
    if (fake::Window* x = FindWindowNumber(window)) {
        x->Visible = show;
        Record({show ? fake::WindowEvent::Show : fake::WindowEvent::Hide, 0});
    }
}

bool GetWindowClientSize(int32_t window, int32_t* width, int32_t* height) {
    fake::Window* x = FindWindowNumber(window);
    if (x == nullptr)
        return false;
    *width = x->Width;
    *height = x->Height;
    return true;
}

void MoveWindowTo(int32_t window, int32_t x, int32_t y) {
    if (fake::Window* win = FindWindowNumber(window)) {
        win->X = x;
        win->Y = y;
        Record({fake::WindowEvent::Move, x});
    }
}

void GetScreenSize(int32_t* width, int32_t* height) {
    *width = fake::w.ScreenWidth;
    *height = fake::w.ScreenHeight;
}

bool GetTrayNotifyRect(Rect* rect) {
    // Without a tray the rectangle is zeroed as well; GetWorkArea instead leaves its rectangle
    // untouched on failure.
    if (!fake::w.HaveTray) {
        *rect = Rect{0, 0, 0, 0};
        return false;
    }
    *rect = fake::w.TrayNotify;
    return true;
}

bool GetTaskbarRect(Rect* rect) {
    if (!fake::w.HaveTaskbar) {
        *rect = Rect{0, 0, 0, 0};
        return false;
    }
    *rect = fake::w.Taskbar;
    return true;
}

bool GetWorkArea(Rect* rect) {
    if (!fake::w.HaveWorkArea)
        return false;
    *rect = fake::w.WorkArea;
    return true;
}

bool StartThread(void (*body)(void*), void* arg) {
    if (fake::w.RefuseThreads)
        return false;
    ++fake::w.ThreadsStarted;
    if (fake::w.SteppedThreads)
        return fake::StartStepped(body, arg);
    // Run at once, body has ended before StartThread returns, so its effects are already visible
    // to the caller.
    body(arg);
    return true;
}

namespace {
// A plain mutex: the thread holding it must not enter again. A stepped thread that sleeps inside
// keeps it until stepped on, and a test entering meanwhile would wait for ever.
std::mutex g_fadeLock;
}

void EnterFadeLock() {
    g_fadeLock.lock();
}
void LeaveFadeLock() {
    g_fadeLock.unlock();
}

void SleepMs(uint32_t milliseconds) {
    // No time passes and Milliseconds doesn't move. The event is recorded before the pause, so the
    // test finds it when StepThread returns.
    Record({fake::WindowEvent::Sleep, static_cast<int32_t>(milliseconds)});
    if (fake::t_stepped != nullptr)
        fake::PauseStepped(false);
}

} // namespace platform
