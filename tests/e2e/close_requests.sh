#!/usr/bin/env bash
# Close requests from another program: at PopupWindow nothing happens, at
# SettingsWindow the window is only hidden, at TrayHostWindow the program
# saves, removes its tray icon and ends with exit code 0. The end of a
# session (WM_ENDSESSION) saves too, and only when the session really ends.
#
# A save is seen in the stores: they are changed behind the program's back
# while it runs, and a save writes the program's own values over them.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
all=$((7 * MB + 1)) in=$((4 * MB)) out=$((3 * MB + 1))
e2e_store_totals $all $in $out VspTime1=1 VspTime2=2 PrOkno=255 VspOknoType=0
e2e_start_and_wait

printf 'AllTrafic = %s\r\nAll_InTrafic = %s\r\nAll_OutTrafic = %s\r\n' $all $in $out \
    >"$E2E_WORK/saved.kdl"
printf 'AllTrafic = 1\r\nAll_InTrafic = 2\r\nAll_OutTrafic = 3\r\n' >"$E2E_WORK/changed.kdl"

change_stores() {
    cp "$E2E_WORK/changed.kdl" "$(e2e_data_file 1)"
    e2e_store_settings AllTrafic_1=5 VspTime1=9
}

# expect_stores WHAT saved|changed
expect_stores() {
    local values
    values=$(e2e_reg_values)
    e2e_check "$1: data file 1 $2" cmp -s "$E2E_WORK/$2.kdl" "$(e2e_data_file 1)"
    if [ "$2" = saved ]; then
        e2e_check_eq "$1: AllTrafic_1" $all "$(printf '%s\n' "$values" | sed -n 's/^AllTrafic_1\tREG_SZ\t//p')"
        e2e_check_eq "$1: VspTime1" 1 "$(printf '%s\n' "$values" | sed -n 's/^VspTime1\tREG_SZ\t//p')"
    else
        e2e_check_eq "$1: AllTrafic_1" 5 "$(printf '%s\n' "$values" | sed -n 's/^AllTrafic_1\tREG_SZ\t//p')"
        e2e_check_eq "$1: VspTime1" 9 "$(printf '%s\n' "$values" | sed -n 's/^VspTime1\tREG_SZ\t//p')"
    fi
}

# The windows made so far: the settings window once it has been opened.
expect_running() {
    local out windows=("window $E2E_POPUP" "window $E2E_TRAYHOST")
    [ -z "$E2E_SETTINGS" ] || windows+=("window $E2E_SETTINGS")
    out=$(e2e_driver_batch "running $E2E_APP_WINPID" "${windows[@]}" "tray-icon $E2E_TRAYHOST 1")
    e2e_check_eq "$1: still running" 1 "$(e2e_field "$(e2e_record_with "$out" running 1)" running)"
    e2e_check_eq "$1: its windows still there" ${#windows[@]} \
        "$(printf '%s\n' "$out" | grep -c -P '^hwnd=')"
    e2e_check_eq "$1: tray icon still there" 1 \
        "$(printf '%s\n' "$out" | sed -n 's/^present=//p')"
}

visible() { e2e_field "$(e2e_driver window "$1")" visible; }

# PopupWindow, shown: the request changes nothing.
change_stores
e2e_driver show "$E2E_POPUP" >/dev/null || e2e_fail "the popup cannot be shown"
e2e_driver post "$E2E_POPUP" WM_CLOSE >/dev/null
sleep 1 # the request is acted on in the loop's next turn, if at all
expect_running "WM_CLOSE at PopupWindow"
e2e_check_eq "WM_CLOSE at PopupWindow: popup still visible" 1 "$(visible "$E2E_POPUP")"
expect_stores "WM_CLOSE at PopupWindow" changed
e2e_driver show "$E2E_POPUP" SW_HIDE >/dev/null

# SettingsWindow, shown: the request hides it, and that is all.
e2e_driver command "$E2E_TRAYHOST" 1 >/dev/null
e2e_wait_settings || e2e_fail "the settings window did not open"
e2e_driver post "$E2E_SETTINGS" WM_CLOSE >/dev/null
e2e_check "WM_CLOSE at SettingsWindow: hidden" e2e_driver wait-hidden "$E2E_SETTINGS" 5000
expect_running "WM_CLOSE at SettingsWindow"
expect_stores "WM_CLOSE at SettingsWindow" changed

# The session may still go on: nothing is saved.
e2e_driver send "$E2E_TRAYHOST" WM_ENDSESSION 0 0 >/dev/null
expect_stores "WM_ENDSESSION, session goes on" changed
# The session ends: the totals and settings are saved at once.
e2e_driver send "$E2E_TRAYHOST" WM_ENDSESSION 1 0 >/dev/null
expect_stores "WM_ENDSESSION, session ends" saved
expect_running "WM_ENDSESSION"

# TrayHostWindow: saved, icon removed, exit code 0. A value and a data file
# removed meanwhile are not brought back by the save.
change_stores
e2e_wine reg delete "$E2E_SETTINGS_KEY" /v VspTime2 /f >/dev/null 2>&1
rm -f "$(e2e_data_file 2)"
# The probe notes, inside the program, whether the shell still holds the
# icon when TrayHostWindow is destroyed (afterwards Wine would drop it anyway).
out=$(e2e_driver_batch "watch $E2E_APP_WINPID" "probe-destroy $E2E_TRAYHOST $E2E_TRAYHOST 1" \
    "post $E2E_TRAYHOST WM_CLOSE" "wait-exit $E2E_APP_WINPID 15000" "probe-result 1000")
e2e_check_eq "WM_CLOSE at TrayHostWindow: exit code seen by Windows" 0 \
    "$(e2e_field "$(printf '%s\n' "$out" | grep -P '\texit=')" exit)"
e2e_check_eq "WM_CLOSE at TrayHostWindow: tray icon gone before the window" 0 \
    "$(e2e_field "$(printf '%s\n' "$out" | grep '^destroyed=1')" tray)"
e2e_wait_exit 15 || e2e_fatal "the program did not end after WM_CLOSE at TrayHostWindow"
e2e_check_eq "WM_CLOSE at TrayHostWindow: exit code" 0 "$E2E_APP_EXIT"
expect_stores "WM_CLOSE at TrayHostWindow" saved
e2e_check_eq "removed value VspTime2 after the save" "" \
    "$(e2e_reg_values | grep -P '^VspTime2\t')"
e2e_check "removed data file 2 after the save" test ! -e "$(e2e_data_file 2)"

e2e_done
