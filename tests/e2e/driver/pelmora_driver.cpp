// pelmora_driver: drives a GUI program from outside, from a console process
// started in the same Wine prefix and desktop. It finds windows, reports what
// they show and posts or sends messages to them; it knows nothing of the
// program beyond the numbers a test passes in.
//
// Usage: pelmora_driver COMMAND ARGS...   runs one command
//        pelmora_driver                   reads commands from stdin, one a line
//
// Output is UTF-8 text, one record a line. A record is TAB-separated
// key=value fields; values never hold TAB or newline (written as \t, \r, \n).
// A failing command prints "error<TAB>message" on stdout and makes the
// driver's exit code 1 (in stdin mode the remaining commands still run).
//
// The commands live by what they drive: windows.cpp, controls.cpp, input.cpp,
// processes.cpp, tray.cpp, screen.cpp, system.cpp; this file holds the one
// table that names them.

#include "driver.h"

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

namespace driver {

namespace {

bool CmdSleep(const Args& args) {
    long long ms = 0;
    if (!NeedArgs(args, 1, "sleep MS") || !ArgValue(args, 1, &ms, 0))
        return false;
    Sleep(static_cast<DWORD>(ms));
    return true;
}

struct Command {
    const char* Name;
    bool (*Run)(const Args&);
    const char* Help;
};

bool CmdHelp(const Args&);

constexpr Command kCommands[] = {
    {"acp", CmdAcp, "ANSI and OEM code pages"},
    {"temp-path", CmdTempPath, "GetTempPathA, its long form and the Unix path"},
    {"reg-read-only", CmdRegReadOnly, "HKLM|HKCU SUBKEY: only KEY_READ, for everyone"},
    {"screen", CmdScreen, "screen size and work area"},
    {"metrics", CmdMetrics, "a few system metrics and the screen's dots per inch"},
    {"adjust", CmdAdjust, "WIDTH HEIGHT STYLE [EXSTYLE]: AdjustWindowRectEx"},
    {"sleep", CmdSleep, "MS"},
    {"processes", CmdProcesses, "every process: pid, parent, exe"},
    {"wait-process", CmdWaitProcess, "EXE [TIMEOUT_MS]: pid of the process"},
    {"watch", CmdWatch, "PID|EXE: keep a handle to the process for wait-exit"},
    {"running", CmdRunning, "PID|EXE: whether the process still runs"},
    {"wait-exit", CmdWaitExit, "PID|EXE [TIMEOUT_MS]: exit code"},
    {"windows", CmdWindows, "[PID|EXE]: top-level windows"},
    {"window", CmdWindow, "WIN: one window"},
    {"wait-window", CmdWaitWindow, "WIN [TIMEOUT_MS]"},
    {"wait-gone", CmdWaitGone, "WIN [TIMEOUT_MS]"},
    {"wait-visible", CmdWaitVisible, "WIN [TIMEOUT_MS]"},
    {"wait-hidden", CmdWaitHidden, "WIN [TIMEOUT_MS]"},
    {"children", CmdChildren, "WIN: its direct child windows"},
    {"control", CmdControl, "WIN ID: one child by control id"},
    {"focus", CmdFocus, "WIN: the control with the keyboard focus in WIN's thread"},
    {"text", CmdText, "WIN ID: a control's text, Windows-1251 to UTF-8"},
    {"texthex", CmdTextHex, "WIN ID: a control's text bytes in hex"},
    {"wait-text", CmdWaitText, "WIN ID TEXT [TIMEOUT_MS]"},
    {"wait-text-now", CmdWaitTextNow,
     "WIN ID TEXT [TIMEOUT_MS]: as wait-text, without waiting for the control's thread"},
    {"list-items", CmdListItems,
     "WIN ID: a list view's lines: checked (-1: no box), column texts, screen rect"},
    {"post", CmdPost, "WIN MSG [WPARAM] [LPARAM]"},
    {"shift-key", CmdShiftKey, "WIN VK: posts the key to WIN with Shift held down in its thread"},
    {"send", CmdSend, "WIN MSG [WPARAM] [LPARAM] [TIMEOUT_MS]: result"},
    {"command", CmdCommand, "WIN ID [CODE]: posts WM_COMMAND"},
    {"show", CmdShow, "WIN [SW_...]: ShowWindow, waits for the change"},
    {"alpha", CmdAlpha, "WIN: GetLayeredWindowAttributes"},
    {"wait-alpha", CmdWaitAlpha, "WIN ALPHA [TIMEOUT_MS]"},
    {"mark", CmdMark, "start the clock of trace anew"},
    {"trace", CmdTrace, "WIN MS: visibility and alpha and each change of them, t in ms"},
    {"tray-icon", CmdTrayIcon, "WIN [ID]: whether the shell holds that tray icon"},
    {"wait-icon", CmdWaitIcon,
     "CLASS [TIMEOUT_MS]: when (ms since 1970) a window of CLASS first holds tray icon 1"},
    {"tray", CmdTray, "rectangles of the taskbar and its notification area"},
    {"tray-tips", CmdTrayTips, "the texts of the shell's tray tooltips, line feeds as \\n"},
    {"probe-destroy", CmdProbeDestroy,
     "WIN TRAYWIN [ID]: at WIN's WM_DESTROY, note whether the shell holds that tray icon"},
    {"probe-result", CmdProbeResult, "[TIMEOUT_MS]: what probe-destroy noted"},
    {"pixel", CmdPixel, "X Y: a screen pixel"},
    {"cursor", CmdCursor, "X Y: moves the mouse pointer there"},
    {"help", CmdHelp, "this list"},
};

bool CmdHelp(const Args&) {
    for (const Command& c : kCommands)
        printf("%s %s\n", c.Name, c.Help);
    printf("WIN: a window handle (0x...) or a class name, CLASS or CLASS@PID\n"
           "MSG, WPARAM, LPARAM: numbers, message names (WM_CLOSE, WM_USER+100, ...)\n");
    fflush(stdout);
    return true;
}

void Run(const Args& args) {
    if (args.empty())
        return;
    for (const Command& c : kCommands) {
        if (args[0] == c.Name) {
            c.Run(args);
            return;
        }
    }
    Fail("unknown command %s", args[0].c_str());
}

// Splits a line at blanks; "double quotes" keep blanks, \" and \\ inside them.
Args SplitLine(const std::string& line) {
    Args args;
    std::string current;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                current += line[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                args.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(current);
    return args;
}

// Arguments as UTF-8 (the ANSI argv would lose what the code page lacks).
Args CommandLineArgs() {
    Args args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i], lstrlenW(wide[i])));
    LocalFree(wide);
    return args;
}

} // namespace

} // namespace driver

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    driver::Args args = driver::CommandLineArgs();
    if (!args.empty()) {
        driver::Run(args);
    } else {
        char line[4096];
        while (fgets(line, sizeof line, stdin) != nullptr) {
            driver::Args lineArgs = driver::SplitLine(line);
            if (!lineArgs.empty() && lineArgs[0][0] != '#')
                driver::Run(lineArgs);
        }
    }
    return driver::AnyFailed() ? 1 : 0;
}
