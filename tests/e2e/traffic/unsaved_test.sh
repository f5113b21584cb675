#!/usr/bin/env bash
# Days that cannot be written when they are counted are not lost: with
# history.csv.new made a folder, a run's saves cannot replace history.csv;
# the user is told once why, and at the end the run's days wait beside it in
# history.unsaved.csv. The folder removed, the next run takes them into
# history.csv at its start: it holds the first run's bytes, each once.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
export WINEDEBUG=$TR_TRACE_DEBUG # the balloon readers
tr_init

e2e_store_totals 0 0 0 LimitState=0
history=$(e2e_history_file)
folder=$(dirname "$history")
mkdir -p "$folder"
printf 'date,in_bytes,out_bytes\r\n2026-01-02,5,6\r\n' >"$history"
before=$(cat "$history")
mkdir "$history.new" # what a save writes first can never be made
today=$(date +%Y-%m-%d)
TITLE="Статистика не сохранена"
WHY="В папку статистики не удаётся записать." # the text's start: Wine's trace cuts long ones

e2e_log "== run 1: traffic while history.csv cannot be replaced"
tr_start
tr_wait_field 32 0 10000
tr_count_in 7000
tr_count_out 3000
netbed_link_down # the end of the connection saves
tr_wait_field 32 "$TR_NO_NETWORK" "$TR_LINK_SEEN_MS"
for ((i = 0; i < 40; i++)); do
    [ "$(tr_balloon_count "$TITLE")" -ge 1 ] && break
    sleep 0.2
done
why=$(tr_dbgstr "$WHY")
seen=$(tr_balloons | TR_T=$(tr_dbgstr "$TITLE") awk -F'\t' '$1 == ENVIRON["TR_T"] { print $2 }' | head -n 1)
e2e_check "balloon \"$TITLE\" says why: \"$WHY\"" test "${seen#"${why%\"}"}" != "$seen"
netbed_link_up
tr_wait_field 32 0 "$TR_LINK_SEEN_MS"
tr_count_in 2000
tr_close
e2e_check_eq "history.csv as it was" "$before" "$(cat "$history")"
e2e_check_eq "told once" 1 "$(tr_balloon_count "$TITLE")"
e2e_check_eq "the run's days beside it" "date,in_bytes,out_bytes $today,$TR_C_IN,$TR_C_OUT" \
    "$(tr -d '\r' <"$folder/history.unsaved.csv" 2>/dev/null | xargs)"

e2e_log "== run 2: the folder gone, they go into history.csv at the start"
rmdir "$history.new"
tr_start
tr_wait_field 32 0 10000
e2e_check_eq "history.csv holds the first run's bytes" \
    "date,in_bytes,out_bytes 2026-01-02,5,6 $today,$TR_C_IN,$TR_C_OUT" \
    "$(tr -d '\r' <"$history" | xargs)"
e2e_check_eq "the side file is gone" "" "$(cd "$folder" && ls history.unsaved.csv 2>/dev/null)"
tr_close
e2e_check_eq "after the exit save: each byte once" \
    "date,in_bytes,out_bytes 2026-01-02,5,6 $today,$TR_C_IN,$TR_C_OUT" \
    "$(tr -d '\r' <"$history" | xargs)"
e2e_done
