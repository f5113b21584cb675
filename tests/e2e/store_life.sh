#!/usr/bin/env bash
# The totals and settings survive what happens to a machine between two runs:
# a temporary folder emptied by a cleaner, a TEMP too long for the program's
# buffer, a settings key that may be read but not written. Each run starts
# from totals of 3,000,000,000 / 2,000,000,000 / 1,000,000,000 bytes (all, in,
# out) in the copies that are left, and must show them and keep them.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

all=3000000000 in=2000000000 out=1000000000
# The popup's megabyte fields: in, out, all.
shown_in=$((in / 1048576)) shown_out=$((out / 1048576)) shown_all=$((all / 1048576))
printf 'AllTrafic = %s\r\nAll_InTrafic = %s\r\nAll_OutTrafic = %s\r\n' $all $in $out \
    >"$E2E_WORK/saved.kdl"

setting() { e2e_reg_values | sed -n "s/^$1\tREG_SZ\t//p"; }

# run_and_close WHAT: one run; checks the totals on screen and the exit.
run_and_close() {
    e2e_start_and_wait
    local out
    out=$(e2e_driver_batch "text $E2E_POPUP 42" "text $E2E_POPUP 44" "text $E2E_POPUP 46" \
        "alpha $E2E_POPUP")
    e2e_check_eq "$1: totals on screen (in, out, all)" "$shown_in $shown_out $shown_all" \
        "$(printf '%s\n' "$out" | head -n 3 | xargs)"
    E2E_SHOWN_ALPHA=$(printf '%s\n' "$out" | sed -n 's/^alpha=\([0-9]*\).*/\1/p')
    e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null
    e2e_wait_exit 15 || e2e_fatal "$1: the program did not end after a close request"
    e2e_check_eq "$1: exit code" 0 "$E2E_APP_EXIT"
}

# ---- The temporary folder emptied while the program was not running ----------
e2e_store_totals $all $in $out PrOkno=200 VspOknoCheck=0
rm -f "$(e2e_data_file 1)" "$(e2e_data_file 2)"
run_and_close "emptied temp folder"
for n in 1 2; do
    e2e_check "emptied temp folder: data file $n holds the totals after the save" \
        cmp -s "$E2E_WORK/saved.kdl" "$(e2e_data_file $n)"
done
e2e_check_eq "emptied temp folder: registry totals after the save" "$all $in $out" \
    "$(setting AllTrafic_1) $(setting All_InTrafic) $(setting All_OutTrafic)"

# ---- TEMP and TMP too long for the program's buffer ----------------------------
# Wine takes them from the registry for each new process. The data files are
# left alone: nothing may appear in the current directory, and the registry
# carries the totals (the files in the real folder hold others, unread).
env_key='HKEY_CURRENT_USER\Environment'
saved_env=$(e2e_reg_values "$env_key" | grep -P '^(TEMP|TMP)\t') || e2e_fatal "no TEMP in $env_key"
long_temp="C:\\$(printf 'x%.0s' $(seq 1 300))"
e2e_store_settings VspOknoCheck=0
e2e_write_data_file 1 5 5 5
e2e_write_data_file 2 5 5 5
cp "$(e2e_data_file 1)" "$E2E_WORK/fives.kdl"
for name in TEMP TMP; do
    e2e_wine reg add "$env_key" /v $name /d "$long_temp" /f >/dev/null 2>&1 ||
        e2e_fatal "cannot set $name"
done
mkdir -p "$E2E_WORK/cwd"
cd "$E2E_WORK/cwd" || e2e_fatal "no directory $E2E_WORK/cwd"
run_and_close "TEMP too long"
cd - >/dev/null || e2e_fatal "cannot go back"
e2e_check_eq "TEMP too long: files made in the current directory" "" "$(ls -A "$E2E_WORK/cwd")"
e2e_check_eq "TEMP too long: saved to the registry (the popup flag written)" "1 $all" \
    "$(setting VspOknoCheck) $(setting AllTrafic_1)"
for n in 1 2; do
    e2e_check "TEMP too long: data file $n untouched" cmp -s "$E2E_WORK/fives.kdl" "$(e2e_data_file $n)"
done
while IFS=$'\t' read -r name type data; do
    e2e_wine reg add "$env_key" /v "$name" /t "$type" /d "$data" /f >/dev/null 2>&1 ||
        e2e_fatal "cannot restore $name"
done <<<"$saved_env"

# ---- A settings key that may be read but not written ---------------------------
# As for a standard user where the machine key is not virtualised: its ACL
# lets everyone read it, nobody write it. One data file is lost as well.
e2e_store_totals $all $in $out PrOkno=120 Limit=9000 VspOknoType=0 VspTime1=7
e2e_driver reg-read-only HKLM 'SOFTWARE\Dravenko_tz' >/dev/null ||
    e2e_fatal "cannot make the settings key read-only"
rm -f "$(e2e_data_file 2)"
before=$(e2e_reg_values | sort)
run_and_close "read-only settings key"
e2e_check_eq "read-only settings key: the stored opacity is the popup's" 120 "$E2E_SHOWN_ALPHA"
e2e_check_eq "read-only settings key: the key unchanged" "$before" "$(e2e_reg_values | sort)"
e2e_check "read-only settings key: data file 1 holds the totals after the save" \
    cmp -s "$E2E_WORK/saved.kdl" "$(e2e_data_file 1)"

e2e_done
