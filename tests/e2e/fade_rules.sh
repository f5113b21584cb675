#!/usr/bin/env bash
# The popup shown and hidden by the one-second tick itself, after the user's
# delays, with its fades: display mode 1 shows it on the (ShowDelay + 1)-th
# processed connected tick; mode 2, with no traffic, hides a popup the user
# showed on the (HideDelay + 1)-th tick after. Each case is one start.
#
# The test runs in a network namespace of its own whose PPP link is up and
# counted (chosen by its name) and carries nothing, so there is never
# traffic. The first processed tick of a
# connection writes "0" into the connection fields: that is the clock the
# ticks are counted from (the tick right after the start does nothing else
# than look at the tray icon). Ticks come once a second; a time is taken for
# the tick nearest to it.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NETBED_BIN=${NETBED_BIN:-$(dirname "${2:-.}")/traffic}
. "$here/traffic/netbed.sh"
netbed_run_inside "$here/fade_rules.sh" "$@"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/fade_trace.sh"
e2e_init "$@"

OPACITY=200
DBLCLK="WM_USER+100 1 WM_LBUTTONDBLCLK"

# start_case NAME SETTINGS...: stores the settings and starts the program.
start_case() {
    local name=$1
    shift
    e2e_log "--- case: $name"
    e2e_store_settings Connections="$NETBED_IF" PrOkno=$OPACITY VspOknoState=1 "$@"
    e2e_start_and_wait
    e2e_check_eq "$name: hidden after the start" 0 "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"
}

# tick_batch NAME COMMAND...: in one driver run, waits for the first
# processed tick, starts the clock there and runs the commands; their records
# in TRACE.
tick_batch() {
    local name=$1 out errors
    shift
    out=$(e2e_driver_batch "text $E2E_POPUP 32" "wait-text-now $E2E_POPUP 32 0 6000" mark "$@")
    errors=$(printf '%s\n' "$out" | grep '^error')
    case $errors in
    ?*) e2e_fatal "$name: no connected tick came: $errors" ;;
    esac
    [ -z "$(printf '%s\n' "$out" | head -n 1)" ] ||
        e2e_fatal "$name: the first processed tick came before the clock started"
    TRACE=$(printf '%s\n' "$out" | tail -n +2)
}

end_case() {
    e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
    e2e_wait_exit 15 || e2e_fatal "$1: the program did not end after a close request"
    e2e_check_eq "$1: exit code" 0 "$E2E_APP_EXIT"
}

# Mode 1: hidden until the show, which fades in on the right tick.
for delay in 3 0; do
    name="mode 1, ShowDelay $delay"
    start_case "$name" VspOknoType=1 VspTime1=$delay VspTime2=0
    tick_batch "$name" "trace $E2E_POPUP $((delay * 1000 + 1500))"
    e2e_check_fade_on_tick "$name" in $OPACITY 1000 "$delay" "$TRACE"
    end_case "$name"
done

# Mode 2 without traffic: a popup shown by a double click is hidden again by
# the tick, the counter going up from the first tick after the show.
delay=2
name="mode 2, HideDelay $delay"
start_case "$name" VspOknoType=2 VspTime1=0 VspTime2=$delay
tick_batch "$name" "post $E2E_TRAYHOST $DBLCLK" "trace $E2E_POPUP 900" \
    "trace $E2E_POPUP $((delay * 1000 + 1600))"
shown_part=$(printf '%s\n' "$TRACE" | awk '/\tend=1/ { print; exit } { print }')
hidden_part=$(printf '%s\n' "$TRACE" | awk 'done { print } /\tend=1/ { done = 1 }')
e2e_check_fade "$name: shown by the double click" in $OPACITY "$shown_part"
# Shown right after tick 0, the first processed one: ticks 1 to HideDelay
# count, the next one starts the fade-out.
e2e_check_fade_on_tick "$name" out $OPACITY 1000 $((delay + 1)) "$hidden_part"
end_case "$name"

e2e_done
