#!/usr/bin/env bash
# Figures of pelmora.exe counting steady real traffic under Wine (a
# measurement, not a test; run it by hand, as root, after a win32 build):
#
#   tests/e2e/traffic/bench_traffic.sh [minutes]      (default 10)
#
# Traffic goes in and out of the PPP-type interface for the whole run. At the
# end the totals in the three stores are set against the helper's own byte
# counts, and the CPU time per minute and peak memory of pelmora.exe are set
# beside those of tray_minimal.exe (one tray icon and a one-second timer),
# which runs in the same prefix at the same time.
set -u
repo=$(cd "$(dirname "$0")/../../.." && pwd)
build=${PELMORA_BUILD:-$repo/build/win32}
export NETBED_BIN=${NETBED_BIN:-$build/tests/e2e/traffic}
export TR_PROGRAM=${TR_PROGRAM:-$build/pelmora.exe}
export PELMORA_DRIVER=${PELMORA_DRIVER:-$build/tests/e2e/pelmora_driver.exe}
minutes=${1:-10}
export E2E_TIMEOUT=$((minutes * 60 + 300))
. "$(dirname "$0")/traffic_lib.sh"
tr_enter_namespace "$@"
tr_init
minimal=$NETBED_BIN/tray_minimal.exe
[ -f "$minimal" ] || e2e_fatal "$minimal is missing (cmake --build --preset win32)"

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }

tr_start
e2e_wine_bg "$E2E_WORK/tray_minimal.log" "$minimal"
mini=$E2E_LAST_PID
e2e_driver wait-window TrayMinimalWindow 20000 >/dev/null || e2e_fatal "tray_minimal.exe did not start"
tr_wait_field 32 0 10000
netbed_mtu 65535

tr_traffic_start

sleep 5 # both programs past their start
p0=$(cpu_ticks "$E2E_APP_PID") m0=$(cpu_ticks "$mini")
ps=$p0 ms=$m0
printf '%-8s %14s %14s\n' minute "pelmora ms" "tray_minimal ms"
for ((i = 1; i <= minutes; i++)); do
    sleep 60
    p1=$(cpu_ticks "$E2E_APP_PID") m1=$(cpu_ticks "$mini")
    printf '%-8s %14s %14s\n' "$i" $(((p1 - p0) * 1000 / hz)) $(((m1 - m0) * 1000 / hz))
    p0=$p1 m0=$m1
done
total_p=$(cpu_ticks "$E2E_APP_PID") total_m=$(cpu_ticks "$mini")
peak_p=$(peak_kb "$E2E_APP_PID") peak_m=$(peak_kb "$mini")

tr_traffic_stop
sleep 3 # the last bytes counted
helper=$(netbed_stats)
helper_in=$(sed -n 's/.* in=\([0-9]*\).*/\1/p' <<<"$helper")
helper_out=$(sed -n 's/.* out=\([0-9]*\).*/\1/p' <<<"$helper")
tr_counters
tr_close
e2e_driver post TrayMinimalWindow WM_CLOSE >/dev/null
wait "$mini" 2>/dev/null

echo
echo "helper:  in $helper_in, out $helper_out bytes (kernel: rx $TR_RX, tx $TR_TX)"
for store in "data file 1:$(tr_data_totals 1)" "data file 2:$(tr_data_totals 2)" "registry:$(tr_reg_totals)"; do
    read -r all in out <<<"${store#*:}"
    printf '%-12s TotalIn %s (%+d), TotalOut %s (%+d), TotalAll %s (%+d against in + out)\n' \
        "${store%%:*}" "$in" $((in - helper_in)) "$out" $((out - helper_out)) "$all" \
        $((all - helper_in - helper_out))
done
echo "CPU time per minute over $minutes min of traffic:" \
     "pelmora.exe $(((total_p - ps) * 1000 / hz / minutes)) ms, tray_minimal.exe $(((total_m - ms) * 1000 / hz / minutes)) ms"
echo "CPU time from the process start: pelmora.exe $((total_p * 1000 / hz)) ms, tray_minimal.exe $((total_m * 1000 / hz)) ms"
echo "peak memory (VmHWM): pelmora.exe $peak_p kB, tray_minimal.exe $peak_m kB"
e2e_done
