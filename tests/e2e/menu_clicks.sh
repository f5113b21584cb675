#!/usr/bin/env bash
# Clicks on the tray icon other than the right click: a double click fades
# the popup in or out when DoubleClickToggle is 1 (the default the program
# writes at its first start) and does nothing when it is 0; a double click
# while a fade runs is dropped; a click on a balloon fades the popup in
# whatever its state and settings; every other mouse or balloon message does
# nothing. Display mode 0, so that the tick never shows or hides the popup.
#
# Notifications are posted to TrayHostWindow as the shell sends them: the
# callback message WM_USER+100, icon 1 in wParam, the event in lParam.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/fade_trace.sh"
e2e_init "$@"

OPACITY=255 # the longest fade: 32 steps of about 10 ms each way

notify() { printf 'post %s WM_USER+100 1 %s' "$E2E_TRAYHOST" "$1"; }

# clicks WHAT MS EVENT...: posts the notifications (or runs "sleep N"
# between them) and traces the popup for MS ms; the records in TRACE.
clicks() {
    local what=$1 ms=$2 lines=() e out
    shift 2
    for e in "$@"; do
        case $e in
        sleep*) lines+=("$e") ;;
        *) lines+=("$(notify "$e")") ;;
        esac
    done
    out=$(e2e_driver_batch "${lines[@]}" "trace $E2E_POPUP $ms")
    [ -z "$(printf '%s\n' "$out" | grep '^error')" ] || e2e_fatal "$what: $(printf '%s\n' "$out" | grep '^error')"
    TRACE=$out
}

# unchanged WHAT VISIBLE: the trace saw no change from (VISIBLE, OPACITY).
unchanged() {
    e2e_check_eq "$1: popup unchanged" "" "$(trace_change "$TRACE" "$2" $OPACITY)"
}

# --- DoubleClickToggle as the first start writes it (1).
e2e_store_settings VspOknoType=0 PrOkno=$OPACITY VspTime1=255 VspTime2=255
e2e_start_and_wait
e2e_check_eq "DoubleClickToggle written at the first start" 1 \
    "$(e2e_reg_values | sed -n 's/^VspOknoState\tREG_SZ\t//p')"

clicks "other notifications" 1000 WM_MOUSEMOVE WM_LBUTTONDOWN WM_LBUTTONUP WM_RBUTTONDOWN \
    WM_RBUTTONDBLCLK NIN_BALLOONSHOW NIN_BALLOONHIDE NIN_BALLOONTIMEOUT
unchanged "single clicks, moves, balloon news" 0
e2e_check_eq "single clicks, moves, balloon news: no menu" "" \
    "$(e2e_driver windows "$E2E_APP_WINPID" | grep -P '\tclass=#32768\t.*\tvisible=1\t')"

clicks "double click" 1000 WM_LBUTTONDBLCLK
e2e_check_fade "double click on the hidden popup" in $OPACITY "$TRACE"
clicks "double click" 1000 WM_LBUTTONDBLCLK
e2e_check_fade "double click on the shown popup" out $OPACITY "$TRACE"

# The second double click comes while the first one's fade-in runs (about
# a third of a second): it is dropped, not queued, and the popup counts as
# shown, so the next double click hides it.
clicks "double click during a fade" 1200 WM_LBUTTONDBLCLK "sleep 60" WM_LBUTTONDBLCLK
e2e_check_fade "two double clicks, the second during the fade" in $OPACITY "$TRACE"
clicks "double click" 1000 WM_LBUTTONDBLCLK
e2e_check_fade "the next double click" out $OPACITY "$TRACE"

# A balloon click shows the hidden popup; on the shown one it fades in again
# from transparent: the fade's steps below full opacity are that dip, and
# the check fails should the popup be hidden meanwhile.
clicks "balloon click" 1000 NIN_BALLOONUSERCLICK
e2e_check_fade "balloon click on the hidden popup" in $OPACITY "$TRACE"
clicks "balloon click" 1000 NIN_BALLOONUSERCLICK
e2e_check_fade "balloon click on the shown popup" in $OPACITY "$TRACE"
clicks "double click" 1000 WM_LBUTTONDBLCLK
e2e_check_fade "double click after the balloon click" out $OPACITY "$TRACE"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"

# --- DoubleClickToggle 0: double clicks do nothing; a balloon click still
# shows the popup.
e2e_store_settings VspOknoState=0
e2e_start_and_wait
clicks "double click, toggle off" 800 WM_LBUTTONDBLCLK
unchanged "double click on the hidden popup, toggle off" 0
clicks "balloon click, toggle off" 1000 NIN_BALLOONUSERCLICK
e2e_check_fade "balloon click, toggle off" in $OPACITY "$TRACE"
clicks "double click, toggle off" 800 WM_LBUTTONDBLCLK
unchanged "double click on the shown popup, toggle off" 1

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code, toggle off" 0 "$E2E_APP_EXIT"
e2e_done
