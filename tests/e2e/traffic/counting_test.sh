#!/usr/bin/env bash
# One connection of the real pelmora.exe over a PPP-type kernel interface:
# the first tick takes the baseline of the bytes already there, exact byte counts reach the popup and,
# after 60 connected ticks, the three stores; the route taken away ends the
# connection with one save, the route back starts a new baseline; a log-off
# (WM_ENDSESSION) keeps everything.
#
# history.csv then holds the day's line: the very bytes counted that day.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
tr_init

# Stored totals just below whole megabytes: the popup's MB figures turn over
# exactly when the program has counted the bytes that fill them.
s_in=$((3 * MB - 5000))
s_out=$((2 * MB - 3000))
s_all=$((s_in + s_out))
e2e_store_totals "$s_all" "$s_in" "$s_out"
expect() {
    echo "$((s_all + TR_C_IN + TR_C_OUT)) $((s_in + TR_C_IN)) $((s_out + TR_C_OUT))"
}

first_day=$(date +%Y-%m-%d)

# Traffic before the start: the connection is up when the program starts,
# and a few bytes (100 or fewer each way) stand on the counters. The first
# tick takes them as its baseline, so none of them is ever counted: the
# stores' exact totals below would show them.
tr_in 60
tr_out 42

e2e_log "== connected at start: the first tick takes the baseline"
tr_start
tr_wait_field 32 0 10000
tr_check_fields "first tick" 32=0 34=0 36=0 38=0 42=2 44=1 46=4 48=0

e2e_log "== bytes in and out: KB of the connection, speed, MB totals"
tr_count_in 5000
tr_counters
tr_check_fields "5000 in" 32="$(tr_kb "$TR_RX")" 42=3 46=4 44=1
tr_count_out 3000
tr_counters
tr_check_fields "3000 out" 34="$(tr_kb "$TR_TX")" 44=2 46=5 42=3

# Connected means the counted link is up: WinINet is never asked, so never
# loaded.
e2e_check_eq "no WinINet in the process" 0 "$(grep -c -i '/wininet\.dll$' "/proc/$E2E_APP_PID/maps")"

e2e_log "== 100 bytes or less wait for a later tick"
tr_in 60
tr_count_out 200
# The 60 bytes in were in the counter before the 200 out went: whichever
# tick this is, they are not counted yet.
tr_check_fields "60 in pending" 36=0 32="$(tr_kb "$TR_RX")"
tr_in 50 # with the 60 before it: 110 on one tick
TR_C_IN=$((TR_C_IN + 110))
tr_wait_field 36 "$(tr_speed 110)"
tr_counters
tr_check_fields "110 in" 32="$(tr_kb "$TR_RX")"

e2e_log "== one direction quiet: only frames in, a megabyte of them"
netbed_mtu 65535
tr_in "$MB"
TR_C_IN=$((TR_C_IN + MB))
sleep 1.5 # a tick or more for the last of the burst
tr_count_in 2000
read -r all in out < <(expect)
tr_check_fields "in only" 42="$(tr_mb "$in")" 44="$(tr_mb "$out")" 46="$(tr_mb "$all")"
e2e_check_eq "the total of both directions moved on with the incoming one" 6 "${TR_F[46]}"

e2e_log "== after 60 connected ticks the three stores hold the totals"
e2e_check_eq "no save before the 60th tick" "$s_all $s_in $s_out" "$(tr_data_totals 1)"
if tr_wait_save "$(expect)" 75; then
    tr_check_stores "periodic save" "$(expect)"
else
    e2e_fail "no periodic save: data file 1 holds [$(tr_data_totals 1)], the registry [$(tr_reg_totals)], not [$(expect)]"
fi

e2e_log "== the link goes down: no network, one save"
tr_count_in 3000
tr_count_out 2000
netbed_link_down
tr_wait_field 32 "$TR_NO_NETWORK" "$TR_LINK_SEEN_MS"
tr_check_fields "link down" 32="$TR_NO_NETWORK" 34="$TR_NO_NETWORK" 36="$TR_NO_NETWORK" \
    38="$TR_NO_NETWORK"
if tr_wait_save "$(expect)" 5; then
    tr_check_stores "save at the end of the connection" "$(expect)"
else
    e2e_fail "no save when the connection ended: data file 1 holds [$(tr_data_totals 1)], the registry [$(tr_reg_totals)]"
fi
# A data file edited now is rewritten by the next save; none may come while
# the connection stays down.
e2e_write_data_file 1 1 2 3
sleep 4.5
e2e_check_eq "no further save while disconnected" "1 2 3" "$(tr_data_totals 1)"

e2e_log "== the link back: a new baseline"
netbed_link_up
tr_wait_field 32 0 "$TR_LINK_SEEN_MS"
tr_check_fields "first tick of the new connection" 32=0 34=0 36=0 38=0
tr_count_in 4000
tr_count_out 2500
tr_counters
read -r all in out < <(expect)
tr_check_fields "counting again" 32="$(tr_kb "$TR_RX")" 34="$(tr_kb "$TR_TX")" \
    42="$(tr_mb "$in")" 44="$(tr_mb "$out")" 46="$(tr_mb "$all")"

e2e_log "== log-off: WM_ENDSESSION keeps what was counted since the last save"
out=$(e2e_driver send "$E2E_TRAYHOST" WM_ENDSESSION 1 0) || e2e_fail "WM_ENDSESSION: $out"
tr_check_stores "after WM_ENDSESSION" "$(expect)"
# The session then ends the process without another word.
tr_kill9
tr_check_stores "after the process was ended" "$(expect)"

e2e_log "== the history: the day's line holds the bytes counted that day"
history=$(tr -d '\r' <"$(e2e_history_file)")
e2e_check_eq "history: the days sum to the counted bytes" "$TR_C_IN $TR_C_OUT" \
    "$(printf '%s\n' "$history" | awk -F, 'NR > 1 { i += $2; o += $3 } END { print i + 0, o + 0 }')"
if [ "$(date +%Y-%m-%d)" = "$first_day" ]; then
    e2e_check_eq "history.csv" "date,in_bytes,out_bytes $first_day,$TR_C_IN,$TR_C_OUT" \
        "$(printf '%s\n' "$history" | xargs)"
fi

e2e_done
