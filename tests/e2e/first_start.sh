#!/usr/bin/env bash
# First start on a clean machine: the program creates both data files and the
# sixteen settings values with their defaults (the fourteen, the period
# start day and the date of the last reset by hand), loads them, and shows
# the loaded totals; a close request then ends it with everything still at the
# defaults.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

e2e_check_eq "ANSI code page of the prefix" 1251 "$(e2e_field "$(e2e_driver acp)" acp)"
for n in 1 2; do
    [ -e "$(e2e_data_file $n)" ] && e2e_fatal "data file $n exists before the first start"
done
e2e_reg_values >/dev/null && e2e_fatal "the settings key exists before the first start"

e2e_start_and_wait

# Both data files: exactly the three zero lines, CR LF ended.
printf 'AllTrafic = 0\r\nAll_InTrafic = 0\r\nAll_OutTrafic = 0\r\n' >"$E2E_WORK/expected.kdl"
check_data_files() {
    local n file
    for n in 1 2; do
        file=$(e2e_data_file $n)
        if [ ! -f "$file" ]; then
            e2e_fail "$1: data file $n is missing"
            continue
        fi
        e2e_check_eq "$1: size of data file $n" 52 "$(stat -c %s "$file")"
        e2e_check "$1: bytes of data file $n" cmp -s "$E2E_WORK/expected.kdl" "$file"
    done
}

# The settings key: the sixteen values, REG_SZ, at their defaults, and
# nothing else (no test value left behind).
expected_values='AllTrafic_1	REG_SZ	0
All_InTrafic	REG_SZ	0
All_OutTrafic	REG_SZ	0
VspOknoState	REG_SZ	1
VspOknoCheck	REG_SZ	0
VspOknoType	REG_SZ	2
PrOkno	REG_SZ	230
AutoRunState	REG_SZ	0
LimitState	REG_SZ	1
Limit	REG_SZ	450
LimitTypeTrafic	REG_SZ	0
VspTime1	REG_SZ	1
VspTime2	REG_SZ	2
LimitCountMessage	REG_SZ	0
PeriodDay	REG_SZ	0
ResetDate	REG_SZ	0'
# check_settings_key WHAT EXPECTED
check_settings_key() {
    local actual
    actual=$(e2e_reg_values | sort)
    if [ "$actual" = "$(printf '%s\n' "$2" | sort)" ]; then
        e2e_log "ok: $1: the settings key holds the sixteen values expected"
    else
        e2e_fail "$1: the settings key differs from what is expected (<):"
        diff <(printf '%s\n' "$2" | sort) <(printf '%s\n' "$actual") >&2
    fi
}

check_data_files "after start"
check_settings_key "after start" "$expected_values"

# Autorun is off: no Run value for the program.
run_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run'
e2e_check_eq "Run value after start" "" "$(e2e_reg_values "$run_key" | grep -i '^Pelmora	')"

# The loaded record on screen: zero totals, no excess, the default opacity,
# the popup hidden (display mode 2).
for id in 42 44 46 48; do
    e2e_check_eq "popup field $id" 0 "$(e2e_driver text "$E2E_POPUP" $id)"
done
rec=$(e2e_driver alpha "$E2E_POPUP")
e2e_check_eq "popup opacity" "230" "$(e2e_field "$rec" alpha)"
e2e_check_eq "popup visible" 0 "$(e2e_field "$(e2e_driver window "$E2E_POPUP")" visible)"

e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
e2e_wait_exit 15 || e2e_fatal "the program did not end after a close request"
e2e_check_eq "exit code" 0 "$E2E_APP_EXIT"

check_data_files "after exit"
# The history's folder made, and history.csv saved with the totals: no day
# counted yet.
e2e_check_eq "history.csv after exit" "date,in_bytes,out_bytes" "$(tr -d '\r' <"$(e2e_history_file)")"
e2e_check_eq "history.csv line end" "0d0a" "$(tail -c 2 "$(e2e_history_file)" | od -An -tx1 | tr -d ' \n')"
# The save at exit writes the record back; the popup flag records that the
# popup is hidden, as start-up leaves it in display mode 2.
check_settings_key "after exit" "$(printf '%s\n' "$expected_values" |
    sed 's/^VspOknoCheck\tREG_SZ\t0$/VspOknoCheck\tREG_SZ\t1/')"

e2e_done
