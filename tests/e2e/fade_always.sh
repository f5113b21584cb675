#!/usr/bin/env bash
# Display mode 3 (always shown): the start fades the popup in to the stored
# opacity, in its place at the bottom-right corner, and the tick's automatic
# rules leave it alone afterwards, even with both delays 0. (Its pixels are
# checked by popup_pixels.sh.)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NETBED_BIN=${NETBED_BIN:-$(dirname "${2:-.}")/traffic}
. "$here/traffic/netbed.sh"
netbed_run_inside "$here/fade_always.sh" "$@"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/fade_trace.sh"
e2e_init "$@"

OPACITY=130
e2e_store_settings Connections="$NETBED_IF" VspOknoType=3 PrOkno=$OPACITY VspTime1=0 VspTime2=0
e2e_start_and_wait

e2e_check "shown after the start" e2e_driver wait-visible "$E2E_POPUP" 5000
e2e_check "faded in to the stored opacity" e2e_driver wait-alpha "$E2E_POPUP" $OPACITY 5000
rec=$(e2e_driver alpha "$E2E_POPUP")
e2e_check_eq "opacity set with LWA_ALPHA" 2 "$(e2e_field "$rec" flags)"

# Wine's taskbar in the virtual desktop has no "TrayNotifyWnd" child, but
# it keeps itself out of the work area: the popup sits 4 pixels from the
# right and from the bottom edge of the work area, above the taskbar.
e2e_check_eq "no notification-area window in Wine's taskbar" none \
    "$(e2e_field "$(e2e_driver tray)" notify)"
screen=$(e2e_driver screen)
IFS=, read -r _ _ right bottom <<<"$(e2e_field "$screen" workarea)"
e2e_check "the work area leaves the taskbar out" test "$bottom" -lt "$(e2e_field "$screen" height)"
x=$((right - 284)) y=$((bottom - 104))
e2e_check_eq "placed at the work area's bottom-right corner" "$x,$y,$((x + 280)),$((y + 100))" \
    "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" rect)"

# Three processed ticks after the first one (the program is connected, see
# fade_rules.sh): mode 3 is no business of the rules, so nothing changes.
trace=$(e2e_driver_batch "wait-text $E2E_POPUP 32 0 8000" "trace $E2E_POPUP 3300")
e2e_check_eq "the tick runs (connection figures reset to 0)" "" \
    "$(printf '%s\n' "$trace" | grep '^error')"
e2e_check_eq "untouched by three ticks: changes" "" "$(trace_change "$trace" 1 $OPACITY)"
e2e_check_eq "untouched by three ticks: at the end" "1 $OPACITY" "$(trace_end "$trace")"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
