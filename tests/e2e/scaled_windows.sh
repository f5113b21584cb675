#!/usr/bin/env bash
# The real program at a screen scale above 100% (PELMORA_LOGPIXELS, set by
# ctest for each scale): the totals and settings a run at another scale
# stored are shown as they were; the settings window's and the popup's
# client areas, the popup's fields and the settings window's controls are
# the design's at the scale, the popup on the screen above the notification
# area; the settings window is kept as a picture (settings.png in the test's
# output) to look at.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
dpi=${PELMORA_LOGPIXELS:?the scale to test, as LogPixels}
e2e_init "$@"
# What a run at another scale left, as a log-off at this one finds it.
MB=1048576
e2e_store_totals $((9 * MB + 5)) $((5 * MB + 17)) $((4 * MB - 1)) \
    VspOknoType=0 LimitState=1 Limit=450
e2e_start_and_wait
for field in "42 5" "44 3" "46 9"; do
    read -r id mb <<<"$field"
    e2e_check_eq "popup field $id, the stored total" "$mb" "$(e2e_driver text "$E2E_POPUP" "$id")"
done

# A design length at the scale, rounded to the nearest pixel.
s() { echo $((($1 * dpi + 48) / 96)); }

e2e_check_eq "the screen's dots per inch" "$dpi" "$(e2e_field "$(e2e_driver metrics)" logpixels)"
# client_size NAME WINDOW WIDTH HEIGHT: the window's client area at the scale.
client_size() {
    e2e_check_eq "$1 client size" "$(s "$3")x$(s "$4")" \
        "$(e2e_field "$(e2e_driver window "$2")" clientsize)"
}
client_size popup "$E2E_POPUP" 280 100

# Fields by their edges: the heading of each column and a value field.
children=$(e2e_driver children "$E2E_POPUP")
for field in "30 4 2 140" "40 158 2 108" "42 220 20 60" "48 220 80 60"; do
    read -r id x y w <<<"$field"
    e2e_check_eq "popup field $id place" "$(s "$x"),$(s "$y"),$(s $((x + w))),$(s $((y + 15)))" \
        "$(e2e_field "$(e2e_record_with "$children" id "$id")" rect)"
done

metrics=$(e2e_driver metrics)
cx=$(e2e_field "$metrics" cxscreen) cy=$(e2e_field "$metrics" cyscreen)
IFS=, read -r left top right bottom <<<"$(e2e_field "$(e2e_driver window "$E2E_POPUP")" rect)"
notify=$(e2e_field "$(e2e_driver tray)" notify)
band=0
if [ "$notify" != none ]; then
    IFS=, read -r _ ntop _ nbottom <<<"$notify"
    band=$((nbottom - ntop))
fi
e2e_check "the popup on the screen, above the notification area" \
    test "$left" -ge 0 -a "$top" -ge 0 -a "$right" -le "$cx" -a "$bottom" -le $((cy - band))

# The settings window opened from the tray menu's command: its controls by
# their edges, the group box and the Save button.
e2e_driver command "$E2E_TRAYHOST" 1 >/dev/null
e2e_wait_settings || e2e_fail "the settings window did not open"
client_size settings "$E2E_SETTINGS" 358 402
children=$(e2e_driver children "$E2E_SETTINGS")
e2e_check_eq "the stored limit in its field" 450 "$(e2e_driver text "$E2E_SETTINGS" 12)"
for control in "1 10 10 335 150" "21 50 368 90 28"; do
    read -r id x y w h <<<"$control"
    e2e_check_eq "settings control $id place" \
        "$(s "$x"),$(s "$y"),$(s $((x + w))),$(s $((y + h)))" \
        "$(e2e_field "$(e2e_record_with "$children" id "$id")" rect)"
done
sleep 1
e2e_screenshot settings >/dev/null
e2e_done
