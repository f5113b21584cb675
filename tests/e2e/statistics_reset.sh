#!/usr/bin/env bash
# One figure of "used": the statistics window's current period counts what
# the popup counts. Over the limit both say by how much; after the settings
# window's reset (Yes, then Save) both start again from 0, the per-day
# statistics keep their days, and the reset's date is saved.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
CMD_SETTINGS=1 CMD_STATISTICS=2 IDYES=6
# Three days of 20 MB in and 3 out up to today in this month; the limit is
# 50 MB, periods start on the first.
history=$(e2e_history_file)
mkdir -p "$(dirname "$history")"
days=$((10#$(date +%d)))
[ $days -gt 3 ] && days=3
{
    printf 'date,in_bytes,out_bytes\r\n'
    for ((d = days - 1; d >= 0; d--)); do
        printf '%s,%s,%s\r\n' "$(date -d "-$d days" +%Y-%m-%d)" $((20 * MB)) $((3 * MB))
    done
} >"$history"
cp "$history" "$E2E_WORK/history.before"
used=$((23 * days))
e2e_store_totals $((used * MB)) $((20 * days * MB)) $((3 * days * MB)) PeriodDay=1 \
    LimitState=1 Limit=50 LimitTypeTrafic=0 LimitCountMessage=100
e2e_start_and_wait

e2e_driver command "$E2E_TRAYHOST" $CMD_STATISTICS >/dev/null
stats=$(e2e_field "$(e2e_driver wait-visible "$E2E_STATISTICS_CLASS" 5000)" hwnd)
[ -n "$stats" ] || e2e_fatal "no statistics window"
# Below 100 MB the window writes a tenth, the popup whole megabytes.
e2e_check_eq "used, as the popup's total" "Использовано: $used,0 Мб" "$(e2e_driver text "$stats" 204)"
e2e_check_eq "the popup's total" "$used" "$(e2e_driver text "$E2E_POPUP" 46)"
if [ $used -gt 51 ]; then
    e2e_check_eq "over the limit by the popup's excess" \
        "Сверх лимита: $(e2e_driver text "$E2E_POPUP" 48),0 Мб" "$(e2e_driver text "$stats" 205)"
fi

# The reset: button 9 of the settings window, Yes, then Save (21).
e2e_driver command "$E2E_TRAYHOST" $CMD_SETTINGS >/dev/null
e2e_wait_settings || e2e_fatal "no settings window"
e2e_driver post "$(e2e_field "$(e2e_driver control "$E2E_SETTINGS" 9)" hwnd)" BM_CLICK >/dev/null
box=$(e2e_message_box)
[ -n "$box" ] || e2e_fatal "the reset asks nothing"
e2e_check_eq "the question keeps its text" "Вы действительно хотите очистить историю трафика?" \
    "$(e2e_driver text "$box" 65535)"
e2e_driver post "$(e2e_field "$(e2e_driver control "$box" $IDYES)" hwnd)" BM_CLICK >/dev/null
e2e_driver wait-gone "$box" 5000 >/dev/null || e2e_fail "the question stayed open"
e2e_driver post "$(e2e_field "$(e2e_driver control "$E2E_SETTINGS" 21)" hwnd)" BM_CLICK >/dev/null
e2e_driver wait-hidden "$E2E_SETTINGS" 5000 >/dev/null || e2e_fail "Save did not close the window"

e2e_check "the popup starts again from 0" e2e_driver wait-text "$E2E_POPUP" 46 0 5000
e2e_check "and so does the statistics window" e2e_driver wait-text "$stats" 204 "Использовано: 0,0 Мб" 5000
e2e_check_eq "what is left is the whole limit" "Осталось: 50,0 Мб" "$(e2e_driver text "$stats" 205)"
e2e_check_eq "the average counts from the reset's day" \
    "В среднем за день (1 дн.): 0,0 Мб" "$(e2e_driver text "$stats" 207)"
reset_date() { e2e_reg_values | sed -n 's/^ResetDate\tREG_SZ\t//p'; }
for ((k = 0; k < 20; k++)); do
    [ "$(reset_date)" = "$(date +%Y%m%d)" ] && break
    sleep 0.25
done
e2e_check_eq "the reset's date saved" "$(date +%Y%m%d)" "$(reset_date)"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fail "the program did not end"
# The days keep their bytes; the reset's day stands on two lines, what it
# counted before the reset and after it.
day_sums() {
    tail -n +2 "$1" | tr -d '\r' | awk -F, '{ i[$1] += $2; o[$1] += $3 }
        END { for (d in i) print d, i[d], o[d] }' | sort
}
e2e_check_eq "the per-day statistics keep their days" "$(day_sums "$E2E_WORK/history.before")" \
    "$(day_sums "$history")"
e2e_check_eq "the reset's place in its day" \
    "$(date +%Y-%m-%d),$((20 * MB)),$((3 * MB)) $(date +%Y-%m-%d),0,0" \
    "$(grep "^$(date +%Y-%m-%d)," "$history" | tr -d '\r' | paste -sd ' ')"
e2e_done
