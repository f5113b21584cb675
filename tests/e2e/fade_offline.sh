#!/usr/bin/env bash
# Display mode 1 across a gained, a lost and a regained connection, in a
# network namespace of the test's own whose PPP link, the one counted (chosen
# by its name: without the test bed's iphlpapi its row has no address), the
# test takes down and brings up again. Connected, the popup fades in on the (ShowDelay + 1)-th
# processed tick; once the connection is gone only every second tick is
# processed, and the popup fades out on the (HideDelay + 2)-th processed tick
# without connection; back online it is shown again after ShowDelay.
#
# The first processed tick of each state writes its text into the connection
# field 32 ("0" when connected, "Нет сети" when not): the clock of the ticks
# starts there.
#
# The script runs itself again inside the namespace, so that Xvfb, the
# wineserver and everything Wine starts belong to it.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export NETBED_BIN=${NETBED_BIN:-$(dirname "${2:-.}")/traffic}
. "$here/traffic/netbed.sh"

netbed_run_inside "$here/fade_offline.sh" "$@"

. "$here/lib.sh"
. "$here/fade_trace.sh"
e2e_init "$@"

OPACITY=200 SHOW_DELAY=1 HIDE_DELAY=1
NO_NETWORK="Нет сети"

# tick_trace WHAT TEXT MS ACTION...: starts one driver run that waits (up to
# 15 s, room for a busy machine) for the first processed tick writing TEXT into field 32, starts the clock there and
# follows the popup for MS ms; the records in TRACE. ACTION, the change of
# the connection, runs only once that driver is polling the field: Wine can
# take longer than a tick to start a process on a busy machine, and a driver
# that came up after the tick would start the clock late. The field is read
# without waiting for the program's thread, which after the first offline
# tick's text goes on to save the totals (seconds, on a busy disk).
tick_trace() {
    local what=$1 text=$2 ms=$3 batch out pid before errors i
    shift 3
    batch="$E2E_WORK/tick.$BASHPID.txt" out="$E2E_WORK/tick.$BASHPID.out"
    printf '%s\n' "text $E2E_POPUP 32" "wait-text-now $E2E_POPUP 32 \"$text\" 15000" mark \
        "trace $E2E_POPUP $ms" >"$batch"
    : >"$out"
    wine "$PELMORA_DRIVER" <"$batch" >"$out" 2>>"$E2E_WORK/wine.err" &
    pid=$!
    for ((i = 0; i < 600; i++)); do
        [ -s "$out" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    before=$(head -n 1 "$out")
    "$@" || e2e_fatal "$what: $* failed"
    wait "$pid"
    TRACE=$(tail -n +2 "$out")
    rm -f "$batch" "$out"
    [ "$before" != "$text" ] || e2e_fatal "$what: field 32 read '$text' before the change"
    errors=$(printf '%s\n' "$TRACE" | grep '^error')
    [ -z "$errors" ] || e2e_fatal "$what: no tick wrote '$text': $errors"
}

# The program starts without a connection, so that every change of state
# below is made while a driver already watches for its tick.
netbed_link_down || e2e_fatal "the link cannot be taken down"
e2e_store_settings Connections="$NETBED_IF" VspOknoType=1 PrOkno=$OPACITY VspTime1=$SHOW_DELAY VspTime2=$HIDE_DELAY
e2e_start_and_wait
e2e_check_eq "hidden after the start" 0 "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"
e2e_driver wait-text "$E2E_POPUP" 32 "$NO_NETWORK" 10000 >/dev/null ||
    e2e_fatal "no tick wrote '$NO_NETWORK' while offline"
e2e_check_eq "hidden while offline" 0 "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"

# check_show WHAT: the link brought up, shown on connected tick ShowDelay,
# tick 0 being the first processed one.
check_show() {
    tick_trace "$1" 0 $((SHOW_DELAY * 1000 + 1500)) netbed_link_up
    e2e_check_fade_on_tick "$1" in $OPACITY 1000 $SHOW_DELAY "$TRACE"
}

check_show "connected"

tick_trace "connection gone" "$NO_NETWORK" $(((HIDE_DELAY + 1) * 2000 + 1500)) netbed_link_down
# Processed offline ticks come every 2 s: the (HideDelay + 2)-th of them is
# tick HideDelay + 1 of a 2 s clock.
e2e_check_fade_on_tick "connection gone" out $OPACITY 2000 $((HIDE_DELAY + 1)) "$TRACE"

check_show "connection back"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
