#!/usr/bin/env bash
# A small stored traffic limit and real traffic until it is exceeded: the
# balloons the shell makes (seen in its comctl32 trace), the excess in field
# 48 and the colours of fields 46 and 48 on screenshots, and the warning state
# in the registry after exit.
#
# LimitMB 10 gives a step of 1 MB: the warning that less than a tenth is left
# comes once 10 whole MB are used, "used up" at 11, the first excess warning
# at 12. A counting tick judges the total as it stood before the tick, so a
# mark crossed by one tick is noticed by the next tick that counts traffic.
# The test crosses each mark with a single frame and nudges with another.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
export WINEDEBUG=$TR_TRACE_DEBUG
tr_init

A_TITLE="Лимит трафика заканчивается!"
A_TEXT="Осталось менее 10% до окончания лимита"
B_TITLE="Лимит трафика закончился!"
B_TEXT="Исчерпан весь лимит - 10 Мб"
C_TITLE="Лимит закончился, теперь вы платите за трафик!"
RED_EXCESS=227,6,1
RED_TOTAL=173,5,1
TOTAL_ALL_GREEN=0,120,0

s_all=$((10 * MB - 3000))
s_in=$((6 * MB))
s_out=$((4 * MB - 3000))
e2e_store_totals "$s_all" "$s_in" "$s_out" LimitState=1 Limit=10 LimitTypeTrafic=0 \
    LimitCountMessage=0 VspOknoType=3 PrOkno=255

# TotalAll as the program is to have it.
total() { echo $((s_all + TR_C_IN + TR_C_OUT)); }
# A burst of N bytes in, then 200 bytes out that a tick counts after it.
burst_in() {
    tr_in "$1"
    TR_C_IN=$((TR_C_IN + $1))
    sleep 1.5
    tr_count_out 200
}
no_new_balloon() { # WHAT A B C: the balloon counts, after the shell's delay
    sleep "$TR_BALLOON_DELAY"
    e2e_check_eq "$1: balloons so far (A B C)" "$2 $3 $4" \
        "$(tr_balloon_count "$A_TITLE") $(tr_balloon_count "$B_TITLE") $(tr_balloon_count "$C_TITLE")"
}
# check_colours WHAT RGB46 NOT46 RGB48 NOT48: on a screenshot with the
# balloons hidden, field 46 shows some RGB46 and no NOT46, 48 likewise.
check_colours() {
    local what=$1 children rec ox oy id want other x y r b have lacks shot
    tr_hide_balloons
    sleep 0.5
    rec=$(e2e_driver window "$E2E_POPUP")
    [ "$(e2e_field "$rec" visible)" = 1 ] || {
        e2e_fail "$what: the popup is not shown (always shown in display mode 3)"
        return
    }
    IFS=, read -r ox oy _ _ <<<"$(e2e_field "$rec" client)"
    children=$(e2e_driver children "$E2E_POPUP")
    shot=$(e2e_screenshot "$(echo "$what" | tr ' ' '-')")
    for id in 46 48; do
        if [ "$id" = 46 ]; then want=$2 other=$3; else want=$4 other=$5; fi
        IFS=, read -r x y r b <<<"$(e2e_field "$(e2e_record_with "$children" id $id)" rect)"
        have=$(e2e_count_colour "$shot" $((ox + x)) $((oy + y)) $((r - x)) $((b - y)) "$want")
        lacks=$(e2e_count_colour "$shot" $((ox + x)) $((oy + y)) $((r - x)) $((b - y)) "$other")
        if [ "$have" -gt 0 ] && [ "$lacks" -eq 0 ]; then
            e2e_log "ok: $what: field $id drawn in $want"
        else
            e2e_fail "$what: field $id: $have pixel(s) of $want (want some), $lacks of $other (want none)"
        fi
    done
}

e2e_log "== run 1: 3000 bytes below 10 MB, no warning given yet"
tr_start
tr_wait_field 32 0 10000
tr_check_fields "first tick" 46=9 48=0
netbed_mtu 65535

e2e_log "== 10 MB: less than a tenth left"
tr_count_in 5000 # over 10 MB, judged on the next counting tick
no_new_balloon "10 MB crossed" 0 0 0
tr_count_in 200
tr_wait_balloon 1 "$A_TITLE" "$A_TEXT"
tr_check_fields "warned" 46=10 48=0
check_colours "below the limit" "$TOTAL_ALL_GREEN" "$RED_TOTAL" 0,0,0 "$RED_EXCESS"

e2e_log "== 11 MB: the limit used up"
burst_in $((11 * MB - 3000 - $(total)))
tr_count_in 5000
no_new_balloon "11 MB crossed" 1 0 0
tr_check_fields "11 MB crossed" 46=11 48=0
tr_count_in 200
tr_wait_balloon 1 "$B_TITLE" "$B_TEXT"
tr_check_fields "used up" 46=11 48=1
check_colours "used up" "$RED_TOTAL" "$TOTAL_ALL_GREEN" "$RED_EXCESS" 0,0,0

e2e_log "== 12 MB: exceeded by 2 MB"
burst_in $((12 * MB - 3000 - $(total)))
tr_count_in 5000
no_new_balloon "12 MB crossed" 1 1 0
tr_count_in 200
tr_wait_balloon 1 "$C_TITLE" "Лимит превышен на 2 Мб"
tr_check_fields "exceeded" 46=12 48=2
no_new_balloon "after the excess warning" 1 1 1

e2e_log "== the warning state after exit"
tr_close
e2e_check_eq "LimitCountMessage after the excess warning" 12 "$(tr_reg_value LimitCountMessage)"
e2e_check_eq "TotalAll stored" "$(total)" "$(tr_reg_value AllTrafic_1)"

e2e_log "== run 2: the warnings reset, the limit already exceeded"
e2e_store_settings LimitCountMessage=0
tr_start
tr_wait_field 32 0 10000
tr_check_fields "exceeded at start" 46=12 48=2
tr_count_in 5000
# Warnings A and B go out on the same tick; the shell makes a balloon only
# two seconds after it was asked for one, and B takes A's place before that:
# only B is shown.
no_new_balloon "A and B on one tick" 1 2 1
tr_wait_balloon 2 "$B_TITLE" "$B_TEXT"
tr_close
e2e_check_eq "LimitCountMessage after A and B on one tick" 11 "$(tr_reg_value LimitCountMessage)"

e2e_done
