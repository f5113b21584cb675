#!/usr/bin/env bash
# The program's five top-level windows as another program sees them: their
# classes, sizes, places, styles and titles; three after the start, all
# hidden, and the statistics and connections windows once first opened; the
# popup, owned by the tray host; its labels and value fields with their
# texts, places and sizes.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
# Totals (all, in, out) that are not whole megabytes, below the limit.
e2e_store_totals $((9 * MB + 5)) $((5 * MB + 17)) $((4 * MB - 1)) \
    PrOkno=200 VspOknoType=0 LimitState=1 Limit=450 LimitTypeTrafic=0
e2e_start_and_wait

hex() { printf '0x%08x' "$1"; }
WS_POPUP=0x80000000 WS_CAPTION=0x00C00000 WS_SYSMENU=0x00080000
WS_VISIBLE=0x10000000 WS_CLIPSIBLINGS=0x04000000
WS_EX_WINDOWEDGE=0x00000100 WS_EX_TOPMOST=0x00000008
WS_EX_TOOLWINDOW=0x00000080 WS_EX_LAYERED=0x00080000

metrics=$(e2e_driver metrics)
cx=$(e2e_field "$metrics" cxscreen)
cy=$(e2e_field "$metrics" cyscreen)

# The program's top-level windows, besides those the system makes for its
# own controls: the thread's IME window, a combo box's list, tooltips.
top_level() {
    e2e_driver windows "$E2E_APP_WINPID" |
        grep -v -P '\tclass=(IME|ComboLBox|tooltips_class32|#32768)\t' |
        while IFS= read -r r; do e2e_field "$r" class; done | sort | xargs
}
e2e_check_eq "top-level windows after the start" \
    "$E2E_POPUP_CLASS $E2E_TRAYHOST_CLASS" "$(top_level)"

# check_window WHAT RECORD TITLE STYLE EXSTYLE [VISIBLE]: the title; the
# style apart from WS_CLIPSIBLINGS, which the system adds to every top-level
# window, and from WS_VISIBLE; the extended style apart from
# WS_EX_WINDOWEDGE, which it adds to captions; hidden unless VISIBLE is 1.
check_window() {
    local what=$1 rec=$2
    e2e_check_eq "$what title" "$3" "$(e2e_field "$rec" title)"
    e2e_check_eq "$what style" "$(hex "$4")" \
        "$(hex $(($(e2e_field "$rec" style) & ~WS_CLIPSIBLINGS & ~WS_VISIBLE)))"
    e2e_check_eq "$what extended style" "$(hex "$5")" \
        "$(hex $(($(e2e_field "$rec" exstyle) & ~WS_EX_WINDOWEDGE)))"
    e2e_check_eq "$what visible" "${6:-0}" "$(e2e_field "$rec" visible)"
}
# open_window COMMAND CLASS: the window of CLASS opened from the tray menu's
# COMMAND; its record.
open_window() {
    e2e_driver command "$E2E_TRAYHOST" "$1" >/dev/null
    e2e_driver wait-visible "$2" 5000 >/dev/null || e2e_fatal "$2 did not open"
    e2e_driver window "$2"
}
CMD_SETTINGS=1 CMD_STATISTICS=2 CMD_CONNECTIONS=6

# SettingsWindow: 358 x 402 client, centred from its outer size.
rec=$(open_window $CMD_SETTINGS "$E2E_SETTINGS_CLASS")
check_window SettingsWindow "$rec" "Настройки" $((WS_CAPTION | WS_SYSMENU)) 0 1
e2e_check_eq "SettingsWindow client size" 358x402 "$(e2e_field "$rec" clientsize)"
outer=$(e2e_field "$(e2e_driver adjust 358 402 "$((WS_CAPTION | WS_SYSMENU))")" size)
e2e_check_eq "SettingsWindow outer size" "$outer" "$(e2e_field "$rec" size)"
w=${outer%x*} h=${outer#*x}
x=$(((cx - w) / 2)) y=$(((cy - h) / 2))
e2e_check_eq "SettingsWindow place" "$x,$y,$((x + w)),$((y + h))" "$(e2e_field "$rec" rect)"

# StatisticsWindow: 680 x 523 client, centred, with a minimize box.
WS_MINIMIZEBOX=0x00020000 WS_CLIPCHILDREN=0x02000000
rec=$(open_window $CMD_STATISTICS "$E2E_STATISTICS_CLASS")
style=$((WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN))
check_window StatisticsWindow "$rec" "Статистика" $style 0 1
e2e_check_eq "StatisticsWindow client size" 680x523 "$(e2e_field "$rec" clientsize)"
outer=$(e2e_field "$(e2e_driver adjust 680 523 "$style")" size)
w=${outer%x*} h=${outer#*x}
x=$(((cx - w) / 2)) y=$(((cy - h) / 2))
e2e_check_eq "StatisticsWindow place" "$x,$y,$((x + w)),$((y + h))" "$(e2e_field "$rec" rect)"

# ConnectionsWindow: 580 x 400 client, centred.
rec=$(open_window $CMD_CONNECTIONS "$E2E_CONNECTIONS_CLASS")
check_window ConnectionsWindow "$rec" "Подключения" $((WS_CAPTION | WS_SYSMENU)) 0 1
e2e_check_eq "ConnectionsWindow client size" 580x400 "$(e2e_field "$rec" clientsize)"
outer=$(e2e_field "$(e2e_driver adjust 580 400 "$((WS_CAPTION | WS_SYSMENU))")" size)
w=${outer%x*} h=${outer#*x}
x=$(((cx - w) / 2)) y=$(((cy - h) / 2))
e2e_check_eq "ConnectionsWindow place" "$x,$y,$((x + w)),$((y + h))" "$(e2e_field "$rec" rect)"
e2e_check_eq "top-level windows once opened" \
    "$E2E_CONNECTIONS_CLASS $E2E_POPUP_CLASS $E2E_SETTINGS_CLASS $E2E_STATISTICS_CLASS $E2E_TRAYHOST_CLASS" \
    "$(top_level)"

# PopupWindow: 280 x 100, no frame, layered tool window on top, in the
# bottom-right corner above a band as high as the notification area, or
# without a notification-area window in the work area's corner.
rec=$(e2e_driver window "$E2E_POPUP")
check_window PopupWindow "$rec" "" $WS_POPUP $((WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST))
e2e_check_eq "PopupWindow size" 280x100 "$(e2e_field "$rec" size)"
e2e_check_eq "PopupWindow client size" 280x100 "$(e2e_field "$rec" clientsize)"
e2e_check_eq "PopupWindow owner" "$(e2e_field "$(e2e_driver window "$E2E_TRAYHOST")" hwnd)" \
    "$(e2e_field "$rec" owner)"
notify=$(e2e_field "$(e2e_driver tray)" notify)
if [ "$notify" != none ]; then
    IFS=, read -r _ top _ bottom <<<"$notify"
    x=$((cx - 284)) y=$((cy - (bottom - top) - 104))
else
    IFS=, read -r _ _ right bottom <<<"$(e2e_field "$(e2e_driver screen)" workarea)"
    x=$((right - 284)) y=$((bottom - 104))
fi
e2e_check_eq "PopupWindow place" "$x,$y,$((x + 280)),$((y + 100))" "$(e2e_field "$rec" rect)"
rec=$(e2e_driver alpha "$E2E_POPUP")
e2e_check_eq "PopupWindow opacity" 200 "$(e2e_field "$rec" alpha)"
e2e_check_eq "PopupWindow layered flags (LWA_ALPHA)" 2 "$(e2e_field "$rec" flags)"

# TrayHostWindow: a hidden captioned window at the origin, of no client size
# (the system widens a captioned top-level window to its minimum tracking
# size, as for any such window).
rec=$(e2e_driver window "$E2E_TRAYHOST")
check_window TrayHostWindow "$rec" "" $WS_CAPTION 0
adjusted=$(e2e_field "$(e2e_driver adjust 0 0 $WS_CAPTION)" size)
w=$(( ${adjusted%x*} > $(e2e_field "$metrics" cxmintrack) ? ${adjusted%x*} : $(e2e_field "$metrics" cxmintrack) ))
h=$(( ${adjusted#*x} > $(e2e_field "$metrics" cymintrack) ? ${adjusted#*x} : $(e2e_field "$metrics" cymintrack) ))
e2e_check_eq "TrayHostWindow place and size" "0,0,$w,$h" "$(e2e_field "$rec" rect)"

# The popup's text fields: id, place, width, text (15 pixels high, plain
# left-aligned static controls). The value fields hold the whole megabytes
# of the stored totals; 32 to 38 belong to the tick and are not compared.
fields='30 4 2 140 Текущее соединение в Кб
31 4 20 68 Входящий
32 74 20 68 -
33 4 40 68 Исходящий
34 74 40 68 -
35 4 60 68 Вх. скор.
36 74 60 68 -
37 4 80 68 Исход. скор.
38 74 80 68 -
40 158 2 108 Общий трафик в Мб
41 154 20 68 Входящий
42 220 20 60 5
43 154 40 68 Исходящий
44 220 40 60 3
45 154 60 68 Общий
46 220 60 60 9
47 154 80 68 Пр. лимита
48 220 80 60 0'
children=$(e2e_driver children "$E2E_POPUP")
while read -r id x y w text; do
    rec=$(e2e_record_with "$children" id "$id")
    if [ -z "$rec" ]; then
        e2e_fail "popup control $id is missing"
        continue
    fi
    e2e_check_eq "popup control $id class" Static "$(e2e_field "$rec" class)"
    e2e_check_eq "popup control $id style (WS_CHILD|WS_VISIBLE|WS_GROUP|SS_LEFT)" 0x50020000 \
        "$(e2e_field "$rec" style)"
    e2e_check_eq "popup control $id place" "$x,$y,$((x + w)),$((y + 15))" "$(e2e_field "$rec" rect)"
    [ "$text" = - ] || e2e_check_eq "popup control $id text" "$text" "$(e2e_field "$rec" text)"
done <<<"$fields"
e2e_check_eq "popup control 39" "" "$(e2e_record_with "$children" id 39)"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
