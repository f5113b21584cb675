#!/usr/bin/env bash
# A kill -9 inside the replace of history.csv, with the disk's flush slowed
# down (strace delays every fsync of the program), loses nothing from one
# store only: after a start and a clean exit the three copies of the totals
# agree, and history.csv's days of the period add up to them, byte for byte.
# What the killed save was saving is in all of them or in none.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
command -v strace >/dev/null 2>&1 || e2e_skip "strace is not installed"
tr_init

# Stores that agree: today's line holds what the totals count.
today=$(date +%Y-%m-%d)
e2e_store_totals 11 5 6 LimitState=0 PeriodDay=1
history=$(e2e_history_file)
mkdir -p "$(dirname "$history")"
printf 'date,in_bytes,out_bytes\r\n%s,5,6\r\n' "$today" >"$history"

e2e_log "== run 1: killed while history.csv.new is flushed"
# The program started under strace: each fsync waits 1.5 s before it runs.
eval "$(declare -f e2e_start | sed '1s/e2e_start/e2e_start_plain/')"
e2e_start() {
    strace -f -qq -o "$E2E_WORK/strace.log" -e trace=fsync,fdatasync \
        -e inject=fsync:delay_enter=1500000 wine "$PELMORA_EXE" >"$E2E_WORK/pelmora.log" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=("$E2E_APP_PID")
    E2E_APP_EXIT=""
}
tr_start
eval "$(declare -f e2e_start_plain | sed '1s/e2e_start_plain/e2e_start/')"
tr_wait_field 32 0 10000
tr_count_in 70000
tr_count_out 30000
netbed_link_down # the end of the connection saves: the run's first, history.csv whole
for ((i = 0; i < 400; i++)); do
    [ -e "$history.new" ] && break
    sleep 0.025
done
e2e_check "the save writes history.csv.new" test -e "$history.new"
program=$(pgrep -P "$E2E_APP_PID" | head -n 1)
kill -9 "${program:-$E2E_APP_PID}" 2>/dev/null
wait "$E2E_APP_PID" 2>/dev/null
e2e_driver wait-gone "$E2E_TRAYHOST" 10000 >/dev/null || e2e_fail "the killed program is still there"
e2e_check "its flush was slowed" grep -q 'fsync(' "$E2E_WORK/strace.log"
e2e_check "killed before history.csv was replaced" test -e "$history.new"
netbed_link_up

e2e_log "== run 2: a start and a clean exit"
tr_start
tr_wait_field 32 0 "$TR_LINK_SEEN_MS"
tr_close
totals=$(tr_data_totals 1)
tr_check_stores "the three copies agree" "$totals"
read -r all in out <<<"$totals"
day=$(tr -d '\r' <"$history" | awk -F, -v d="$today" '$1 == d { i += $2; o += $3 } END { print i + 0, o + 0 }')
e2e_check_eq "history.csv's days of the period add up to the totals" "$in $out" "$day"
e2e_check_eq "the total of both" $((in + out)) "$all"
e2e_check "what the killed save was saving: everywhere or nowhere ($in in)" \
    test "$in" -eq 5 -o "$in" -eq $((5 + TR_C_IN))
e2e_done
