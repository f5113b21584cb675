#!/usr/bin/env bash
# The statistics window of the running program, opened by the tray menu's
# statistics command over a known history.csv: the current period's summary,
# its chart (a stacked bar for each day with traffic, the running total and
# the limit), another period chosen in the list shown in the chart, and the
# period start day typed and stepped and saved with its registry value, and
# "Экспорт…" through the save dialog to a spreadsheet's file in the user's
# documents.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
CMD_STATISTICS=2
VK_UP=0x26 VK_DOWN=0x28
INCOMING=45,110,220
# The history: this month's days up to today, of 10 to 32 MB in and 2 to
# 10 MB out, and two days of the month before. Periods start on the first
# (calendar months); the limit is 1000 MB.
day_of_month=$((10#$(date +%d)))
history=$(e2e_history_file)
mkdir -p "$(dirname "$history")"
used=0 in=0 out=0
{
    printf 'date,in_bytes,out_bytes\r\n'
    first=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-%d)
    printf '%s,%s,%s\r\n' "$first" $((7 * MB)) $((3 * MB))
    printf '%s,%s,%s\r\n' "$(date -d "$first +2 days" +%Y-%m-%d)" $((1 * MB)) 0
    for ((d = 1; d <= day_of_month; d++)); do
        i=$((10 + d * 7 % 23)) o=$((2 + d * 5 % 9))
        in=$((in + i)) out=$((out + o))
        printf '%s%02d,%s,%s\r\n' "$(date +%Y-%m-)" $d $((i * MB)) $((o * MB))
    done
} >"$history"
used=$((in + out))
e2e_store_totals $((used * MB)) $((in * MB)) $((out * MB)) PeriodDay=1 LimitState=1 Limit=1000 \
    LimitTypeTrafic=0
# The user's documents a folder of the prefix's own (a new prefix links
# them to the home folder).
documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents
[ -L "$documents" ] && rm "$documents"
mkdir -p "$documents"
e2e_start_and_wait

e2e_driver command "$E2E_TRAYHOST" $CMD_STATISTICS >/dev/null
rec=$(e2e_driver wait-visible "$E2E_STATISTICS_CLASS" 5000 && e2e_driver window "$E2E_STATISTICS_CLASS") ||
    e2e_fatal "no statistics window: $rec"
win=$(e2e_field "$rec" hwnd)
e2e_check_eq "title" "Статистика" "$(e2e_field "$rec" title)"
# Every figure by one rule: a tenth below 100 MB, whole above, truncated;
# what is left (or over) is the limit less the used figure as shown.
tenth() { if [ "$1" -lt 1000 ]; then echo "$(($1 / 10)),$(($1 % 10))"; else echo $(($1 / 10)); fi; }
e2e_check_eq "used" "Использовано: $(tenth $((used * 10))) Мб" "$(e2e_driver text "$win" 204)"
if [ $used -lt 100 ]; then comma=",0"; else comma=""; fi
if [ $used -gt 1000 ]; then left_text="Сверх лимита: $((used - 1000))$comma Мб"
else left_text="Осталось: $((1000 - used))$comma Мб"; fi
e2e_check_eq "left" "$left_text" "$(e2e_driver text "$win" 205)"
# The history holds days before the period: the average counts from its first.
tenths=$((used * 10 / day_of_month))
[ $tenths -ge 1000 ] && tenths=$((tenths - tenths % 10))
e2e_check_eq "per day" "В среднем за день ($day_of_month дн.): $(tenth $tenths) Мб" \
    "$(e2e_driver text "$win" 207)"
e2e_check_eq "period start day" 1 "$(e2e_driver text "$win" 210)"

# The chart's plot lies 70 to 610 across and 52 to 230 down the client area;
# each day with traffic is a run of colour along a row near its bottom, the
# bars apart by the white between them. The running total's line starts in
# the bottom left corner and crosses the rows low in the plot.
IFS=, read -r cl ct _ _ <<<"$(e2e_field "$rec" client)"
bars() { # FILE ROW: runs of colour other than the background
    e2e_pixels "$1" $((cl + 70)) $((ct + $2)) 540 1 | awk '
        { on = ($2 != "255,255,255") } on && !was { n++ } { was = on } END { print n + 0 }'
}
shot=$(e2e_screenshot_when statistics $((cl + 78)) $((ct + 200)) $INCOMING) ||
    e2e_fail "the chart never showed the first day's bar"
e2e_check_eq "bars of this month's days" "$day_of_month" "$(bars "$shot" 229)"
e2e_check "the running total's red line" test \
    "$(e2e_count_colour "$shot" $((cl + 70)) $((ct + 52)) 540 178 210,30,30)" -gt 50

# The month before, chosen in the list with the keyboard: its two days.
list=$(e2e_field "$(e2e_driver control "$win" 202)" hwnd)
e2e_driver post "$list" WM_KEYDOWN $VK_DOWN 0 >/dev/null
# Its line runs flat along the bottom, under 10 of 1000 MB: a row above it.
# The chart is painted anew when the program gets to it: looked at until
# it shows two bars, for a few seconds at most.
for ((k = 0; k < 10; k++)); do
    sleep 0.5
    shot=$(e2e_screenshot previous)
    [ "$(bars "$shot" 222)" = 2 ] && break
done
e2e_check_eq "bars of the month before" 2 "$(bars "$shot" 222)"

# The start day one up, with the arrow key in its field: saved at once.
e2e_driver post "$(e2e_field "$(e2e_driver control "$win" 210)" hwnd)" WM_KEYDOWN $VK_UP 0 >/dev/null
e2e_check "start day 2 in the field" e2e_driver wait-text "$win" 210 2 5000
period_day() { e2e_reg_values | sed -n 's/^PeriodDay\tREG_SZ\t//p'; }
for ((k = 0; k < 10; k++)); do
    [ "$(period_day)" = 2 ] && break
    sleep 0.5
done
e2e_check_eq "PeriodDay saved" 2 "$(period_day)"

# "25" typed over the field's text, as a user clicks into it, selects all
# and types: both digits stay, and the chart shows the period of the 25th
# that holds today, by the run's own clock.
field=$(e2e_field "$(e2e_driver control "$win" 210)" hwnd)
e2e_driver_batch "post $field WM_LBUTTONDOWN 1 0" "post $field WM_LBUTTONUP 0 0" \
    "post $field 0x00B1 0 -1" "post $field WM_CHAR 50 0" "post $field WM_CHAR 53 0" >/dev/null
e2e_check "25 typed stays in the field" e2e_driver wait-text "$win" 210 25 5000
if [ "$day_of_month" -ge 25 ]; then start=$(date +%Y-%m-25); else
    start=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-25)
fi
title="Период $(date -d "$start" +%d.%m.%Y) – $(date -d "$start +1 month -1 day" +%d.%m.%Y)"
e2e_check "the period of the 25th" e2e_driver wait-text "$win" 213 "$title" 5000
# Stepped up by the arrow past two digits' worth: 31 is the last, and shown.
for ((k = 0; k < 8; k++)); do e2e_driver post "$field" WM_KEYDOWN $VK_UP 0 >/dev/null; done
e2e_check "stepped to 31, the field shows it" e2e_driver wait-text "$win" 210 31 5000
for ((k = 0; k < 10; k++)); do
    [ "$(period_day)" = 31 ] && break
    sleep 0.5
done
e2e_check_eq "PeriodDay 31 saved" 31 "$(period_day)"

# "Экспорт…": the save dialog offers "pelmora-FIRST-LAST.csv", the first
# and last days it holds (every day of the history), in the user's
# documents; OK saves it there in a Russian spreadsheet's layout, and a
# message names the file.
days=$(tail -n +2 "$history" | tr -d '\r' | cut -d, -f1)
month="$(head -n 1 <<<"$days")-$(tail -n 1 <<<"$days")"
e2e_driver post "$(e2e_field "$(e2e_driver control "$win" 212)" hwnd)" BM_CLICK >/dev/null
dialog=$(e2e_driver wait-visible "#32770@$E2E_APP_WINPID" 5000 && e2e_driver window "#32770@$E2E_APP_WINPID") ||
    e2e_fatal "no save dialog: $dialog"
e2e_check_eq "the dialog's title" "Экспорт статистики по дням" "$(e2e_field "$dialog" title)"
dialog=$(e2e_field "$dialog" hwnd)
# The file name field: the edit of the combo box in the dialog's ComboBoxEx32
# (control 1148).
child() { e2e_driver children "$1" | grep -P "\tclass=$2\t" | head -n 1; }
combo=$(e2e_field "$(e2e_driver control "$dialog" 1148)" hwnd)
combo=$(e2e_field "$(child "$combo" ComboBox)" hwnd)
[ -n "$combo" ] || e2e_fatal "no file name field in the save dialog"
e2e_check_eq "the name offered" "pelmora-$month.csv" \
    "$(e2e_driver text "$combo" "$(e2e_field "$(child "$combo" Edit)" id)")"
e2e_driver command "$dialog" 1 >/dev/null # IDOK
e2e_check "the save dialog closed" e2e_driver wait-gone "$dialog" 5000
message=$(e2e_message_box)
[ -n "$message" ] || e2e_fatal "no message after the save"
said=$(e2e_driver text "$message" 65535)
e2e_check "the message names the file: $said" grep -q "pelmora-$month\.csv\$" <<<"$said"
e2e_check "it says the statistics were saved" grep -q "^Статистика по дням сохранена в файл" <<<"$said"
e2e_driver post "$(e2e_field "$(child "$message" Button)" hwnd)" BM_CLICK >/dev/null
e2e_driver wait-gone "$message" 5000 >/dev/null || e2e_fail "the message stayed open"
exported=$documents/pelmora-$month.csv
for ((k = 0; k < 20; k++)); do [ -f "$exported" ] && break; sleep 0.2; done
e2e_check "saved in the user's documents: $exported" test -f "$exported"
expected=$(
    printf 'Дата;Входящий, Мб;Исходящий, Мб;Всего, Мб;Бесплатно входящий, Мб;'
    printf 'Бесплатно исходящий, Мб;Поправка, Мб;Примечание\r\n'
    tail -n +2 "$history" | tr -d '\r' | while IFS=, read -r d i o; do
        printf '%s.%s.%s;%d,00;%d,00;%d,00;0,00;0,00;0,00;\r\n' "${d:8:2}" "${d:5:2}" "${d:0:4}" \
            $((i / MB)) $((o / MB)) $(((i + o) / MB))
    done
)
e2e_check_eq "the export in Windows-1251, ';' apart, MB with a decimal comma" "$expected" \
    "$(iconv -f CP1251 -t UTF-8 "$exported")"

e2e_driver post "$win" WM_CLOSE >/dev/null
e2e_check "closing hides it" e2e_driver wait-hidden "$win" 5000
e2e_check "the program runs on" e2e_driver window "$E2E_TRAYHOST"
e2e_done
