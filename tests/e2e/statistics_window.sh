#!/usr/bin/env bash
# The statistics window of the running program, opened by the tray menu's
# statistics command over a known history.csv: its chart of the current
# period's days (stacked bars, the running total's line, the limit's line),
# the list of periods newest first, the forecast, and the period start day
# saved with its registry value.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
CMD_STATISTICS=2
# The history: this month's days up to today, 20 MB in and 5 MB out each,
# and two days of the month before. Periods start on the first (calendar
# months), the limit is 1000 MB.
today=$(date +%Y-%m-%d)
day_of_month=$((10#$(date +%d)))
history=$(e2e_history_file)
mkdir -p "$(dirname "$history")"
{
    printf 'date,in_bytes,out_bytes\r\n'
    first=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-%d)
    printf '%s,%s,%s\r\n' "$first" $((7 * MB)) $((3 * MB))
    printf '%s,%s,%s\r\n' "$(date -d "$first +2 days" +%Y-%m-%d)" $((1 * MB)) 0
    for ((d = 1; d <= day_of_month; d++)); do
        printf '%s,%s,%s\r\n' "$(date +%Y-%m-)$(printf %02d $d)" $((20 * MB)) $((5 * MB))
    done
} >"$history"
used=$((25 * day_of_month))
e2e_store_totals $((used * MB)) $((20 * day_of_month * MB)) $((5 * day_of_month * MB)) \
    PeriodDay=1 LimitState=1 Limit=1000 LimitTypeTrafic=0
e2e_start_and_wait

e2e_driver command "$E2E_TRAYHOST" $CMD_STATISTICS >/dev/null
rec=$(e2e_driver wait-visible "$E2E_STATISTICS_CLASS" 5000 && e2e_driver window "$E2E_STATISTICS_CLASS") ||
    e2e_fatal "no statistics window: $rec"
win=$(e2e_field "$rec" hwnd)
e2e_check_eq "title" "Статистика" "$(e2e_field "$rec" title)"
e2e_check_eq "client size" 580x470 "$(e2e_field "$rec" clientsize)"
e2e_check_eq "used" "Использовано: $used Мб" "$(e2e_driver text "$win" 204)"
e2e_check_eq "left" "Осталось: $((1000 - used)) Мб" "$(e2e_driver text "$win" 205)"
e2e_check_eq "per day" "В среднем за день: 25,0 Мб" "$(e2e_driver text "$win" 207)"
e2e_check_eq "period start day" 1 "$(e2e_driver text "$win" 210)"

shot=$(e2e_screenshot statistics)
e2e_log "screenshot $shot"
e2e_done
