#!/usr/bin/env bash
# The popup never takes the keyboard and ends where the user asked it to be;
# the settings window's keys work from the first press; tray clicks made
# while a message box is open are not replayed after it:
# - Shift+Tab right after the settings window opens focuses its last tab
#   stop, the Cancel button (22);
# - the popup that mode 1 shows by itself leaves the settings window active
#   with its focus where it was;
# - "Не отображать" and, 150 ms later while the popup still fades out,
#   "Всегда отображать" (mode 3 saved) leave the popup shown at the stored
#   opacity, and one double click then hides it;
# - three right clicks on the tray icon while the about box is open open no
#   menu once it is closed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NETBED_BIN=${NETBED_BIN:-$(dirname "${2:-.}")/traffic}
. "$here/traffic/netbed.sh"
netbed_run_inside "$here/popup_focus.sh" "$@"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

OPACITY=200
VK_TAB=9 CMD_SETTINGS=1 CMD_ABOUT=5
# The namespace's PPP link is up and counted: mode 1 shows the popup on the
# sixth processed tick, some seconds after the start.
e2e_store_settings Connections="$NETBED_IF" VspOknoType=1 PrOkno=$OPACITY VspTime1=5 VspTime2=0
e2e_start_and_wait

ctl() { e2e_field "$(e2e_driver control "$E2E_SETTINGS" "$1")" hwnd; }
click() { e2e_driver post "$(ctl "$1")" BM_CLICK >/dev/null; }
# focus_of: "ID ACTIVE FOREGROUND" of the settings window's thread.
focus_of() {
    local rec
    rec=$(e2e_driver focus "$E2E_SETTINGS")
    echo "$(e2e_field "$rec" id) $(e2e_field "$rec" active) $(e2e_field "$rec" foreground)"
}
visible() { e2e_field "$(e2e_driver window "$E2E_POPUP")" visible; }

# ---- Shift+Tab from no focus, then mode 1's own show -------------------------
e2e_driver command "$E2E_TRAYHOST" $CMD_SETTINGS >/dev/null
e2e_wait_settings || e2e_fatal "the settings window did not open"
e2e_check_eq "just opened: active, in front, no control focused" "0 $E2E_SETTINGS $E2E_SETTINGS" \
    "$(focus_of)"
e2e_driver shift-key "$E2E_SETTINGS" $VK_TAB >/dev/null
e2e_check_eq "Shift+Tab focuses the last tab stop" "22 $E2E_SETTINGS $E2E_SETTINGS" "$(focus_of)"
[ "$(visible)" = 0 ] || e2e_fatal "the popup showed itself too early for this test"
e2e_check "mode 1 shows the popup by itself" e2e_driver wait-visible "$E2E_POPUP" 15000
e2e_driver wait-alpha "$E2E_POPUP" $OPACITY 3000 >/dev/null
e2e_check_eq "the shown popup left the keyboard in the settings window" \
    "22 $E2E_SETTINGS $E2E_SETTINGS" "$(focus_of)"

# ---- Never, then Always a quarter of a second later, in mode 3 --------------
click 5
click 21
e2e_driver wait-hidden "$E2E_SETTINGS" 5000 >/dev/null || e2e_fail "Save did not hide the window"
e2e_driver command "$E2E_TRAYHOST" $CMD_SETTINGS >/dev/null
e2e_wait_settings || e2e_fatal "the settings window did not open again"
e2e_driver_batch "post $(ctl 2) BM_CLICK" "sleep 150" "post $(ctl 5) BM_CLICK" "sleep 1500" >/dev/null
e2e_check_eq "Never then Always: shown" 1 "$(visible)"
e2e_check_eq "Never then Always: at the stored opacity" $OPACITY \
    "$(e2e_field "$(e2e_driver alpha "$E2E_POPUP")" alpha)"
e2e_check_eq "Never then Always: the settings window kept the keyboard" \
    "5 $E2E_SETTINGS $E2E_SETTINGS" "$(focus_of)"
e2e_driver post "$E2E_TRAYHOST" WM_USER+100 1 WM_LBUTTONDBLCLK >/dev/null
e2e_check "one double click hides it" e2e_driver wait-hidden "$E2E_POPUP" 3000

# ---- right clicks while the about box is open --------------------------------
e2e_driver command "$E2E_TRAYHOST" $CMD_ABOUT >/dev/null
box=$(e2e_driver wait-visible "#32770@$E2E_APP_WINPID" 5000) || e2e_fatal "no about box: $box"
box=$(e2e_field "$box" hwnd)
right=$(printf 'post %s WM_USER+100 1 WM_RBUTTONUP' "$E2E_TRAYHOST")
e2e_driver_batch "$right" "$right" "$right" "sleep 300" "command $box 1" >/dev/null
e2e_check "about box closed" e2e_driver wait-gone "$box" 5000
sleep 1
e2e_check_eq "no menu after the about box" "" \
    "$(e2e_driver windows "$E2E_APP_WINPID" | grep -P '\tclass=#32768\t.*\tvisible=1\t')"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
