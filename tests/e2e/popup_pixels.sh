#!/usr/bin/env bash
# The popup on screen: its background and its three bars, each at its place
# and size in its colour, read back from a screenshot. The popup is stored
# as always shown (display mode 3), so the start fades it in, and fully
# opaque, so that the pixels are exactly the colours drawn.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

e2e_store_totals 0 0 0 PrOkno=255 VspOknoType=3
e2e_start_and_wait
e2e_check "popup shown at start in mode 3" e2e_driver wait-visible "$E2E_POPUP" 5000
e2e_check "popup faded in to the stored opacity" e2e_driver wait-alpha "$E2E_POPUP" 255 5000
rec=$(e2e_driver window "$E2E_POPUP")
[ "$(e2e_field "$rec" visible)" = 1 ] || e2e_fatal "no popup on screen to look at"
IFS=, read -r ox oy _ _ <<<"$(e2e_field "$rec" client)"
screen=$(e2e_screenshot_when screen "$ox" "$oy" 225,225,225) ||
    e2e_fail "the popup's corner is not the background colour"
# From here on, the popup's client area alone, in client coordinates.
shot="$E2E_WORK/popup.png"
convert "$screen" -crop "280x100+$ox+$oy" +repage "$shot"

BACKGROUND=225,225,225
# area WHAT X Y W H RGB
area() { e2e_check_area "$1" "$shot" "$2" "$3" "$4" "$5" "$6"; }

# Background where no control draws text: the left margin, the bottom band,
# the gap between the columns beside the divider, an empty value field.
area "background, left margin" 0 0 4 100 $BACKGROUND
area "background, bottom band" 0 96 280 4 $BACKGROUND
area "background, left of the divider" 142 18 3 78 $BACKGROUND
area "background, right of the divider" 147 18 7 78 $BACKGROUND

# bar NAME X Y W H RGB: the bar, a one-pixel ring of background around it,
# and no pixel of its colour anywhere else in the popup.
bar() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 rgb=$6
    area "$name" "$x" "$y" "$w" "$h" "$rgb"
    area "$name, above" "$x" $((y - 1)) "$w" 1 $BACKGROUND
    area "$name, below" "$x" $((y + h)) "$w" 1 $BACKGROUND
    area "$name, left" $((x - 1)) "$y" 1 "$h" $BACKGROUND
    area "$name, right" $((x + w)) "$y" 1 "$h" $BACKGROUND
    e2e_check_eq "$name: pixels of $rgb in the whole popup" $((w * h)) \
        "$(e2e_count_colour "$shot" 0 0 280 100 "$rgb")"
}
bar "vertical divider" 145 20 2 74 57,209,181
bar "left rule" 10 57 110 1 196,96,0
bar "right rule" 158 76 110 1 177,2,19

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"
e2e_done
