#pragma once
// What the driver's command files share: records on stdout, failures,
// arguments, window lookup, waiting; and the commands the table in
// pelmora_driver.cpp runs, grouped by the file that holds them.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace driver {

using Args = std::vector<std::string>;

// ---- records (records.cpp) ------------------------------------------------

std::string Utf8FromWide(const wchar_t* text, int length);
std::string Utf8FromCodePage(const std::string& bytes, UINT codePage);
std::string Escape(const std::string& text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Hex(unsigned long value);

struct Record {
    std::string Text;
    // Only the value is escaped, so keys must be free of tabs and newlines themselves. Returning
    // the record allows chaining: Add("id", 5L).Add("class", "Edit") builds id=5, a tab, then
    // class=Edit.
    Record& Add(const char* key, const std::string& value) {
        if (!Text.empty())
            Text += '\t';
        Text += key;
        Text += '=';
        Text += Escape(value);
        return *this;
    }
    Record& Add(const char* key, long value) { return Add(key, Format("%ld", value)); }
    // The flush matters when stdout is a pipe: a test that feeds commands through stdin can read
    // this record before it sends the next line.
    void Print() const {
        fwrite(Text.data(), 1, Text.size(), stdout);
        fputc('\n', stdout);
        fflush(stdout);
    }
};

bool Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool AnyFailed();

// ---- arguments (arguments.cpp) --------------------------------------------

bool ParseNumber(const std::string& text, long long* value);
bool ParseValue(const std::string& text, long long* value);
bool ArgValue(const Args& args, size_t index, long long* value, long long fallback);
bool NeedArgs(const Args& args, size_t count, const char* usage);

// Polls until done() or the timeout (ms) passes.
template <typename Done> bool WaitFor(long long timeoutMs, Done done) {
    // The condition is tested before the clock, so a timeout of 0 still gives it one try. It runs
    // again on each poll, and callers may keep what it last saw, as WaitText does for its failure
    // message.
    DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        // The subtraction is done in unsigned 32 bits before widening, so it survives the tick
        // counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (static_cast<long long>(GetTickCount() - start) >= timeoutMs)
            return false;
        Sleep(25);
    }
}

// ---- windows (windows.cpp) ------------------------------------------------

std::string ClassOf(HWND window);
std::string RectText(const RECT& r);
std::string SizeText(const RECT& r);
Record& AddState(Record& r, HWND window);
HWND ResolveWindow(const std::string& spec, bool quiet = false);
HWND HandleArg(const std::string& spec);
HWND WindowArg(const Args& args, const char* usage);

// Commands share this signature so that kCommands can point to them. Run ignores the returned
// bool, so a command that fails must have called Fail, directly or through a helper, for the
// failure to reach the output and exit code.
bool CmdWindows(const Args& args);
bool CmdWindow(const Args& args);
bool CmdWaitWindow(const Args& args);
bool CmdWaitGone(const Args& args);
bool CmdWaitVisible(const Args& args);
bool CmdWaitHidden(const Args& args);
bool CmdShow(const Args& args);
bool CmdAlpha(const Args& args);
bool CmdWaitAlpha(const Args& args);
bool CmdMark(const Args& args);
bool CmdTrace(const Args& args);

// ---- controls (controls.cpp) ----------------------------------------------

bool CmdChildren(const Args& args);
bool CmdControl(const Args& args);
bool CmdFocus(const Args& args);
bool CmdText(const Args& args);
bool CmdTextHex(const Args& args);
bool CmdWaitText(const Args& args);
bool CmdWaitTextNow(const Args& args);
bool CmdListItems(const Args& args);

// ---- messages and keys (input.cpp) ----------------------------------------

bool CmdPost(const Args& args);
bool CmdShiftKey(const Args& args);
bool CmdSend(const Args& args);
bool CmdCommand(const Args& args);

// ---- processes (processes.cpp) --------------------------------------------

DWORD ResolveProcess(const std::string& spec);

bool CmdProcesses(const Args& args);
bool CmdWaitProcess(const Args& args);
bool CmdWatch(const Args& args);
bool CmdRunning(const Args& args);
bool CmdWaitExit(const Args& args);

// ---- the tray and the destroy probe (tray.cpp) ----------------------------

bool CmdTrayIcon(const Args& args);
bool CmdWaitIcon(const Args& args);
bool CmdTray(const Args& args);
bool CmdTrayTips(const Args& args);
bool CmdProbeDestroy(const Args& args);
bool CmdProbeResult(const Args& args);

// ---- the screen (screen.cpp) ----------------------------------------------

bool CmdScreen(const Args& args);
bool CmdMetrics(const Args& args);
bool CmdAdjust(const Args& args);
bool CmdPixel(const Args& args);
bool CmdCursor(const Args& args);

// ---- code pages, the temporary folder, the registry (system.cpp) ----------

bool CmdAcp(const Args& args);
bool CmdTempPath(const Args& args);
bool CmdRegReadOnly(const Args& args);

} // namespace driver
