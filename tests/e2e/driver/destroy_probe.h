#pragma once
// The record shared by pelmora_driver and its probe DLL inside a driven program.

#include <windows.h>

#include <shellapi.h>

#include <cstdint>

constexpr char kProbeMappingName[] = "pelmora_driver_probe";
constexpr char kProbeDllName[] = "pelmora_driver_probe.dll";
constexpr char kProbeHookProc[] = "ProbeCallWndProc";

struct ProbeRecord {
    volatile LONG Destroyed;   // 1 once the watched window got WM_DESTROY
    volatile LONG TrayPresent; // whether the shell held the icon at that moment
    uint32_t Watch;            // the watched window
    uint32_t TrayOwner;        // the tray icon's owner window and id
    uint32_t TrayId;
};

// Whether the shell holds tray icon (owner, id): a NIM_MODIFY that changes
// nothing succeeds only for an icon the shell knows.
inline bool TrayIconPresent(HWND owner, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    data.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}
