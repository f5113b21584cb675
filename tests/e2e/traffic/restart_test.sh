#!/usr/bin/env bash
# What survives the end of pelmora.exe, and what counters that jump do to the
# count: both 32-bit counters wrap past 2^32 during a connection (the
# test-only iphlpapi.dll adds offsets that bring the wrap within a few
# kilobytes), the end of the connection saves, `kill -9` loses only what came
# after that save, a restart loads the saved totals, the interface removed
# and made again starts a new baseline, and a close request saves.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-200}
tr_init

# Stored totals, the total of both directions on its own.
s_in=$((7 * MB + 1000))
s_out=$((3 * MB + 500))
s_all=$((11 * MB + 77))
e2e_store_totals "$s_all" "$s_in" "$s_out"
expect() {
    echo "$((s_all + TR_C_IN + TR_C_OUT)) $((s_in + TR_C_IN)) $((s_out + TR_C_OUT))"
}

e2e_log "== run 1: counters 3000 and 1000 bytes below 2^32"
wrap=4294967296
tr_start NETBED_IN_OFFSET=$((wrap - 3000)) NETBED_OUT_OFFSET=$((wrap - 1000))
tr_wait_field 32 0 10000
tr_check_fields "first tick" 32=0 34=0 36=0 38=0 42=7 44=3 46=11

e2e_log "== both counters wrap during the connection"
tr_count_in 5000 # the counter goes from 2^32 - 3000 to 2000
tr_check_fields "in wrapped" 32="$(tr_kb 2000)"
tr_count_out 4000 # from 2^32 - 1000 to 3000
tr_check_fields "out wrapped" 34="$(tr_kb 3000)"
tr_count_in 3000
tr_check_fields "in after the wrap" 32="$(tr_kb 5000)"

e2e_log "== the connection ends: the saved totals hold every wrapped byte"
netbed_link_down
tr_wait_field 32 "$TR_NO_NETWORK" "$TR_LINK_SEEN_MS"
if tr_wait_save "$(expect)" 5; then
    tr_check_stores "save at the end of the connection" "$(expect)"
else
    e2e_fail "no save when the connection ended: data file 1 holds [$(tr_data_totals 1)], the registry [$(tr_reg_totals)], not [$(expect)]"
fi
saved=$(expect)

e2e_log "== kill -9 loses what came after the last save, and only that"
netbed_link_up
tr_wait_field 32 0 "$TR_LINK_SEEN_MS"
tr_count_in 6000
tr_count_out 2000
tr_kill9
tr_check_stores "after kill -9" "$saved"

e2e_log "== run 2: a restart loads the saved totals"
read -r s_all s_in s_out <<<"$saved"
TR_C_IN=0 TR_C_OUT=0
tr_start
tr_wait_field 32 0 10000
tr_check_fields "first tick after the restart" 32=0 34=0 36=0 38=0 \
    42="$(tr_mb "$s_in")" 44="$(tr_mb "$s_out")" 46="$(tr_mb "$s_all")"

e2e_log "== the interface removed and made again: a new baseline, no old bytes"
# Old counters well above what the new interface will carry.
netbed_mtu 65535
tr_in 1000000
TR_C_IN=$((TR_C_IN + 1000000))
sleep 1.5
tr_count_out 2000
# A LAN keeps the machine connected while the PPP interface is away, so the
# program sees only its counters fall back. Wine keeps the removed
# interface's row, reads 0 in it while the interface is away and then the
# counters of the new one, which has the same name; the new interface also
# gets a row of its own under its new index, after the old one.
tr_lan_up
tr_counters
kb_old=$(tr_kb "$TR_RX")
old_index=$(netbed_ifindex)
netbed_iface_recreate || e2e_fail "the interface could not be made again"
e2e_check "a new interface index" test "$(netbed_ifindex)" != "$old_index"
seen="" want=""
for _ in 1 2 3 4 5 6; do
    tr_fields
    seen+=" [${TR_F[32]}]" want+=" [$kb_old]"
    sleep 0.3
done
e2e_check_eq "field 32 while the interface was made again (connected throughout)" "$want" "$seen"
tr_count_in 5000
tr_count_out 3000
tr_counters
e2e_check_eq "the new interface's counters" "5000 3000" "$TR_RX $TR_TX"
read -r all in out < <(expect)
tr_check_fields "the new interface counted" 32="$(tr_kb 5000)" 34="$(tr_kb 3000)" \
    42="$(tr_mb "$in")" 44="$(tr_mb "$out")" 46="$(tr_mb "$all")"

e2e_log "== a close request saves"
tr_close
tr_check_stores "after WM_CLOSE" "$(expect)"

e2e_done
