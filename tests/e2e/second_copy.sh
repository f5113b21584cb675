#!/usr/bin/env bash
# One copy at a time: a second pelmora.exe started while one runs ends with
# exit code 0, touching no store, and the running copy fades its popup in.
# Twenty starts of two copies at once leave every stored setting and total
# as it was.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

# Display mode 0: the popup shows only when asked to.
e2e_store_totals 3000000000 2000000000 1000000000 PrOkno=180 VspOknoType=0 Limit=777 \
    LimitTypeTrafic=2 VspTime1=4 VspTime2=9 VspOknoState=0 LimitState=0 AutoRunState=0 \
    LimitCountMessage=3 VspOknoCheck=1 PeriodDay=0 ResetDate=0
# What the runs must not change. The popup flag is left out: a save writes
# whether the popup is shown, and the second copy's request shows it.
stored_settings() { e2e_reg_values | grep -v -P '^VspOknoCheck\t' | sort; }
before=$(stored_settings)
cp "$(e2e_data_file 1)" "$E2E_WORK/stored.kdl"

# ---- A second copy while one runs ---------------------------------------------
e2e_start_and_wait
e2e_check_eq "popup hidden in mode 0" 0 "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"
# Changed behind the running copy's back: the second copy must leave them so.
e2e_write_data_file 1 1 2 3
e2e_store_settings Limit=55
# wait_gone PID TENTHS: waits at most that long for a background process;
# sets GONE_RC to its exit code, or fails the test when it still runs.
wait_gone() {
    local tenths=0
    while kill -0 "$1" 2>/dev/null; do
        [ $tenths -ge "$2" ] && e2e_fatal "$3: still running"
        sleep 0.1
        tenths=$((tenths + 1))
    done
    wait "$1"
    GONE_RC=$?
}

e2e_wine_bg "$E2E_WORK/second.log" "$PELMORA_EXE"
wait_gone "$E2E_LAST_PID" 150 "second copy"
e2e_check_eq "second copy: exit code" 0 "$GONE_RC"
e2e_check "second copy: the first one's popup fades in" e2e_driver wait-visible "$E2E_POPUP" 5000
e2e_check_eq "second copy: one TrayHostWindow" 1 \
    "$(e2e_driver windows | grep -c -P "\tclass=$E2E_TRAYHOST_CLASS\t")"
e2e_check_eq "second copy: data file 1 untouched" "AllTrafic = 1" "$(head -n 1 "$(e2e_data_file 1)" | tr -d '\r')"
e2e_check_eq "second copy: registry untouched" 55 \
    "$(e2e_reg_values | sed -n 's/^Limit\tREG_SZ\t//p')"
e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the first copy did not end after a close request"
e2e_check_eq "first copy: exit code" 0 "$E2E_APP_EXIT"

# ---- Two copies started at once, twenty times --------------------------------
# Each time one of them ends by itself (the second), the other keeps running
# until it is asked to close.
ended_alone=0
for round in $(seq 1 20); do
    e2e_wine_bg "$E2E_WORK/a.$round.log" "$PELMORA_EXE"
    a=$E2E_LAST_PID
    e2e_wine_bg "$E2E_WORK/b.$round.log" "$PELMORA_EXE"
    b=$E2E_LAST_PID
    first="" tenths=0
    while [ -z "$first" ] && [ $tenths -lt 200 ]; do
        kill -0 $a 2>/dev/null || first=$a
        kill -0 $b 2>/dev/null || first=$b
        [ -n "$first" ] || sleep 0.1
        tenths=$((tenths + 1))
    done
    [ -n "$first" ] || e2e_fatal "round $round: both copies still run after 20 s"
    other=$a
    [ "$first" = "$a" ] && other=$b
    wait "$first"
    rc=$?
    # The running copy may be between taking its lock and making its window.
    e2e_driver_batch "wait-window $E2E_TRAYHOST_CLASS 20000" "post $E2E_TRAYHOST_CLASS WM_CLOSE" \
        >/dev/null || e2e_fail "round $round: the running copy cannot be closed"
    wait_gone "$other" 150 "round $round: the running copy after a close request"
    rc2=$GONE_RC
    [ "$rc" = 0 ] && [ "$rc2" = 0 ] && ended_alone=$((ended_alone + 1))
    [ "$rc" = 0 ] || e2e_log "round $round: the second copy ended with $rc"
    [ "$rc2" = 0 ] || e2e_log "round $round: the running copy ended with $rc2"
done
e2e_check_eq "rounds where one copy ended alone and both ended with 0" 20 "$ended_alone"
e2e_check_eq "settings after 20 double starts" "$before" "$(stored_settings)"
e2e_check "totals in data file 1 after 20 double starts" cmp -s "$E2E_WORK/stored.kdl" "$(e2e_data_file 1)"

e2e_done
