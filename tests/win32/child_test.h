#pragma once
// Tests that need a second process start this test program again, running
// one test of it: the child's test is skipped when not started as a child.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace testwin {

constexpr char kChildVariable[] = "PELMORA_TEST_CHILD";

inline bool IsChildTest() {
    return GetEnvironmentVariableA(kChildVariable, nullptr, 0) != 0;
}

// Starts this program running only `test` ("Suite.Name"); the process handle,
// or nullptr.
inline HANDLE StartChildTest(const char* test) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = std::string("\"") + self + "\" --gtest_filter=" + test;
    SetEnvironmentVariableA(kChildVariable, "1");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL ok =
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    if (!ok)
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Waits for a child and gives its exit code; -1 when it did not end in time.
inline long ChildExitCode(HANDLE child, DWORD timeoutMs = 60000) {
    if (child == nullptr || WaitForSingleObject(child, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(child, &code);
    CloseHandle(child);
    return static_cast<long>(code);
}

} // namespace testwin
