#!/usr/bin/env bash
# The tray icon and its tooltip as the shell has them, at 150 % (LogPixels
# 144: the tray's icons are 24 pixels): the limit's bar on the screen, the
# warning share set in the settings window, stored and warned at, and the
# tooltip's lines read from the shell's own tooltip, the speed among them
# once the pointer is over the icon.
#
# LimitMB 10 at 24 pixels: the bar is 16 pixels long and 3 wide, one pixel
# for each 10/16 MB used.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
export WINEDEBUG=$TR_TRACE_DEBUG
export PELMORA_LOGPIXELS=144
tr_init

SIZE=24 LENGTH=16 WIDTH=3
NORMAL=40,170,60 WARNING=255,150,0
UDM_SETPOS=0x0467 BM_CLICK=0x00F5
A_TITLE="Лимит трафика заканчивается!"
TRAY_CALLBACK=$((0x400 + 100)) WM_MOUSEMOVE=0x0200

s_all=$((4 * MB)) s_in=$((3 * MB)) s_out=$((1 * MB))
e2e_store_totals "$s_all" "$s_in" "$s_out" LimitState=1 Limit=10 LimitTypeTrafic=0 \
    LimitCountMessage=0 VspOknoType=0
total() { echo $((s_all + TR_C_IN + TR_C_OUT)); }

# tips: the shell's tooltip texts, line feeds as \n.
tips() { e2e_driver tray-tips | sed -n 's/.*\ttext=//p; s/^text=//p'; }
# wait_tip TEXT: waits at most 5 s for a tooltip that holds TEXT.
wait_tip() {
    local i
    for ((i = 0; i < 25; i++)); do
        tips | grep -q -F -- "$1" && return 0
        sleep 0.2
    done
    e2e_fail "no tooltip of the shell holds '$1': $(tips | tr '\n' ' ')"
    return 1
}
# bar_pixels RGB: the pixels of that colour on the taskbar (Wine's shell
# draws its tray icons on it), from a screenshot with the balloons hidden.
bar_pixels() {
    local bar x y r b shot
    tr_hide_balloons
    sleep 0.5
    bar=$(e2e_field "$(e2e_driver tray)" taskbar)
    IFS=, read -r x y r b <<<"$bar"
    shot=$(e2e_screenshot "tray.$RANDOM") || return
    e2e_count_colour "$shot" "$x" "$y" $((r - x)) $((b - y)) "$1"
}
filled() { echo $(($(total) * LENGTH / (10 * MB))); }

e2e_log "== start: 4 MB of 10 used"
tr_start
tr_wait_field 32 0 10000 # connected: the counters' baseline
e2e_check_eq "the tray's icon size" $SIZE "$(e2e_field "$(e2e_driver metrics)" cxsmicon)"
tr_count_in 5000
wait_tip "Вх.  3\nИсх. 1\nИтого 4\n----\nОсталось: 6,0 Мб (60%)"
e2e_check_eq "the bar, green, on the screen" $((WIDTH * $(filled))) "$(bar_pixels $NORMAL)"

e2e_log "== the warning share set to 50 % in the settings window"
e2e_driver command "$E2E_TRAYHOST" 1 >/dev/null
e2e_wait_settings || e2e_fatal "the settings window did not open"
children=$(e2e_driver children "$E2E_SETTINGS")
updown=$(e2e_field "$(printf '%s\n' "$children" | grep -P '\tid=30\t' |
    grep -i -P '\tclass=msctls_updown32\t' | head -n 1)" hwnd)
save=$(e2e_field "$(e2e_record_with "$children" id 21)" hwnd)
[ -n "$updown" ] && [ -n "$save" ] || e2e_fatal "no share spin or Save button: $children"
e2e_driver send "$updown" $UDM_SETPOS 0 50 >/dev/null
e2e_driver post "$save" $BM_CLICK >/dev/null
e2e_check "Save hides" e2e_driver wait-hidden "$E2E_SETTINGS" 5000
sleep 1
e2e_check_eq "the share stored" 50 "$(tr_reg_value LimitWarnShare)"

e2e_log "== past half the limit: the warning at 50 %, the bar orange"
netbed_mtu 65535
burst=$((6 * MB + 1000 - $(total)))
tr_in $burst
TR_C_IN=$((TR_C_IN + burst))
sleep 1.5
tr_count_out 200 # judged on this counting tick
tr_count_out 200
tr_wait_balloon 1 "$A_TITLE" "Осталось менее 50% до окончания лимита"
e2e_check_eq "the bar, orange, on the screen" $((WIDTH * $(filled))) "$(bar_pixels $WARNING)"
e2e_check_eq "no green left on it" 0 "$(bar_pixels $NORMAL)"

e2e_log "== the pointer over the icon: the speed in the tooltip"
tr_traffic_start
sleep 2
e2e_driver post "$E2E_TRAYHOST" $TRAY_CALLBACK 1 $WM_MOUSEMOVE >/dev/null
wait_tip "Скорость: вх. "
tr_traffic_stop

tr_close
e2e_done
