// ProcessImagePath under Wine, with a planted PSAPI.DLL beside the test
// program and Wine told to prefer such a DLL over its own: the path must
// still come from the system's PSAPI.

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "store/autorun.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

TEST(Win32ProcessImage, ThePathOfTheWindowsOwnExecutableFromTheSystemsPsapi) {
    HWND window = CreateWindowExA(0, "STATIC", "tray host", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    win32::RegisterWindow(platform::kTrayHostWindow, window);

    // The plant works: a load by bare name would have found it. Asked
    // first: the program keeps the system's PSAPI once it has it, and a
    // bare name finds a library that is already loaded.
    HMODULE planted = LoadLibraryA("PSAPI.DLL");
    ASSERT_NE(planted, nullptr);
    auto fn = reinterpret_cast<ModuleFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(planted, "GetModuleFileNameExA")));
    ASSERT_NE(fn, nullptr);
    char text[MAX_PATH] = {};
    fn(GetCurrentProcess(), nullptr, text, MAX_PATH);
    EXPECT_STREQ(text, "planted");
    FreeLibrary(planted);

    char own[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, own, MAX_PATH), 0u);
    EXPECT_STREQ(ProcessImagePath(platform::kTrayHostWindow).Text, own);

    DestroyWindow(window);
}

} // namespace
