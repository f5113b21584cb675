// Processes: listing them, waiting for one to start or end, keeping a handle
// to one for its exit code.

#include "driver.h"

#include <tlhelp32.h>

#include <utility>

namespace driver {

namespace {

std::vector<PROCESSENTRY32> Processes() {
    std::vector<PROCESSENTRY32> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return list;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry))
        list.push_back(entry);
    CloseHandle(snapshot);
    return list;
}

DWORD FindProcess(const std::string& exeName) {
    for (const PROCESSENTRY32& p : Processes())
        if (lstrcmpiA(p.szExeFile, exeName.c_str()) == 0)
            return p.th32ProcessID;
    return 0;
}

// Process handles opened by "watch", kept for the rest of the driver's run,
// so that a process that ends quickly can still be asked for its exit code.
std::vector<std::pair<DWORD, HANDLE>> g_watched;

HANDLE WatchedProcess(DWORD pid) {
    for (const auto& w : g_watched)
        if (w.first == pid)
            return w.second;
    return nullptr;
}

HANDLE OpenForWaiting(DWORD pid) {
    return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
}

// The watched handle of a process, or one opened for one command and closed
// at its end.
struct ProcessHandle {
    HANDLE Handle;
    bool Own;
    explicit ProcessHandle(DWORD pid) : Handle(WatchedProcess(pid)), Own(Handle == nullptr) {
        if (Own)
            Handle = OpenForWaiting(pid);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle() {
        if (Own && Handle != nullptr)
            CloseHandle(Handle);
    }
};

} // namespace

// A process argument: a process id, or an executable file name.
DWORD ResolveProcess(const std::string& spec) {
    long long number = 0;
    if (ParseNumber(spec, &number))
        return static_cast<DWORD>(number);
    DWORD pid = FindProcess(spec);
    if (pid == 0)
        Fail("no process %s", spec.c_str());
    return pid;
}

bool CmdProcesses(const Args&) {
    for (const PROCESSENTRY32& p : Processes())
        Record()
            .Add("pid", static_cast<long>(p.th32ProcessID))
            .Add("parent", static_cast<long>(p.th32ParentProcessID))
            .Add("exe", Utf8FromCodePage(p.szExeFile, CP_ACP))
            .Print();
    return true;
}

bool CmdWaitProcess(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-process EXE [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    DWORD pid = 0;
    if (!WaitFor(timeout, [&] { return (pid = FindProcess(args[1])) != 0; }))
        return Fail("no process %s after %lld ms", args[1].c_str(), timeout);
    Record().Add("pid", static_cast<long>(pid)).Print();
    return true;
}

bool CmdWatch(const Args& args) {
    if (!NeedArgs(args, 1, "watch PID|EXE"))
        return false;
    DWORD pid = ResolveProcess(args[1]);
    if (pid == 0)
        return false;
    if (WatchedProcess(pid) != nullptr)
        return true;
    HANDLE process = OpenForWaiting(pid);
    if (process == nullptr)
        return Fail("cannot open process %lu (error %lu)", pid, GetLastError());
    g_watched.emplace_back(pid, process);
    Record().Add("pid", static_cast<long>(pid)).Print();
    return true;
}

// Prints the exit code once the process has ended.
bool CmdWaitExit(const Args& args) {
    long long timeout = 0;
    if (!NeedArgs(args, 1, "wait-exit PID|EXE [TIMEOUT_MS]") || !ArgValue(args, 2, &timeout, 10000))
        return false;
    DWORD pid = ResolveProcess(args[1]);
    if (pid == 0)
        return false;
    DWORD wait = 0, code = 0;
    {
        ProcessHandle process(pid);
        if (process.Handle == nullptr)
            return Fail("cannot open process %lu (error %lu)", pid, GetLastError());
        wait = WaitForSingleObject(process.Handle, static_cast<DWORD>(timeout));
        GetExitCodeProcess(process.Handle, &code);
    }
    if (wait != WAIT_OBJECT_0)
        return Fail("process %lu still runs after %lld ms", pid, timeout);
    Record().Add("pid", static_cast<long>(pid)).Add("exit", static_cast<long>(code)).Print();
    return true;
}

bool CmdRunning(const Args& args) {
    if (!NeedArgs(args, 1, "running PID|EXE"))
        return false;
    long long number = 0;
    DWORD pid = ParseNumber(args[1], &number) ? static_cast<DWORD>(number) : FindProcess(args[1]);
    bool running = false;
    if (pid != 0) {
        ProcessHandle process(pid);
        running =
            process.Handle != nullptr && WaitForSingleObject(process.Handle, 0) == WAIT_TIMEOUT;
    }
    Record().Add("running", running ? 1 : 0).Print();
    return true;
}

} // namespace driver
