#!/usr/bin/env bash
# The settings window of the running program, worked from outside as a user
# would: the settings command shows it filled from the stores; Tab walks its
# controls in their order; a non-digit typed into the limit field is taken
# back; the close box and Cancel only hide it; Save writes the controls to the
# registry and brings the Run value in line with the autorun box; the history
# reset asks first and only Yes zeroes the popup's totals.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
E2E_TIMEOUT=${E2E_TIMEOUT:-110}
e2e_init "$@"

RUN_KEY='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run'
BM_GETCHECK=0x00F0 EM_SETSEL=0x00B1 CB_GETCURSEL=0x0147 CB_SETCURSEL=0x014E
TBM_GETPOS=0x0400 TBM_SETPOS=0x0405 UDM_SETPOS=0x0467 UDM_GETPOS=0x0468
VK_TAB=9 SC_CLOSE=0xF060 IDYES=6 IDNO=7

MB=1048576
all=$((7 * MB + 1)) in=$((4 * MB)) out=$((3 * MB + 1))
# Display mode 1 with a show delay of 255 keeps the popup hidden (connected or
# not) and shows a delay beyond the spin's range.
e2e_store_totals $all $in $out VspOknoState=0 VspOknoType=1 PrOkno=180 AutoRunState=0 \
    LimitState=1 Limit=770 LimitTypeTrafic=2 VspTime1=255 VspTime2=7 LimitCountMessage=1
e2e_start_and_wait

# The controls, as "id class hwnd" lines; spins give two (edit, up-down).
# They are made when the window is first opened.
children=""
# ctl ID [CLASS]: the handle of a control.
ctl() {
    local rec
    rec=$(printf '%s\n' "$children" | grep -P "\tid=$1\t" | grep -i -P "\tclass=${2:-[^\t]*}\t" |
        head -n 1)
    [ -n "$rec" ] || e2e_fatal "no control $1 ${2:-}"
    e2e_field "$rec" hwnd
}
updown() { ctl "$1" msctls_updown32; }

# results CMD...: the result= of each send, one a line, from one driver.
results() { e2e_driver_batch "$@" | sed -n 's/^result=//p'; }
checked() { results "send $(ctl "$1") $BM_GETCHECK"; }
reg_value() { e2e_reg_values "${2:-}" | sed -n "s/^$1\tREG_SZ\t//p"; }
enabled() { e2e_field "$(e2e_driver control "$E2E_SETTINGS" "$1")" enabled; }
click() { e2e_driver post "$(ctl "$1")" BM_CLICK >/dev/null; }

open_settings() {
    e2e_driver command "$E2E_TRAYHOST" 1 >/dev/null
    e2e_wait_settings || e2e_fail "$1: the window did not open"
    [ -n "$children" ] || children=$(e2e_driver children "$E2E_SETTINGS") ||
        e2e_fatal "no controls: $children"
}
# Whether the process has the common controls' library mapped.
comctl32_mapped() { grep -c -i '/comctl32\.dll$' "/proc/$E2E_APP_PID/maps"; }

# type_limit TEXT: replaces the limit field's text by typing it.
type_limit() {
    local edit cmds=() i
    edit=$(ctl 12 Edit)
    cmds+=("send $edit $EM_SETSEL 0 -1")
    for ((i = 0; i < ${#1}; i++)); do
        cmds+=("post $edit WM_CHAR $(printf '%d' "'${1:i:1}")")
    done
    e2e_driver_batch "${cmds[@]}" >/dev/null
}

# The displayed state: option buttons 2 to 5, check boxes 6, 10, 11, the
# track bar, the combo box, the spins' positions, in one line.
state() {
    results "send $(ctl 2) $BM_GETCHECK" "send $(ctl 3) $BM_GETCHECK" \
        "send $(ctl 4) $BM_GETCHECK" "send $(ctl 5) $BM_GETCHECK" \
        "send $(ctl 6) $BM_GETCHECK" "send $(ctl 10) $BM_GETCHECK" \
        "send $(ctl 11) $BM_GETCHECK" "send $(ctl 8) $TBM_GETPOS" \
        "send $(ctl 20) $CB_GETCURSEL" "send $(updown 12) $UDM_GETPOS" \
        "send $(updown 17) $UDM_GETPOS" "send $(updown 18) $UDM_GETPOS" |
        while read -r v; do printf '%d ' $((v & 0xFFFF)); done
}
texts() {
    local id
    for id in 12 17 18; do e2e_driver text "$E2E_SETTINGS" "$id"; done | xargs
}

# ---- the settings command shows the window filled from the stores ----------
e2e_check "not made before the command" e2e_driver wait-gone "$E2E_SETTINGS_CLASS@$E2E_APP_WINPID" 0
e2e_check_eq "no common controls' library before a window needs it" 0 "$(comctl32_mapped)"
open_settings "settings command"
e2e_check "the first opening loads it" [ "$(comctl32_mapped)" -gt 0 ]
#                     options  6 10 11 track combo 12 17 18
stored_state="0 1 0 0 0 0 1 180 2 770 90 7 "
e2e_check_eq "controls filled from the stores" "$stored_state" "$(state)"
e2e_check_eq "spin texts (a delay of 255 shown as stored)" "770 255 7" "$(texts)"
e2e_check_eq "limit controls and delay spins enabled" "1 1 1 1 1" \
    "$(for id in 12 19 20 17 18; do enabled "$id"; done | xargs)"

# ---- Tab walks the controls with WS_TABSTOP in the table's order -------------
# Of the option buttons only the selected one (3) is a tab stop; the free
# hours' times (24, 26) are greyed while their box (23) is clear.
cycle=(3 6 8 9 10 11 12 17 18 20 23 27 30 28 21 22)
seen=()
for ((i = 0; i <= ${#cycle[@]}; i++)); do
    target=$(e2e_field "$(e2e_driver focus "$E2E_SETTINGS")" hwnd)
    [ "$target" = 0x00000000 ] && target=$E2E_SETTINGS
    rec=$(e2e_driver_batch "post $target WM_KEYDOWN $VK_TAB" "post $target WM_KEYUP $VK_TAB" \
        "sleep 150" "focus $E2E_SETTINGS")
    seen+=("$(e2e_field "$(printf '%s\n' "$rec" | grep -m 1 '^hwnd=')" id)")
done
start=-1
for ((i = 0; i < ${#cycle[@]}; i++)); do [ "${cycle[i]}" = "${seen[0]}" ] && start=$i; done
want=()
for ((i = 0; i <= ${#cycle[@]}; i++)); do want+=("${cycle[(start + i) % ${#cycle[@]}]}"); done
e2e_check_eq "Tab order, round to the start again" "${want[*]}" "${seen[*]}"

# ---- a non-digit in the limit field puts the last valid number back ----------
type_limit 12
e2e_check "digits stand" e2e_driver wait-text "$E2E_SETTINGS" 12 12 3000
type_limit 12a
e2e_check "12a gives the last valid number back" e2e_driver wait-text "$E2E_SETTINGS" 12 770 3000

# ---- Cancel and the close box only hide the window ---------------------------
click 5
click 6
type_limit 990
click 22
e2e_check "Cancel hides" e2e_driver wait-hidden "$E2E_SETTINGS" 5000
e2e_check_eq "Cancel saved nothing" "1 0 770" \
    "$(reg_value VspOknoType) $(reg_value VspOknoState) $(reg_value Limit)"
open_settings "after Cancel"
e2e_check_eq "reopened with the stored values" "$stored_state" "$(state)"
click 4
e2e_driver post "$E2E_SETTINGS" WM_SYSCOMMAND $SC_CLOSE >/dev/null
e2e_check "the close box hides" e2e_driver wait-hidden "$E2E_SETTINGS" 5000
e2e_check_eq "the close box saved nothing" 1 "$(reg_value VspOknoType)"
e2e_check_eq "still running" 1 "$(e2e_field "$(e2e_driver running "$E2E_APP_WINPID")" running)"

# ---- Save writes the controls to the registry and adds the Run value ---------
exe_path=$(e2e_wine winepath -w "$PELMORA_EXE" | tr -d '\r')
open_settings "Save"
click 5
click 6
click 10
type_limit 990
e2e_driver_batch "send $(ctl 8) $TBM_SETPOS 1 120" "send $(updown 17) $UDM_SETPOS 0 45" \
    "send $(ctl 20) $CB_SETCURSEL 1" >/dev/null
click 21
e2e_check "Save hides" e2e_driver wait-hidden "$E2E_SETTINGS" 5000
sleep 1
values=$(e2e_reg_values)
saved=""
for name in VspOknoType VspOknoState PrOkno AutoRunState LimitState Limit LimitTypeTrafic \
    VspTime1 VspTime2 LimitCountMessage; do
    saved+="$name=$(printf '%s\n' "$values" | sed -n "s/^$name\tREG_SZ\t//p") "
done
e2e_check_eq "Save wrote the controls (a new limit restarts its warnings)" \
    "VspOknoType=3 VspOknoState=1 PrOkno=120 AutoRunState=1 LimitState=1 Limit=990 LimitTypeTrafic=1 VspTime1=45 VspTime2=7 LimitCountMessage=0 " \
    "$saved"
e2e_check_eq "the Run value holds the quoted program path" "\"$exe_path\"" \
    "$(reg_value Pelmora "$RUN_KEY")"
e2e_check_eq "the preview of mode 3 showed the popup" 1 \
    "$(e2e_field "$(e2e_driver wait-visible "$E2E_POPUP" 5000)" visible)"

# ---- an existing Run value is kept; unticking deletes it ----------------------
e2e_wine reg add "$RUN_KEY" /v Pelmora /t REG_SZ /d '"D:\other\pelmora.exe"' /f >/dev/null
open_settings "Save again"
click 21
e2e_driver wait-hidden "$E2E_SETTINGS" 5000 >/dev/null
sleep 1
e2e_check_eq "an existing Run value is left as it is" '"D:\other\pelmora.exe"' \
    "$(reg_value Pelmora "$RUN_KEY")"
open_settings "autorun off"
click 10
click 21
e2e_driver wait-hidden "$E2E_SETTINGS" 5000 >/dev/null
sleep 1
e2e_check_eq "unticked: AutoRunState" 0 "$(reg_value AutoRunState)"
e2e_check_eq "unticked: the Run value is gone" 0 \
    "$(e2e_reg_values "$RUN_KEY" | grep -c -P '^Pelmora\t')"

# ---- the history reset asks; No keeps the totals, Yes zeroes them -----------
# answer_reset BUTTON: opens the question with button 9, checks it, answers.
answer_reset() {
    local box="" rec i
    click 9
    for ((i = 0; i < 40; i++)); do
        rec=$(e2e_driver windows "$E2E_APP_WINPID" | grep -P '\tclass=#32770\t' | grep -P '\tvisible=1\t')
        box=$(e2e_field "$rec" hwnd)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || { e2e_fail "the reset asks nothing"; return; }
    e2e_check_eq "question caption" "" "$(e2e_field "$rec" title)"
    e2e_check_eq "question text" "Вы действительно хотите очистить историю трафика?" \
        "$(e2e_driver text "$box" 65535)"
    e2e_driver post "$(e2e_field "$(e2e_driver control "$box" "$1")" hwnd)" BM_CLICK >/dev/null
    e2e_driver wait-gone "$box" 5000 >/dev/null || e2e_fail "the question stayed open"
}
open_settings "history reset"
answer_reset $IDNO
sleep 1.5 # a tick or so
e2e_check_eq "No: the popup keeps its totals (in, out, all)" "4 3 7" \
    "$(for id in 42 44 46; do e2e_driver text "$E2E_POPUP" "$id"; done | xargs)"
answer_reset $IDYES
e2e_check "Yes: field 42 shows 0" e2e_driver wait-text "$E2E_POPUP" 42 0 3000
e2e_check_eq "Yes: the popup's totals are 0 (in, out, all, excess)" "0 0 0 0" \
    "$(for id in 42 44 46 48; do e2e_driver text "$E2E_POPUP" "$id"; done | xargs)"
click 22
e2e_driver wait-hidden "$E2E_SETTINGS" 5000 >/dev/null

# The zeroed totals reach the stores with the save at exit.
e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fail "the program did not end"
e2e_check_eq "exit code" 0 "${E2E_APP_EXIT:-}"
e2e_check_eq "totals stored after the reset" "0 0 0" \
    "$(reg_value AllTrafic_1) $(reg_value All_InTrafic) $(reg_value All_OutTrafic)"

e2e_done
