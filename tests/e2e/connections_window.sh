#!/usr/bin/env bash
# The connections window of the running program, opened by the tray menu's
# connections command: the two rules and the interfaces Wine has ("lo" among
# them), each with its kind, and a chosen name no interface carries kept as
# "нет в системе", greyed; the caption's close box shows the system's cross
# (Marlett's, not a stand-in letter); a check box changed and dropped by Esc leaves the
# "Connections" value as it was, one changed and taken by Enter writes it.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

CMD_CONNECTIONS=6
VK_TAB=9 VK_RETURN=0x0D VK_ESCAPE=0x1B VK_SPACE=0x20 VK_DOWN=0x28
e2e_store_settings 'Connections=*ppp|Old modem'
e2e_start_and_wait

connections() { e2e_reg_values | sed -n 's/^Connections\tREG_SZ\t//p'; }
open_window() {
    e2e_driver command "$E2E_TRAYHOST" $CMD_CONNECTIONS >/dev/null
    e2e_driver wait-visible "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null || e2e_fatal "$1: the window did not open"
}
lines() { e2e_driver list-items "$win" 402; }
# line NAME: the list's line whose first column is NAME.
line() { e2e_record_with "$(lines)" c0 "$1"; }
key() { e2e_driver post "$list" WM_KEYDOWN "$1" 0 >/dev/null; }
# down_to NAME: the keyboard's selection moved from the first line to NAME's.
down_to() {
    local n k
    n=$(e2e_field "$(line "$1")" item)
    for ((k = 0; k < n; k++)); do key $VK_DOWN; done
}

open_window "connections command"
rec=$(e2e_driver window "$E2E_CONNECTIONS_CLASS")
win=$(e2e_field "$rec" hwnd)
list=$(e2e_field "$(e2e_driver control "$win" 402)" hwnd)
e2e_check_eq "title" "Подключения" "$(e2e_field "$rec" title)"
all=$(lines)
e2e_log "$all"
first=$(printf '%s\n' "$all" | sed -n 1p)
second=$(printf '%s\n' "$all" | sed -n 2p)
e2e_check_eq "the PPP rule first, checked" "Модемные подключения (PPP), как раньше 1" \
    "$(e2e_field "$first" c0) $(e2e_field "$first" checked)"
e2e_check_eq "the mobile rule second, not checked" "Мобильный интернет 0" \
    "$(e2e_field "$second" c0) $(e2e_field "$second" checked)"
lo=$(line lo)
e2e_check_eq "lo: its kind and no check" "другое 0" "$(e2e_field "$lo" c1) $(e2e_field "$lo" checked)"
e2e_check "lo: its bytes since the start in KB" test -n "$(e2e_field "$lo" c2)"
gone=$(printf '%s\n' "$all" | tail -n 1)
e2e_check_eq "the chosen name that is gone: last, checked, 'нет в системе'" \
    "Old modem 1 нет в системе" \
    "$(e2e_field "$gone" c0) $(e2e_field "$gone" checked) $(e2e_field "$gone" c1)"
# On the screen the gone line's kind is drawn greyed, lo's in black: the
# kind column starts 262 pixels into the line.
kind_area() { # LINE: x y w h of its kind column, the edges left out
    local l t b
    IFS=, read -r l t _ b <<<"$(e2e_field "$1" screen)"
    echo $((l + 264)) $((t + 1)) 124 $((b - t - 2))
}
read -r gx gy gw gh <<<"$(kind_area "$gone")"
read -r lx ly lw lh <<<"$(kind_area "$lo")"
shot=$(e2e_screenshot_when connections $((gx + gw - 2)) "$gy" 255,255,255) ||
    e2e_fail "the list never showed"
dark() { e2e_pixels "$shot" "$@" | awk -F'[ ,]' '$3 < 60 && $4 < 60 && $5 < 60' | wc -l; }
ink() { e2e_pixels "$shot" "$@" | grep -c -v ' 255,255,255$'; }
e2e_check "lo's kind in black" test "$(dark "$lx" "$ly" "$lw" "$lh")" -gt 0
e2e_check "the gone line's kind drawn" test "$(ink "$gx" "$gy" "$gw" "$gh")" -gt 0
e2e_check_eq "the gone line's kind greyed: no black in it" 0 "$(dark "$gx" "$gy" "$gw" "$gh")"
# The close box, the only button of the caption's right half, drawn in
# black: Marlett's cross is the same mirrored left to right and top to
# bottom, the stand-in letter "r" Wine draws without the font is not.
metrics=$(e2e_driver metrics)
frame=$(e2e_field "$metrics" cyfixedframe) caption=$(e2e_field "$metrics" cycaption)
IFS=, read -r wl wt wr _ <<<"$(e2e_field "$rec" rect)"
cross=$(e2e_pixels "$shot" $(((wl + wr) / 2)) $((wt + frame)) $(((wr - wl) / 2 - frame)) "$caption" |
    awk -F'[ ,]' '$3 < 60 && $4 < 60 && $5 < 60 { x[NR] = $1; y[NR] = $2; ink[$1 "," $2] = 1
        if (!n++ || $1 < x0) x0 = $1; if ($1 > x1) x1 = $1
        if (n == 1 || $2 < y0) y0 = $2; if ($2 > y1) y1 = $2 }
        END { for (i in x) { if ((x0 + x1 - x[i]) "," y[i] in ink) h++; if (x[i] "," (y0 + y1 - y[i]) in ink) v++ }
              printf "%d %d %d\n", n, 100 * h / (n ? n : 1), 100 * v / (n ? n : 1) }')
read -r cross_ink cross_h cross_v <<<"$cross"
e2e_log "close box: $cross_ink black pixels, mirrored $cross_h% left to right, $cross_v% top to bottom"
e2e_check "the close box has a glyph" test "$cross_ink" -ge 4
e2e_check "the close box's glyph is a cross" test "$cross_h" -ge 90 -a "$cross_v" -ge 90
e2e_check_eq "the list has the keyboard focus" 402 "$(e2e_field "$(e2e_driver focus "$win")" id)"

# lo checked with Space, then Esc: nothing saved, and the next opening
# shows the setting as it was.
down_to lo
key $VK_SPACE
e2e_check_eq "Space checks lo" 1 "$(e2e_field "$(line lo)" checked)"
key $VK_ESCAPE
e2e_check "Esc hides the window" e2e_driver wait-hidden "$win" 5000
e2e_check_eq "Esc: the value unchanged" "*ppp|Old modem" "$(connections)"
open_window "again"
e2e_check_eq "opened again: lo unchecked" 0 "$(e2e_field "$(line lo)" checked)"

# Tab goes from the list to the next control, the SNMP router's field; lo
# checked and Enter: the value holds it.
key $VK_TAB
e2e_check_eq "Tab: the focus on the SNMP router's field" 407 \
    "$(e2e_field "$(e2e_driver focus "$win")" id)"
e2e_driver post "$win" WM_CLOSE >/dev/null
e2e_check "the close box hides it" e2e_driver wait-hidden "$win" 5000
open_window "a third time"
down_to lo
key $VK_SPACE
key $VK_RETURN
e2e_check "Enter hides the window" e2e_driver wait-hidden "$win" 5000
for ((k = 0; k < 10; k++)); do
    [ "$(connections)" = "*ppp|lo|Old modem" ] && break
    sleep 0.3
done
e2e_check_eq "Enter: the value holds lo" "*ppp|lo|Old modem" "$(connections)"
open_window "after OK"
e2e_check_eq "opened after OK: lo checked" 1 "$(e2e_field "$(line lo)" checked)"
e2e_done
