#!/usr/bin/env bash
# The tray menu of the running program: a right click on the tray icon opens
# it; on the screen it has a flat frame, the light icon column with an icon
# per item (the connections item's bars among them), its separator line and,
# for the item under the keyboard, the lilac gradient in its frame. The about command shows the about box, with
# the settings window disabled while it is open; "Выход" chosen in the menu
# saves and ends the program with exit code 0.
#
# The tray notifications are posted to TrayHostWindow as the shell sends
# them: the callback message WM_USER+100, the icon number 1 in wParam, the
# mouse message in lParam. The open menu is driven with keys, which its
# modal loop takes from the thread's queue.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
all=$((12 * MB + 3)) in=$((8 * MB)) out=$((4 * MB + 3))
e2e_store_totals $all $in $out PrOkno=255 VspOknoType=0 VspTime1=7 VspTime2=2
e2e_start_and_wait

CMD_SETTINGS=1 CMD_ABOUT=5
VK_ESCAPE=0x1B VK_RETURN=0x0D VK_UP=0x26 VK_DOWN=0x28
COLUMN=230,230,230 ITEM_BACK=243,243,243 MENU_FRAME=129,129,129
SEPARATOR=181,136,206 SEL_FRAME=107,94,165

key() { e2e_driver post "$E2E_TRAYHOST" WM_KEYDOWN "$1" 0 >/dev/null; }
right_click() { e2e_driver post "$E2E_TRAYHOST" WM_USER+100 1 WM_RBUTTONUP >/dev/null; }

# The program's open menu window (class #32768), waited for.
menu_window() {
    e2e_driver wait-visible "#32768@$E2E_APP_WINPID" 5000 >/dev/null &&
        e2e_driver window "#32768@$E2E_APP_WINPID"
}

right_click
menu=$(menu_window) || e2e_fatal "no menu after the right click: $menu"
e2e_check_eq "menu owned by TrayHostWindow" "$E2E_TRAYHOST" "$(e2e_field "$menu" owner)"
IFS=, read -r l t r b <<<"$(e2e_field "$menu" rect)"

# Wine lays a popup menu's items out 3 pixels in from its window's edges:
# items span L..R-1, T0..B-1. Five text items of one height H, the
# separator 5 pixels high between the fourth and the fifth.
L=$((l + 3)) R=$((r - 3)) T0=$((t + 3)) B=$((b - 3))
e2e_check_eq "menu height: five text items of one height and a separator of 5" 0 $(((B - T0 - 5) % 5))
H=$(((B - T0 - 5) / 5))
T1=$T0 T2=$((T0 + H)) T3=$((T0 + 2 * H)) T4=$((T0 + 3 * H)) S=$((T0 + 4 * H)) T5=$((T0 + 4 * H + 5))
e2e_log "menu at $l,$t-$r,$b; items $H high at $T1, $T2, $T3, $T4, $T5; separator at $S"

shot=$(e2e_screenshot_when menu $((L + 1)) $((T1 + 1)) $COLUMN) ||
    e2e_fail "the menu's icon column never showed"
area() { e2e_check_area "$1" "$shot" "$2" "$3" "$4" "$5" "$6"; }
count() { e2e_count_colour "$shot" "$1" "$2" "$3" "$4" "$5"; }

# The flat frame, drawn over the system's border: one line of the frame
# colour, inside it two of the item background at the top, right and bottom
# and, on the left, the column's colour down to the items.
area "frame, top" "$l" "$t" $((r - l)) 1 $MENU_FRAME
area "frame, bottom" "$l" $((b - 1)) $((r - l)) 1 $MENU_FRAME
area "frame, left" "$l" "$t" 1 $((b - t)) $MENU_FRAME
area "frame, right" $((r - 1)) "$t" 1 $((b - t)) $MENU_FRAME
area "frame, inside at the top" "$L" $((t + 1)) $((R - L + 2)) 2 $ITEM_BACK
area "frame, inside at the bottom" "$L" "$B" $((R - L + 2)) 2 $ITEM_BACK
area "frame, inside at the right" "$R" $((t + 1)) 2 $((b - t - 2)) $ITEM_BACK
area "frame, inside at the left (column colour)" $((l + 1)) $((t + 3)) 2 $((b - t - 6)) $COLUMN

# Each text item: the icon column over its first 22 pixels (the 16 x 16 icon
# at x = 3, centred in the height), the item background from 22 to the text
# at 26, black text after it, the icon drawn.
item=0
for top in $T1 $T2 $T3 $T4 $T5; do
    item=$((item + 1))
    icon_top=$((top + H / 2 - 8))
    area "item $item: column left of the icon" "$L" "$top" 3 "$H" $COLUMN
    area "item $item: column right of the icon" $((L + 19)) "$top" 3 "$H" $COLUMN
    area "item $item: column above the icon" "$L" "$top" 22 $((icon_top - top)) $COLUMN
    area "item $item: column below the icon" "$L" $((icon_top + 16)) 22 $((top + H - icon_top - 16)) $COLUMN
    area "item $item: background before the text" $((L + 22)) "$top" 4 "$H" $ITEM_BACK
    area "item $item: background at the right end" $((R - 4)) "$top" 4 "$H" $ITEM_BACK
    drawn=$((256 - $(count $((L + 3)) "$icon_top" 16 16 $COLUMN)))
    e2e_check "item $item: an icon drawn at x = 3 ($drawn pixels)" test "$drawn" -ge 40
    e2e_check "item $item: black text" test "$(count $((L + 26)) "$top" $((R - L - 26)) "$H" 0,0,0)" -gt 0
done
e2e_check "exit item: the red cross" test "$(count $((L + 3)) $((T5 + H / 2 - 8)) 16 16 255,0,0)" -gt 0
# The connections item's bars rise to the right: green ones, and nothing in
# the icon's top left corner.
icon_top=$((T2 + H / 2 - 8))
e2e_check "connections item: green bars" test "$(e2e_pixels "$shot" $((L + 3)) "$icon_top" 16 16 |
    awk -F'[ ,]' '$4 > $3 + 40 && $4 > $5 + 40' | wc -l)" -ge 10
area "connections item: the icon's top left corner empty" $((L + 3)) "$icon_top" 8 8 $COLUMN

# The separator: 5 pixels of item background beside the column, its line on
# the third row from x = 26 to the right end; no other pixel of its colour.
area "separator: column" "$L" "$S" 22 5 $COLUMN
area "separator: above the line" $((L + 22)) "$S" $((R - L - 22)) 2 $ITEM_BACK
area "separator: line" $((L + 26)) $((S + 2)) $((R - L - 26)) 1 $SEPARATOR
area "separator: before the line" $((L + 22)) $((S + 2)) 4 1 $ITEM_BACK
area "separator: below the line" $((L + 22)) $((S + 3)) $((R - L - 22)) 2 $ITEM_BACK
e2e_check_eq "pixels of the separator colour in the menu" $((R - L - 26)) \
    "$(count "$l" "$t" $((r - l)) $((b - t)) $SEPARATOR)"
e2e_check_eq "nothing selected yet" 0 "$(count "$l" "$t" $((r - l)) $((b - t)) $SEL_FRAME)"

# The first item ("Статистика") selected with the keyboard: its frame, and the gradient
# from RGB(230, 225, 250) towards RGB(205, 200, 225) over its rows, icon
# column included (step n of N = H - 2 rows: start - n * (start - end) / N,
# rounded half to even as the program rounds; the item's height follows the
# font, and an even N puts the middle row exactly on a half).
key $VK_DOWN
shot=$(e2e_screenshot_when selected "$L" "$T1" $SEL_FRAME) || e2e_fail "the first item never showed selected"
area "selected item: frame, top" "$L" "$T1" $((R - L)) 1 $SEL_FRAME
area "selected item: frame, bottom" "$L" $((T1 + H - 1)) $((R - L)) 1 $SEL_FRAME
area "selected item: frame, left" "$L" "$T1" 1 "$H" $SEL_FRAME
area "selected item: frame, right" $((R - 1)) "$T1" 1 "$H" $SEL_FRAME
gradient=$(awk -v N=$((H - 2)) '
function even(num, q, r) { # num / N rounded half to even, in whole numbers
    q = int(num / N); r = num - q * N
    if (2 * r > N || (2 * r == N && q % 2 == 1)) q++
    return q
}
BEGIN {
    for (n = 0; n < N; n++)
        printf "%d,%d,%d ", even(230 * N - n * 25), even(225 * N - n * 25), even(250 * N - n * 25)
}')
for x in $((L + 1)) $((L + 2)) $((R - 3)) $((R - 2)); do
    e2e_check_eq "selected item: gradient at x = $((x - L))" "$gradient" \
        "$(e2e_pixels "$shot" "$x" $((T1 + 1)) 1 $((H - 2)) | cut -d' ' -f2 | tr '\n' ' ')"
done
area "second item still unselected: column" "$L" "$T2" 3 "$H" $COLUMN
e2e_check_eq "no other item framed" $((2 * (R - L) + 2 * (H - 2))) \
    "$(count "$l" "$t" $((r - l)) $((b - t)) $SEL_FRAME)"

# Escape closes the menu and chooses nothing.
key $VK_ESCAPE
e2e_check "Escape closes the menu" e2e_driver wait-gone "#32768@$E2E_APP_WINPID" 5000
sleep 0.5
e2e_check_eq "no command chosen: windows shown" "" \
    "$(e2e_driver windows "$E2E_APP_WINPID" | grep -P '\tvisible=1\t' | grep -v -P '\tclass=(IME|tooltips_class32)\t')"

# The about box, over the open settings window, which it disables meanwhile.
e2e_driver command "$E2E_TRAYHOST" $CMD_SETTINGS >/dev/null
e2e_wait_settings || e2e_fail "the settings window did not open"
e2e_driver command "$E2E_TRAYHOST" $CMD_ABOUT >/dev/null
box=$(e2e_driver wait-visible "#32770@$E2E_APP_WINPID" 5000 && e2e_driver window "#32770@$E2E_APP_WINPID") ||
    e2e_fatal "no about box: $box"
boxwin=$(e2e_field "$box" hwnd)
e2e_check_eq "about box caption" 'О Программе "Pelmora"' "$(e2e_field "$box" title)"
expected_hex=$(printf '%s\n%s\n\n%s' \
    "Эта программа предназначена для определения количества" \
    "затраченного трафика за определённый промежуток времени." \
    "Программа разработана в среде  Kelvara" | iconv -f UTF-8 -t CP1251 | od -An -tx1 | tr -d ' \n')
# The message box's text control is 0xFFFF in Wine's dialog template.
e2e_check_eq "about box text, in Windows-1251, lines split by LF alone" "$expected_hex" \
    "$(e2e_driver texthex "$boxwin" 0xFFFF)"
children=$(e2e_driver children "$boxwin")
e2e_check_eq "about box buttons (MB_OK)" "id=1" \
    "$(printf '%s\n' "$children" | grep -P '\tclass=Button\t' | grep -o -P '\tid=[0-9]+' | tr -d '\t' | xargs)"
e2e_check_eq "about box icon (an SS_ICON static)" 1 \
    "$(printf '%s\n' "$children" | grep -P '\tclass=Static\t' | while IFS= read -r c; do
        echo $(($(e2e_field "$c" style) & 0x1F)); done | grep -c -x 3)"
e2e_check_eq "settings window disabled under the box" 0 \
    "$(e2e_field "$(e2e_driver window "$E2E_SETTINGS")" enabled)"
e2e_driver command "$boxwin" 1 >/dev/null # IDOK
e2e_check "about box closed by OK" e2e_driver wait-gone "$boxwin" 5000
sleep 0.3
e2e_check_eq "settings window enabled again" 1 "$(e2e_field "$(e2e_driver window "$E2E_SETTINGS")" enabled)"
e2e_driver post "$E2E_SETTINGS" WM_CLOSE >/dev/null
e2e_check "settings window closed" e2e_driver wait-hidden "$E2E_SETTINGS" 5000

# "Выход", the last item, chosen in the menu: the stores, changed behind the
# program's back, get the program's own values again; exit code 0.
printf 'AllTrafic = 1\r\nAll_InTrafic = 2\r\nAll_OutTrafic = 3\r\n' >"$(e2e_data_file 1)"
e2e_store_settings AllTrafic_1=5 VspTime1=9
right_click
menu=$(menu_window) || e2e_fatal "no menu after the second right click: $menu"
key $VK_UP
e2e_wait_exit 1 # the item is chosen by Enter, not by the selection
e2e_check_eq "still running with the exit item selected" "" "$E2E_APP_EXIT"
key $VK_RETURN
e2e_wait_exit 15 || e2e_fatal "the program did not end after the exit item"
e2e_check_eq "exit code after the exit item" 0 "$E2E_APP_EXIT"
printf 'AllTrafic = %s\r\nAll_InTrafic = %s\r\nAll_OutTrafic = %s\r\n' $all $in $out >"$E2E_WORK/saved.kdl"
e2e_check "data file 1 saved" cmp "$E2E_WORK/saved.kdl" "$(e2e_data_file 1)"
values=$(e2e_reg_values)
e2e_check_eq "AllTrafic_1 saved" $all "$(printf '%s\n' "$values" | sed -n 's/^AllTrafic_1\tREG_SZ\t//p')"
e2e_check_eq "VspTime1 saved" 7 "$(printf '%s\n' "$values" | sed -n 's/^VspTime1\tREG_SZ\t//p')"
e2e_done
