#!/usr/bin/env bash
# A billing period that begins while the program runs: Wine follows the TZ
# given to its wineserver, so the test puts local midnight 40 seconds
# ahead and sets the period start day to tomorrow's day of the month. Up to
# midnight the totals stand; on the first tick of the new day they are reset
# and saved at once, the balloon tells the finished period's total, and
# history.csv keeps the old day.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/traffic/traffic_lib.sh" # the balloon readers

# Local time = UTC + offset, with midnight LEAD seconds from now: room for
# the prefix, the display and the program's start on a slow machine.
LEAD=40
now=$(date -u +%s)
midnight=$((now + LEAD))
e2e_tz_local_at "$midnight" 0
today=$(date -d "@$now" +%Y-%m-%d)
tomorrow_day=$((10#$(date -d "@$midnight" +%d)))
[ "$(date -d "@$midnight" +%H:%M:%S)" = 00:00:00 ] || { echo "TZ $TZ misses midnight" >&2; exit 1; }

export WINEDEBUG=$TR_TRACE_DEBUG
e2e_init "$@"
e2e_log "TZ=$TZ: local midnight at $(date -u -d "@$midnight" +%T) UTC; period start day $tomorrow_day"

history=$(e2e_history_file)
mkdir -p "$(dirname "$history")"
printf 'date,in_bytes,out_bytes\r\n%s,%s,%s\r\n' "$today" $((3 * MB)) $((2 * MB)) >"$history"
e2e_store_totals $((5 * MB)) $((3 * MB)) $((2 * MB)) PeriodDay=$tomorrow_day LimitState=0
e2e_start_and_wait
[ "$(date -u +%s)" -lt $((midnight - 5)) ] ||
    e2e_fatal "the program started only $((midnight - $(date -u +%s))) s before midnight"

TITLE="Начался новый расчётный период"
TEXT="Трафик за прошедший период: 5,0 Мб"
total_field() { e2e_driver text "$E2E_POPUP" 46; }
reg_total() { e2e_reg_values | sed -n 's/^AllTrafic_1\tREG_SZ\t//p'; }

# Just before midnight: the period goes on.
while [ "$(date -u +%s)" -lt $((midnight - 3)) ]; do sleep 0.5; done
e2e_check_eq "before midnight: the total stands" 5 "$(total_field)"
e2e_check_eq "before midnight: no balloon" 0 "$(tr_balloon_count "$TITLE")"

# Just after it: reset by the first tick of the day, and saved at once.
e2e_check "after midnight: the total reset" e2e_driver wait-text "$E2E_POPUP" 46 0 8000
e2e_check_eq "saved at once: AllTrafic_1" 0 "$(reg_total)"
e2e_check_eq "saved at once: data file 1" "AllTrafic = 0" "$(head -n 1 "$(e2e_data_file 1)" | tr -d '\r')"
for ((i = 0; i < 40; i++)); do
    [ "$(tr_balloon_count "$TITLE" "$TEXT")" -ge 1 ] && break
    sleep 0.2
done
e2e_check_eq "balloon \"$TITLE\" / \"$TEXT\"" 1 "$(tr_balloon_count "$TITLE" "$TEXT")"
icon=$(tr_balloons | TR_T=$(tr_dbgstr "$TITLE") awk -F'\t' '$1 == ENVIRON["TR_T"] { print $3 }' | sort -u)
e2e_check_eq "balloon icon (NIIF_INFO)" 00000001 "$icon"
e2e_check_eq "the history keeps the old day" \
    "date,in_bytes,out_bytes $today,$((3 * MB)),$((2 * MB))" "$(tr -d '\r' <"$history" | xargs)"

# The ticks after it start nothing more.
sleep 3
e2e_check_eq "one balloon only" 1 "$(tr_balloon_count "$TITLE")"
e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_check_eq "PeriodDay kept" $tomorrow_day "$(e2e_reg_values | sed -n 's/^PeriodDay\tREG_SZ\t//p')"
e2e_done
