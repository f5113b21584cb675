#!/usr/bin/env bash
# The popup's value fields after a start with totals already stored: the
# whole megabytes of each total, the excess over the limit in field 48 and
# the limit marking in the field colours; the popup hidden in display modes
# 0 to 2. Each case is one start; the program is ended by a close request or
# by the exit command, both with exit code 0.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

MB=1048576
CMD_EXIT=3
# Field colours: the default ones, and the marking of an exceeded limit.
default_colour() {
    case $1 in
    42 | 44) echo 34,92,78 ;;
    46) echo 0,120,0 ;;
    48) echo 0,0,0 ;;
    esac
}
MARKED_TOTAL=173,5,1
MARKED_EXCESS=227,6,1

# name | all | in | out | LimitState LimitTypeTrafic Limit VspOknoType | 42 44 46 48 | marked field | ended by
cases="
all over the limit      | $((500 * MB + 7))      | $((300 * MB))  | $((200 * MB + 7)) | 1 0 450 0 | 300 200 500 50 | 46 | close
limit off               | $((500 * MB + 7))      | $((300 * MB))  | $((200 * MB + 7)) | 0 0 450 1 | 300 200 500 0  | -  | exit
incoming over by one MB | $((102 * MB))          | $((101 * MB))  | $((MB - 1))       | 1 1 100 2 | 101 0 102 1    | 42 | close
incoming at the limit   | $((101 * MB))          | $((100 * MB))  | $((MB))           | 1 1 100 0 | 100 1 101 0    | -  | exit
type outside 0..2       | $((4294967296 * MB + 5 * MB)) | $((-MB - 1)) | 0              | 1 7 10 1  | 0 0 2147483647 0 | -  | close
outgoing over           | $((460 * MB))          | $((9 * MB))    | $((451 * MB))     | 1 2 450 2 | 9 451 460 1    | 44 | exit
"

# check_colours CASE PICTURE ORIGIN_X ORIGIN_Y CHILDREN MARKED: the popup's
# client area at ORIGIN in PICTURE
check_colours() {
    local name=$1 shot=$2 ox=$3 oy=$4 children=$5 marked=$6 id rec rect x y r b want other
    for id in 42 44 46 48; do
        rec=$(e2e_record_with "$children" id $id)
        rect=$(e2e_field "$rec" rect)
        IFS=, read -r x y r b <<<"$rect"
        if [ "$id" = 48 ] && [ "$marked" != - ]; then
            want=$MARKED_EXCESS other=$(default_colour 48)
        elif [ "$id" = "$marked" ]; then
            want=$MARKED_TOTAL other=$(default_colour "$id")
        else
            want=$(default_colour "$id") other=$MARKED_TOTAL
            [ "$id" = 48 ] && other=$MARKED_EXCESS
        fi
        local have lacks
        have=$(e2e_count_colour "$shot" $((ox + x)) $((oy + y)) $((r - x)) $((b - y)) "$want")
        lacks=$(e2e_count_colour "$shot" $((ox + x)) $((oy + y)) $((r - x)) $((b - y)) "$other")
        if [ "$have" -gt 0 ] && [ "$lacks" -eq 0 ]; then
            e2e_log "ok: $name: field $id drawn in $want"
        else
            e2e_fail "$name: field $id: $have pixel(s) of $want (want some), $lacks of $other (want none)"
        fi
    done
}

while IFS='|' read -r name all in out settings values marked ended; do
    name=$(echo $name) marked=$(echo $marked) ended=$(echo $ended)
    [ -n "$name" ] || continue
    read -r state type limit mode <<<"$settings"
    read -r v42 v44 v46 v48 <<<"$values"
    e2e_log "--- case: $name"

    e2e_store_totals $all $in $out LimitState=$state LimitTypeTrafic=$type Limit=$limit \
        VspOknoType=$mode PrOkno=255 VspTime1=255 LimitCountMessage=0
    e2e_start_and_wait

    e2e_check_eq "$name: popup hidden in mode $mode" 0 \
        "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"
    children=$(e2e_driver children "$E2E_POPUP")
    for id in 42 44 46 48; do
        eval "want=\$v$id"
        e2e_check_eq "$name: field $id" "$want" "$(e2e_field "$(e2e_record_with "$children" id $id)" text)"
    done

    # The colours, on the popup shown from outside.
    e2e_driver show "$E2E_POPUP" >/dev/null || e2e_fail "$name: the popup cannot be shown"
    rec=$(e2e_driver window "$E2E_POPUP")
    IFS=, read -r ox oy _ _ <<<"$(e2e_field "$rec" client)"
    screen=$(e2e_screenshot_when "values-$(echo "$name" | tr ' ' '-')" "$ox" "$oy" 225,225,225) ||
        e2e_fail "$name: the popup's corner is not the background colour"
    shot="$E2E_WORK/popup.png"
    convert "$screen" -crop "280x100+$ox+$oy" +repage "$shot"
    check_colours "$name" "$shot" 0 0 "$children" "$marked"

    if [ "$ended" = exit ]; then
        e2e_driver command "$E2E_TRAYHOST" $CMD_EXIT >/dev/null
    else
        e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
    fi
    if e2e_wait_exit 15; then
        e2e_check_eq "$name: exit code after the $ended request" 0 "$E2E_APP_EXIT"
    else
        e2e_fatal "$name: the program did not end after the $ended request"
    fi
done <<<"$cases"

e2e_done
