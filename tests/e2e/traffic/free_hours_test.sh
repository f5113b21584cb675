#!/usr/bin/env bash
# Free hours on the real program and real traffic: Wine follows the TZ given
# to its wineserver, so the test puts local 01:00 a little ahead and stores
# the free hours "01:00-07:00". Bytes moved before 01:00 are billed: they
# reach the popup's totals and the stores; bytes moved after it are free:
# the popup's totals stand and history.csv keeps them in the day's free
# columns. Then the operator's figure, typed into the statistics window and
# taken with "Уточнить", is the popup's total at once and the day's
# correction in history.csv.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}

# Local time = UTC + offset, with 01:00 LEAD seconds from now: room for the
# prefix, the display and the program's start on a slow machine.
LEAD=60
now=$(date -u +%s)
edge=$((now + LEAD))
e2e_tz_local_at "$edge" 3600
[ "$(date -d "@$edge" +%H:%M:%S)" = 01:00:00 ] || { echo "TZ $TZ misses 01:00" >&2; exit 1; }
day=$(date -d "@$edge" +%Y-%m-%d) # the local day on both sides of the edge
export WINEDEBUG=$TR_TRACE_DEBUG
tr_init
e2e_log "TZ=$TZ: local 01:00 at $(date -u -d "@$edge" +%T) UTC"

# Totals just below whole megabytes: a free byte counted into them would
# turn a figure over.
s_in=$((3 * MB - 6000))
s_out=$((2 * MB - 4000))
e2e_store_totals $((s_in + s_out)) "$s_in" "$s_out" LimitState=0 FreeHours=01:00-07:00

tr_start
tr_wait_field 32 0 10000
[ "$(date -u +%s)" -lt $((edge - 6)) ] ||
    e2e_fatal "the program was connected only $((edge - $(date -u +%s))) s before 01:00"

e2e_log "== before 01:00: billed"
tr_count_in 5000
tr_count_out 3000
[ "$(date -u +%s)" -lt "$edge" ] || e2e_fatal "the billed bytes were counted after 01:00"
tr_check_fields "billed bytes" 42=2 44=1 46=4

e2e_log "== after 01:00: free"
while [ "$(date -u +%s)" -lt $((edge + 1)) ]; do sleep 0.2; done
tr_watch_then 36 7000 tr_in 7000
tr_watch_then 38 4000 tr_out 4000
# 7000 and 4000 more would make them 3, 2 and 5.
tr_check_fields "free bytes" 42=2 44=1 46=4

e2e_log "== the operator's figure through the statistics window"
CMD_STATISTICS=2
e2e_driver command "$E2E_TRAYHOST" $CMD_STATISTICS >/dev/null
win=$(e2e_field "$(e2e_driver wait-visible "$E2E_STATISTICS_CLASS" 5000 &&
    e2e_driver window "$E2E_STATISTICS_CLASS")" hwnd) || e2e_fatal "no statistics window"
e2e_check "the period's free bytes told apart" \
    e2e_driver wait-text "$win" 224 "Бесплатно за период: 0,0 Мб" 5000
field=$(e2e_field "$(e2e_driver control "$win" 221)" hwnd)
typed=()
for c in 1 5 0 0 , 5; do typed+=("post $field WM_CHAR $(printf '%d' "'$c") 0"); done
e2e_driver_batch "${typed[@]}" >/dev/null
e2e_check "1500,5 typed" e2e_driver wait-text "$win" 221 "1500,5" 5000
e2e_driver post "$(e2e_field "$(e2e_driver control "$win" 222)" hwnd)" BM_CLICK >/dev/null
e2e_check "the popup's total is the operator's at once" \
    e2e_driver wait-text "$E2E_POPUP" 46 1500 2000
figure=$((1500 * MB + MB / 2))
billed=$((s_in + s_out + 8000))

tr_close
e2e_check_eq "the stores hold the operator's figure" "$figure" "$(tr_reg_value AllTrafic_1)"
e2e_check_eq "the billed bytes in the stores, the free ones not" "$((s_in + 5000)) $((s_out + 3000))" \
    "$(tr_reg_value All_InTrafic) $(tr_reg_value All_OutTrafic)"
e2e_check_eq "history.csv: the day's billed and free bytes apart, the correction" \
    "date,in_bytes,out_bytes,free_in_bytes,free_out_bytes,correction_bytes $day,5000,3000,7000,4000,$((figure - billed))" \
    "$(tr -d '\r' <"$(e2e_history_file)" | xargs)"
e2e_done
