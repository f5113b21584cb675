#!/usr/bin/env bash
# Which connections the real pelmora.exe counts: a PPP interface (ppp0) and
# an Ethernet one (eth1, as a USB modem in network card mode or a tethered
# phone shows itself) side by side, each moving known bytes, under four
# "Connections" values, one run each: none (the PPP row alone), eth1 (the
# older table, found by its description), "*ppp|eth1" (the newer table, the
# sum; eth1 made again; a sleep with both moving meanwhile) and "*mobile"
# (eth1 made a mobile broadband row by the test-only iphlpapi.dll), then one
# of another registry type (refused: the PPP rule, one balloon, the value
# kept), then a value of 16 long names written by the connections window and read back by
# the next start. Every run
# ends with WM_ENDSESSION, and the three stores then hold exactly the bytes
# the counted interfaces carried. Each count waits for the speed its bytes
# show, so the sizes in a row give different speed figures.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-220}
export WINEDEBUG=$TR_TRACE_DEBUG # the balloons, as the shell shows them
tr_init

netbed_device_add eth1 ether 198.51.100.1 198.51.100.2 9001 ||
    e2e_fatal "no Ethernet interface beside the PPP one"
e2e_store_totals 0 0 0
expect() {
    echo "$((TR_C_IN + TR_C_OUT)) $TR_C_IN $TR_C_OUT"
}

# eth_in N / eth_out N: N bytes through eth1, not counted by the program.
eth_in() { netbed_on eth1 netbed_in "$1" || e2e_fail "eth1 could not move $1 bytes in"; }
eth_out() { netbed_on eth1 netbed_out "$1" || e2e_fail "eth1 could not move $1 bytes out"; }
# eth_count_in N / eth_count_out N: N bytes through eth1 that the program
# counts: waits for the tick that shows their speed.
eth_count_in() {
    tr_watch_then 36 "$1" eth_in "$1"
    TR_C_IN=$((TR_C_IN + $1))
}
eth_count_out() {
    tr_watch_then 38 "$1" eth_out "$1"
    TR_C_OUT=$((TR_C_OUT + $1))
}
# Bytes that must not count get two ticks to show up if they did.
quiet_ticks() { sleep 2.5; }

# run_start WHAT [VAR=VALUE...]: starts the program and waits for its
# baseline tick.
run_start() {
    e2e_log "== $1"
    shift
    tr_start "$@"
    tr_wait_field 32 0 10000
}
# run_end WHAT: WM_ENDSESSION, the stores checked, the process ended.
run_end() {
    local out
    out=$(e2e_driver send "$E2E_TRAYHOST" WM_ENDSESSION 1 0) || e2e_fail "WM_ENDSESSION: $out"
    tr_check_stores "$1" "$(expect)"
    tr_kill9
}

run_start "no Connections value: the PPP row alone" NETBED_TABLE2=1
tr_count_in 5000
eth_in 7000
eth_out 4000
quiet_ticks
tr_count_out 3000
tr_counters
tr_check_fields "only ppp0 counts" 32="$(tr_kb "$TR_RX")" 34="$(tr_kb "$TR_TX")"
run_end "no value"
e2e_check_eq "no Connections value was made" "" \
    "$(e2e_reg_values | awk -F'\t' '$1 == "Connections"')"

e2e_store_settings "Connections=eth1"
run_start "Connections=eth1 on the older table: eth1 alone"
eth_count_in 6000
tr_in 9000
tr_out 2000
quiet_ticks
eth_count_out 2500
run_end "eth1"

e2e_store_settings "Connections=*ppp|eth1"
run_start "Connections=*ppp|eth1 on the newer table: the sum" NETBED_TABLE2=1
netbed_in 4000
eth_in 3000
TR_C_IN=$((TR_C_IN + 7000))
tr_wait_field 36 "$(tr_speed 7000)"
tr_counters
read -r eth_rx _ < <(netbed_on eth1 netbed_counters)
tr_check_fields "the sum on one tick" 32="$(tr_kb $((TR_RX + eth_rx)))"
tr_count_out 1500
eth_count_out 2600

e2e_log "== eth1 made again under its name: still counted"
quiet_ticks # the last bytes counted before the device goes
netbed_on eth1 netbed_iface_recreate || e2e_fatal "eth1 could not be made again"
e2e_log "eth1 now has ifindex $(netbed_on eth1 netbed_ifindex)"
quiet_ticks
eth_count_in 2200
eth_count_out 3800

e2e_log "== a sleep with both interfaces moving meanwhile: nothing of it counts"
sleep 0.3 # the tick that showed the last bytes is over
kill -STOP "$E2E_APP_PID" || e2e_fatal "the program could not be stopped"
netbed_in 70000
netbed_out 30000
eth_in 50000
eth_out 20000
out=$(e2e_driver post "$E2E_TRAYHOST" WM_POWERBROADCAST 7 0) || e2e_fail "PBT_APMRESUMESUSPEND: $out"
kill -CONT "$E2E_APP_PID"
quiet_ticks
tr_count_in 3300
eth_count_out 4700
run_end "*ppp|eth1"

e2e_store_settings "Connections=*mobile"
run_start "Connections=*mobile, eth1 a mobile broadband row: eth1 alone" NETBED_TABLE2=1 \
    NETBED_WWAN_NAME=eth1
eth_count_in 4100
tr_in 8000
quiet_ticks
eth_count_out 3900
run_end "*mobile"

# A value of another type than the text the program writes: the PPP rule
# counts, one balloon says so, and the value stays as it is.
REFUSED_TITLE="Настройка в реестре не подходит"
printf 'REGEDIT4\r\n\r\n[%s]\r\n"Connections"=dword:00000001\r\n' "$E2E_SETTINGS_KEY" \
    >"$E2E_WORK/connections-dword.reg"
e2e_reg_import "$E2E_WORK/connections-dword.reg"
run_start "Connections as a REG_DWORD: refused, the PPP rule" NETBED_TABLE2=1
tr_count_in 2100
eth_in 3000
quiet_ticks
tr_count_out 1200
for ((k = 0; k < 40; k++)); do
    [ "$(tr_balloon_count "$REFUSED_TITLE")" -ge 1 ] && break
    sleep 0.2
done
e2e_check_eq "one balloon says the value cannot be used" 1 "$(tr_balloon_count "$REFUSED_TITLE")"
names_connections() {
    local words
    words=$(tr_dbgstr "«Подключения»")
    words=${words#L\"}
    tr_balloons | grep -F -q "${words%\"}"
}
e2e_check "... and names the setting" names_connections
run_end "REG_DWORD"
e2e_check_eq "the REG_DWORD value left as it was" "REG_DWORD 0x1" \
    "$(e2e_reg_values | awk -F'\t' '$1 == "Connections" { print $2, $3 }')"

# The longest value the connections window writes: 15 chosen names of 250
# characters that no interface carries (modems unplugged for the day), and
# eth1 checked in the window, 16 names in all. The next start reads it whole
# and counts eth1.
gone=""
for ((i = 10; i < 25; i++)); do
    gone+="|Old modem $i $(printf 'x%.0s' {1..237})"
done
e2e_store_settings "Connections=*ppp$gone"
# Opening the window sends the router search (an SSDP M-SEARCH, 165 bytes on
# ppp0, the default route): real bytes on a counted link, but whether the
# last tick before the exit still sees them is chance. No route for the
# search's group keeps this run's count to the bytes the test moves.
netbed_exec ip route add blackhole 239.255.255.250/32 ||
    e2e_fatal "no blackhole route for the router search"
run_start "a long Connections value, eth1 checked in the window" NETBED_TABLE2=1
e2e_driver command "$E2E_TRAYHOST" 6 >/dev/null # the connections command
e2e_driver wait-visible "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null || e2e_fatal "the window did not open"
win=$(e2e_field "$(e2e_driver window "$E2E_CONNECTIONS_CLASS")" hwnd)
list=$(e2e_field "$(e2e_driver control "$win" 402)" hwnd)
lines=$(e2e_driver list-items "$win" 402)
e2e_check_eq "every gone name listed, checked" 15 \
    "$(printf '%s\n' "$lines" | grep -P '\tc0=Old modem ' | grep -c -P '\tchecked=1(\t|$)')"
line=$(e2e_field "$(e2e_record_with "$lines" c0 eth1)" item)
e2e_check "eth1 listed" test -n "$line"
for ((k = 0; k < line; k++)); do e2e_driver post "$list" WM_KEYDOWN 0x28 0 >/dev/null; done
e2e_driver post "$list" WM_KEYDOWN 0x20 0 >/dev/null # Space checks it
e2e_driver post "$list" WM_KEYDOWN 0x0D 0 >/dev/null # Enter: OK
e2e_check "Enter hides the window" e2e_driver wait-hidden "$win" 5000
want="*ppp|eth1$gone"
tr_wait_reg_value Connections "$want" 12
e2e_check_eq "the window wrote all 16 names (${#want} bytes)" "$want" \
    "$(tr_reg_value Connections)"
run_end "the long value written"

run_start "the long value read back at the next start" NETBED_TABLE2=1
eth_count_in 5200
tr_count_out 2700
eth_count_out 1300
run_end "the long value read back"
e2e_check_eq "the value as the window wrote it" "$want" \
    "$(tr_reg_value Connections)"
e2e_check_eq "no balloon but the REG_DWORD run's" 1 "$(tr_balloon_count "$REFUSED_TITLE")"

e2e_done
