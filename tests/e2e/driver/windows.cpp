// Top-level windows: finding them by handle or class, their records, waiting
// for them, showing them, and their layered alpha over time.

#include "driver.h"

namespace driver {

std::string ClassOf(HWND window) {
    // The zeroed buffer makes the result an empty string when the window no longer exists.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string RectText(const RECT& r) {
    return Format("%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
}

// Right and bottom are exclusive edges, so the plain difference is the size: 10,20,110,70 gives
// 100x50.
std::string SizeText(const RECT& r) {
    return Format("%ldx%ld", r.right - r.left, r.bottom - r.top);
}

// The fields a window's record and a control's share, in that order.
Record& AddState(Record& r, HWND window) {
    // GetWindowLongA returns a signed value; the cast keeps the bits, so a style with WS_POPUP
    // prints from 0x80000000 up. IsWindowVisible also looks at the parents, so a control in a
    // hidden window reports visible=0 whatever its own style says.
    return r.Add("style", Hex(static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE))))
        .Add("exstyle", Hex(static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE))))
        .Add("visible", IsWindowVisible(window) ? 1 : 0)
        .Add("enabled", IsWindowEnabled(window) ? 1 : 0);
}

namespace {

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Carries the filter into CollectTopLevel and the matches out of it, through the one LPARAM that
// EnumWindows passes on.
struct TopLevelQuery {
    std::string ClassName; // empty: any
    DWORD Pid;             // 0: any
    std::vector<HWND> Found;
};

// Returns TRUE for a skipped window as well, since FALSE would end the enumeration there. The
// process is tested before the class, and the class name must match exactly, case included.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<TopLevelQuery*>(param);
    if (query->Pid != 0 && ProcessOf(window) != query->Pid)
        return TRUE;
    if (!query->ClassName.empty() && ClassOf(window) != query->ClassName)
        return TRUE;
    query->Found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(const std::string& className, DWORD pid) {
    TopLevelQuery query{className, pid, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&query));
    // Windows of other desktops are not enumerated; message-only windows neither.
    return query.Found;
}

std::string WindowTitle(HWND window) {
    char title[1024] = {};
    // For a window of another process this reads the caption the system keeps and sends no
    // message, so a program that hangs does not block the driver. The title is cut at 1023 bytes.
    GetWindowTextA(window, title, sizeof title);
    return Utf8FromCodePage(title, CP_ACP);
}

Record WindowRecord(HWND window) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // GetClientRect gives a rectangle from 0,0. Moving it by the client origin's screen position
    // puts "client" in the same coordinates as "rect": a 200x100 client whose origin is at 53,73
    // becomes 53,73,253,173.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    Record r;
    r.Add("hwnd", Hex(reinterpret_cast<uintptr_t>(window)))
        .Add("pid", static_cast<long>(ProcessOf(window)))
        .Add("class", ClassOf(window))
        .Add("owner", Hex(reinterpret_cast<uintptr_t>(GetWindow(window, GW_OWNER))))
        .Add("title", WindowTitle(window));
    AddState(r, window)
        .Add("rect", RectText(outer))
        .Add("client", RectText(client))
        .Add("size", SizeText(outer))
        .Add("clientsize", SizeText(client));
    return r;
}

bool WaitVisibility(const Args& args, bool visible) {
    long long timeout = 0;
    if (!NeedArgs(args, 1,
                  visible ? "wait-visible WIN [TIMEOUT_MS]" : "wait-hidden WIN [TIMEOUT_MS]") ||
        !ArgValue(args, 2, &timeout, 10000))
        return false;
    // The window is looked up once, before the wait, and must exist by then; the wait then follows
    // this handle even if another window of the class appears.
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    // IsWindowVisible gives a BOOL, compared with FALSE first so that it can be matched against a
    // bool. It is FALSE for a destroyed window too, so wait-hidden also succeeds when the window
    // goes away.
    if (!WaitFor(timeout, [&] { return (IsWindowVisible(w) != FALSE) == visible; }))
        return Fail("window %s not %s after %lld ms", args[1].c_str(),
                    visible ? "visible" : "hidden", timeout);
    WindowRecord(w).Print();
    return true;
}

// False when the window has no attributes set through SetLayeredWindowAttributes, for example
// because it is not layered or is drawn with UpdateLayeredWindow.
bool LayeredAlpha(HWND window, BYTE* alpha) {
    COLORREF key = 0;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(window, &key, alpha, &flags) != FALSE;
}

// The origin of the times "trace" reports: the driver's start, or the last
// "mark", so that the records of one batch share one clock.
DWORD g_mark = GetTickCount();

} // namespace

// A window argument: a handle (0x... or decimal) or a class name, CLASS or
// CLASS@PID; a class names the first top-level window of that class.
HWND ResolveWindow(const std::string& spec, bool quiet) {
    long long number = 0;
    // A number is tried first, so a class whose name reads as a number cannot be named here. The
    // handle must belong to a living window.
    if (ParseNumber(spec, &number)) {
        HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(number));
        if (IsWindow(window))
            return window;
        if (!quiet)
            Fail("no window %s", spec.c_str());
        return nullptr;
    }
    std::string className = spec;
    DWORD pid = 0;
    // "Foo@1234" looks for class Foo in process 1234. With nothing before the @ the class name is
    // empty, which matches every class, so "@1234" gives the first top-level window of that
    // process.
    size_t at = spec.find('@');
    if (at != std::string::npos) {
        className = spec.substr(0, at);
        long long p = 0;
        if (ParseNumber(spec.substr(at + 1), &p))
            pid = static_cast<DWORD>(p);
    }
    std::vector<HWND> found = TopLevelWindows(className, pid);
    if (found.empty()) {
        if (!quiet)
            Fail("no window of class %s", spec.c_str());
        return nullptr;
    }
    return found.front();
}

// The window WIN of a command whose only argument it is.
HWND WindowArg(const Args& args, const char* usage) {
    return NeedArgs(args, 1, usage) ? ResolveWindow(args[1]) : nullptr;
}

// Unlike ResolveWindow, takes a number as it is, without IsWindow. The handle of a destroyed
// window therefore still passes, which lets tray-icon ask about an icon whose owner is gone.
HWND HandleArg(const std::string& spec) {
    long long number = 0;
    if (ParseNumber(spec, &number))
        return reinterpret_cast<HWND>(static_cast<intptr_t>(number));
    return ResolveWindow(spec);
}

bool CmdWindows(const Args& args) {
    DWORD pid = 0;
    // Without an argument pid stays 0, which TopLevelWindows takes as every process. A 0 from
    // ResolveProcess must end the command here, or it would list them all.
    if (args.size() > 1 && (pid = ResolveProcess(args[1])) == 0)
        return false;
    for (HWND w : TopLevelWindows(std::string(), pid))
        WindowRecord(w).Print();
    return true;
}

bool CmdWindow(const Args& args) {
    HWND w = WindowArg(args, "window WIN");
    if (w == nullptr)
        return false;
    WindowRecord(w).Print();
    return true;
}

bool CmdWaitWindow(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-window WIN [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    HWND w = nullptr;
    // The lookup is quiet because a miss is expected while polling; otherwise each try would print
    // an error line and mark the run as failed.
    if (!WaitFor(timeout, [&] { return (w = ResolveWindow(args[1], true)) != nullptr; }))
        return Fail("no window %s after %lld ms", args[1].c_str(), timeout);
    WindowRecord(w).Print();
    return true;
}

bool CmdWaitGone(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-gone WIN [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    // The argument is resolved anew on each try. For a class name the wait thus lasts until no
    // window of that class is left, not just until the first one found has closed.
    if (!WaitFor(timeout, [&] { return ResolveWindow(args[1], true) == nullptr; }))
        return Fail("window %s still there after %lld ms", args[1].c_str(), timeout);
    return true;
}

bool CmdWaitVisible(const Args& args) {
    return WaitVisibility(args, true);
}
bool CmdWaitHidden(const Args& args) {
    return WaitVisibility(args, false);
}

bool CmdShow(const Args& args) {
    long long how = SW_SHOWNOACTIVATE;
    if (!NeedArgs(args, 1, "show WIN [SW_...]") || !ArgValue(args, 2, &how, SW_SHOWNOACTIVATE))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    // The request is queued to the window's own thread and the call returns at once, so a busy
    // program cannot block the driver; the wait below sees when it has taken effect.
    ShowWindowAsync(w, static_cast<int>(how));
    // Every value but SW_HIDE is expected to leave the window visible; a minimized window still
    // counts as visible.
    bool wantVisible = how != SW_HIDE;
    if (!WaitFor(5000, [&] { return (IsWindowVisible(w) != FALSE) == wantVisible; }))
        return Fail("window %s did not change its visibility", args[1].c_str());
    return true;
}

bool CmdAlpha(const Args& args) {
    HWND w = WindowArg(args, "alpha WIN");
    if (w == nullptr)
        return false;
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(w, &key, &alpha, &flags))
        return Fail("no layered attributes (error %lu)", GetLastError());
    Record()
        .Add("alpha", static_cast<long>(alpha))
        .Add("key", Hex(key))
        .Add("flags", static_cast<long>(flags))
        .Print();
    return true;
}

bool CmdWaitAlpha(const Args& args) {
    long long want = 0, timeout = 0;
    if (!NeedArgs(args, 2, "wait-alpha WIN ALPHA [TIMEOUT_MS]") || !ArgValue(args, 2, &want, 0) ||
        !ArgValue(args, 3, &timeout, 10000))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    BYTE alpha = 0;
    // LayeredAlpha has to succeed first: alpha starts at 0, so without that test a window with no
    // attributes would pass for ALPHA 0. The comparison is made in long long, so an ALPHA outside
    // 0 to 255 is not matched and runs into the timeout.
    auto reached = [&] { return LayeredAlpha(w, &alpha) && alpha == want; };
    if (!WaitFor(timeout, reached))
        return Fail("alpha is %d, not %lld, after %lld ms", alpha, want, timeout);
    return true;
}

bool CmdMark(const Args&) {
    g_mark = GetTickCount();
    return true;
}

// Follows a window's visibility and layered alpha for MS milliseconds,
// sampling about every millisecond: one record for the state at the start
// and one for every change, "t" in ms since the mark; a last record with
// end=1 gives the state when the time was up.
bool CmdTrace(const Args& args) {
    long long duration = 0;
    if (!NeedArgs(args, 2, "trace WIN MS") || !ArgValue(args, 2, &duration, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    // An alpha of -1 stands for no layered attributes, apart from 0, which is fully transparent. A
    // window destroyed during the trace reads as visible 0 and alpha -1, and the trace goes on to
    // its end.
    auto sample = [w](int* visible, int* alpha) {
        BYTE a = 0;
        *visible = IsWindowVisible(w) ? 1 : 0;
        *alpha = LayeredAlpha(w, &a) ? a : -1;
    };
    auto print = [](int visible, int alpha, bool end) {
        Record r;
        // The unsigned subtraction stays right when the tick count wraps after about 49.7 days: a
        // mark at 0xFFFFFFF0 and a tick count of 0x10 give 32.
        r.Add("t", static_cast<long>(GetTickCount() - g_mark))
            .Add("visible", static_cast<long>(visible))
            .Add("alpha", static_cast<long>(alpha));
        if (end)
            r.Add("end", 1L);
        r.Print();
    };
    int visible = 0, alpha = 0;
    sample(&visible, &alpha);
    print(visible, alpha, false);
    // The duration runs from here, not from the mark, so "t" may be larger than MS.
    const DWORD start = GetTickCount();
    while (static_cast<long long>(GetTickCount() - start) < duration) {
        // The sleep can last longer than a millisecond, depending on the system timer; a change
        // that comes and goes between two samples is not seen.
        Sleep(1);
        int v = 0, a = 0;
        sample(&v, &a);
        if (v != visible || a != alpha) {
            visible = v;
            alpha = a;
            print(visible, alpha, false);
        }
    }
    // Repeats the last sampled state without a new sample, so this record shows no change that
    // lacks a record of its own.
    print(visible, alpha, true);
    return true;
}

} // namespace driver
