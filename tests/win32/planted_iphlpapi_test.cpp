// The interface table under Wine, with a planted IPHLPAPI.DLL (and PSAPI.DLL
// and COMCTL32.DLL) beside the test program and Wine told to prefer such a
// DLL over its own: the rows must still come from the system's IPHLPAPI, the
// common controls from the system's COMCTL32, and once the program has
// started, library names loaded later by bare name, by the program or by a
// system DLL, come from the system directory.

#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/system_library.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <iphlpapi.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlantedIndex = 0x504C4E54;

std::string ModulePath(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

std::string SystemDirectory() {
    char path[MAX_PATH] = {};
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

// Whether a file lies directly in the system directory.
bool InSystemDirectory(const std::string& path) {
    const std::string dir = SystemDirectory() + "\\";
    return path.size() > dir.size() &&
           lstrcmpiA(path.substr(0, dir.size()).c_str(), dir.c_str()) == 0 &&
           path.find('\\', dir.size()) == std::string::npos;
}

TEST(Win32PlantedLibraries, TheInterfaceTableComesFromTheSystemsIphlpapi) {
    // The plant works: an import or a load by bare name would take it.
    HMODULE planted = LoadLibraryA("IPHLPAPI.DLL");
    ASSERT_NE(planted, nullptr);
    EXPECT_FALSE(InSystemDirectory(ModulePath(planted))) << ModulePath(planted);
    using GetIfTableFn = DWORD(WINAPI*)(PMIB_IFTABLE, PULONG, BOOL);
    auto plantedTable = reinterpret_cast<GetIfTableFn>(
        reinterpret_cast<void*>(GetProcAddress(planted, "GetIfTable")));
    ASSERT_NE(plantedTable, nullptr);
    std::vector<unsigned char> buffer(sizeof(MIB_IFTABLE));
    ULONG size = static_cast<ULONG>(buffer.size());
    auto* table = reinterpret_cast<MIB_IFTABLE*>(buffer.data());
    ASSERT_EQ(plantedTable(table, &size, FALSE), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(table->table[0].dwIndex, kPlantedIndex);
    FreeLibrary(planted);
    ASSERT_EQ(GetModuleHandleA("IPHLPAPI.DLL"), nullptr) << "the plant is still loaded";

    std::vector<platform::InterfaceRow> rows(64);
    uint32_t count = 0;
    ASSERT_EQ(platform::ReadInterfaceTable(rows.data(), 64, &count), platform::kNoError);
    EXPECT_GT(count, 0u); // Wine lists its loopback at least
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_NE(rows[i].Index, kPlantedIndex) << "row " << i << " came from the plant";
    HMODULE answering = GetModuleHandleA("IPHLPAPI.DLL");
    ASSERT_NE(answering, nullptr);
    EXPECT_TRUE(InSystemDirectory(ModulePath(answering))) << ModulePath(answering);
}

// This test program has no manifest, so the library is not the side-by-side
// one: it must be the system directory's, not the plant.
TEST(Win32PlantedLibraries, TheCommonControlsComeFromTheSystemsComctl32) {
    HMODULE planted = LoadLibraryA("COMCTL32.DLL");
    ASSERT_NE(planted, nullptr);
    EXPECT_FALSE(InSystemDirectory(ModulePath(planted))) << ModulePath(planted);
    FreeLibrary(planted);
    ASSERT_EQ(GetModuleHandleA("COMCTL32.DLL"), nullptr) << "the plant is still loaded";

    { const win32::CommonControls themed; }
    HMODULE loaded = GetModuleHandleA("COMCTL32.DLL");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(InSystemDirectory(ModulePath(loaded))) << ModulePath(loaded);
    WNDCLASSA listView{};
    EXPECT_TRUE(GetClassInfoA(nullptr, WC_LISTVIEWA, &listView)) << "its classes registered";
}

// Run in a process of its own: nothing has loaded IPHLPAPI or PSAPI yet.
TEST(Win32LibrarySearch, AfterTheStartBareNamesComeFromTheSystemDirectory) {
    HMODULE before = LoadLibraryA("PSAPI.DLL");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(InSystemDirectory(ModulePath(before))) << "the plant beside the program";
    FreeLibrary(before);
    ASSERT_EQ(GetModuleHandleA("PSAPI.DLL"), nullptr);
    ASSERT_EQ(GetModuleHandleA("IPHLPAPI.DLL"), nullptr);

    win32::KeepLibrarySearchInSystemDirectory();
    HMODULE after = LoadLibraryA("PSAPI.DLL");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(InSystemDirectory(ModulePath(after))) << ModulePath(after);
    FreeLibrary(after);

    // A system library that asks for IPHLPAPI by name: WinINet, when asked
    // whether the machine is connected. Had it been given the plant, which
    // lacks GetAdaptersAddresses, Wine would have ended the process.
    HMODULE wininet = win32::LoadSystemLibrary("WININET.DLL");
    ASSERT_NE(wininet, nullptr);
    using ConnectedFn = BOOL(WINAPI*)(LPDWORD, DWORD);
    auto connected = reinterpret_cast<ConnectedFn>(
        reinterpret_cast<void*>(GetProcAddress(wininet, "InternetGetConnectedState")));
    ASSERT_NE(connected, nullptr);
    DWORD flags = 0;
    connected(&flags, 0);
    HMODULE iphlpapi = GetModuleHandleA("IPHLPAPI.DLL");
    ASSERT_NE(iphlpapi, nullptr);
    EXPECT_TRUE(InSystemDirectory(ModulePath(iphlpapi))) << ModulePath(iphlpapi);
}

} // namespace
