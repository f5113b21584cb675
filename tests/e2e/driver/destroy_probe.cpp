// pelmora_driver_probe.dll: loaded by the system into a driven program when
// pelmora_driver sets its message hook on one of the program's threads. When
// the watched window receives WM_DESTROY it records, at that very moment and
// inside the program, whether the shell still holds a given tray icon; the
// driver reads the record from a named shared memory block. So a test can
// tell a program that removes its icon before destroying its window from one
// that leaves the shell to clean up after it.

#include "destroy_probe.h"

namespace {

ProbeRecord* g_record = nullptr;

ProbeRecord* Record() {
    if (g_record == nullptr) {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, kProbeMappingName);
        if (mapping == nullptr)
            return nullptr;
        g_record = static_cast<ProbeRecord*>(
            MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(ProbeRecord)));
        CloseHandle(mapping); // the view keeps the block
    }
    return g_record;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_DESTROY) {
            ProbeRecord* record = Record();
            if (record != nullptr && record->Destroyed == 0 &&
                record->Watch == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(call->hwnd))) {
                HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(record->TrayOwner));
                record->TrayPresent = TrayIconPresent(owner, record->TrayId) ? 1 : 0;
                record->Destroyed = 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
