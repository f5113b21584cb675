#!/usr/bin/env bash
# What the shell reports from the tray icon, posted to TrayHostWindow with the
# program's tray callback message: a single left click does nothing, a double
# click fades the popup in and the next one out, a click on a balloon shows
# it, a right click opens the tray menu.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

TRAY_CALLBACK=WM_USER+100
e2e_store_totals 0 0 0 VspOknoType=0 VspOknoState=1 PrOkno=255
e2e_start_and_wait

# tray LPARAM: one notification for icon 1.
tray() { e2e_driver post "$E2E_TRAYHOST" "$TRAY_CALLBACK" 1 "$1" >/dev/null; }
visible() { e2e_field "$(e2e_driver window "$E2E_POPUP")" visible; }

tray WM_LBUTTONDOWN
tray WM_LBUTTONUP
sleep 1 # a click that did something would have started a fade by now
e2e_check_eq "single left click: popup" 0 "$(visible)"

tray WM_LBUTTONDBLCLK
e2e_check "double click: popup fades in" e2e_driver wait-visible "$E2E_POPUP" 5000
e2e_check "double click: popup at full opacity" e2e_driver wait-alpha "$E2E_POPUP" 255 5000
sleep 0.3 # the fade thread ends just after the last step
tray WM_LBUTTONDBLCLK
e2e_check "second double click: popup fades out" e2e_driver wait-hidden "$E2E_POPUP" 5000

tray NIN_BALLOONUSERCLICK
e2e_check "balloon click: popup shown in display mode 0" e2e_driver wait-visible "$E2E_POPUP" 5000

# The menu opens as the system's menu window of the program's process, and
# Escape closes it.
tray WM_RBUTTONUP
if e2e_driver wait-window "#32768@$E2E_APP_WINPID" 5000 >/dev/null; then
    e2e_log "ok: right click: tray menu open"
    e2e_driver post "$E2E_TRAYHOST" WM_KEYDOWN 0x1B 0 >/dev/null
    e2e_check "Escape: tray menu closed" e2e_driver wait-gone "#32768@$E2E_APP_WINPID" 5000
else
    e2e_fail "right click: no tray menu"
fi

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
