#pragma once
// One copy of the program per user session. A copy started while another
// runs asks that one to show its popup and ends, touching no store.

#include <windows.h>

// Takes the session's lock of the program, held until the process ends.
// False when another copy holds it.
bool TakeOneCopyLock();

// Asks the copy that runs to fade its popup in, waiting a little for its
// TrayHostWindow when that copy is still starting.
void AskRunningCopyToShowPopup();

// The registered message that carries the request to TrayHostWindow; 0 when
// the system gave none.
UINT ShowPopupRequestMessage();
