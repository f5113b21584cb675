#pragma once
// The connections window ("Подключения", window 4): the interfaces of the
// system with what each moved since the program started, and check boxes
// for the ones whose traffic is counted. OK saves the "Connections"
// setting, which the next tick follows; Cancel, Esc and the close box drop
// the change.

#include <windows.h>

#include <cstdint>

extern const char kConnectionsWindowClass[];

LRESULT CALLBACK ConnectionsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Builds the controls of the connections window once it exists (when it is
// first opened; nothing when they are there).
void BuildConnectionsWindow();
// The tray menu's connections command: built if it is not, the list filled
// anew from the interface table and the setting, shown and brought forward.
void OpenConnections();
// Enter and Esc in the window: OK and Cancel.
HACCEL ConnectionsAccelerators();

// The event loop hands every control notification of the window here.
void HandleConnectionsNotification(int control, int code);
void SaveConnections();
void CancelConnections();

// Control numbers.
constexpr int32_t kCtlConnLabel = 401;
constexpr int32_t kCtlConnList = 402; // list view with a check box a line
constexpr int32_t kCtlConnOk = 403;
constexpr int32_t kCtlConnCancel = 404;
constexpr int32_t kCtlConnNote = 405; // what the checks would count twice
constexpr int32_t kCtlConnSnmpLabel = 406;
constexpr int32_t kCtlConnSnmp = 407; // an SNMP router: "address/interface number"
constexpr int32_t kCtlConnAdd = 408;
constexpr int32_t kCtlConnCommunityLabel = 409;
constexpr int32_t kCtlConnCommunity = 410;
constexpr int32_t kCtlConnIfLabel = 411;
constexpr int32_t kCtlConnInterfaces = 412; // the SNMP router's interfaces, from its own list
