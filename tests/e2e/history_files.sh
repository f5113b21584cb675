#!/usr/bin/env bash
# history.csv as a user's tools leave it, and a line dated by a wrong clock:
# a file saved by a Russian spreadsheet (";" between quoted fields, dates as
# DD.MM.YYYY) keeps its days through a run and is written back in the
# program's own form; with a line dated months ahead and the period start
# day set to today's, the totals of the last period are reset at start, and
# the line written on the wrong clock is kept as it was.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/traffic/traffic_lib.sh" # the balloon readers
export WINEDEBUG=$TR_TRACE_DEBUG
e2e_init "$@"

history=$(e2e_history_file)
folder=$(dirname "$history")
mkdir -p "$folder"
HEADER=date,in_bytes,out_bytes
UNREAD_TITLE="Файл статистики не прочитан"
PERIOD_TITLE="Начался новый расчётный период"
close_program() {
    e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
    e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
    e2e_check_eq "$1: exit code" 0 "$E2E_APP_EXIT"
}
lines() { tr -d '\r' <"$history" | xargs; }

e2e_log "== a history.csv saved by a spreadsheet"
{
    printf '\xEF\xBB\xBF' # the byte order mark, then the Windows-1251 text
    printf '"Дата";"Входящий";"Исходящий"\r\n"%s";"%s";"%s"\r\n"%s";"%s";"%s"\r\n' \
        20.11.2026 1000 2000 21.11.2026 $((3 * MB)) 7 | iconv -f UTF-8 -t CP1251
} >"$history"
e2e_store_totals $((3 * MB + 10007)) $((3 * MB + 1000)) 2007 LimitState=0
e2e_start_and_wait
close_program "spreadsheet file"
e2e_check_eq "its days kept, in the program's form" \
    "$HEADER 2026-11-20,1000,2000 2026-11-21,$((3 * MB)),7" "$(lines)"
e2e_check_eq "no copy kept aside: every line was read" "" \
    "$(cd "$folder" && ls history.unreadable-* 2>/dev/null)"
e2e_check_eq "no balloon \"$UNREAD_TITLE\"" 0 "$(tr_balloon_count "$UNREAD_TITLE")"

e2e_log "== a line dated months ahead, the period start day today's"
today=$(date +%Y-%m-%d)
ahead=$(date -d '+70 days' +%Y-%m-%d)
last_month=$(date -d '-40 days' +%Y-%m-%d)
day=$((10#$(date +%d)))
printf '%s\r\n%s,%s,%s\r\n%s,%s,%s\r\n' $HEADER "$last_month" $((5 * MB)) $((2 * MB)) \
    "$ahead" 1000 1000 >"$history"
rm -f "$folder/period.txt" # as a store from before the period was kept
e2e_store_totals $((7 * MB)) $((5 * MB)) $((2 * MB)) PeriodDay=$day LimitState=0
e2e_start_and_wait
e2e_check "the totals reset at start" e2e_driver wait-text "$E2E_POPUP" 46 0 8000
e2e_check_eq "saved at once: data file 1" "AllTrafic = 0" \
    "$(head -n 1 "$(e2e_data_file 1)" | tr -d '\r')"
for ((i = 0; i < 40; i++)); do
    [ "$(tr_balloon_count "$PERIOD_TITLE")" -ge 1 ] && break
    sleep 0.2
done
e2e_check_eq "balloon \"$PERIOD_TITLE\" with last period's 7 MB" 1 \
    "$(tr_balloon_count "$PERIOD_TITLE" "Трафик за прошедший период: 7,0 Мб")"
close_program "line ahead"
e2e_check_eq "the line ahead kept as it was" \
    "$HEADER $last_month,$((5 * MB)),$((2 * MB)) $ahead,1000,1000" "$(lines)"
e2e_check_eq "the totals' period begins today" "$today" \
    "$(tr -d '\r\n' <"$folder/period.txt" | cut -d, -f1)"
e2e_done
