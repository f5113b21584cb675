#!/usr/bin/env bash
# What pelmora.exe costs against the least a tray traffic counter can do (a
# measurement, not a test: it asserts nothing). Run it by hand, as root,
# after a win32 build:
#
#   bench/side_by_side.sh [rounds] [seconds]        (defaults 3 and 60)
#
# On the PPP test bed of tests/e2e/traffic, with steady traffic in and out,
# the real pelmora.exe and bench/tick_minimal.exe (the same calls every
# tick, each sent every tick) run at the same time, each in a Wine prefix of
# its own, so that each has its own wineserver and its own shell (explorer)
# whose work can be told apart. Each round starts both, lets them settle,
# then counts for the given seconds:
#   - CPU time of each program, of its wineserver and of its explorer: the
#     sum over the process's threads of /proc/PID/task/*/schedstat;
#   - peak memory of each program (VmHWM) at the end of the round;
#   - the size of each exe.
# It prints every round and the ratios pelmora / minimal, then the medians
# of the rounds.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMORA_BUILD:-$repo/build/win32}
export NETBED_BIN=${NETBED_BIN:-$build/tests/e2e/traffic}
export TR_PROGRAM=${TR_PROGRAM:-$build/pelmora.exe}
export PELMORA_DRIVER=${PELMORA_DRIVER:-$build/tests/e2e/pelmora_driver.exe}
minimal_exe=${TICK_MINIMAL:-$build/bench/tick_minimal.exe}
rounds=${1:-3}
seconds=${2:-60}
settle=15
export E2E_TIMEOUT=$((rounds * (seconds + settle + 60) + 300))
. "$repo/tests/e2e/traffic/traffic_lib.sh"
tr_enter_namespace "$@"
[ -f "$minimal_exe" ] || e2e_fatal "$minimal_exe is missing (cmake --build --preset win32)"
tr_init

# The minimal program's prefix, with the test-only iphlpapi.dll chosen for it
# as tr_init chose it for pelmora.exe, and a keeper for its desktop.
mini_prefix=$(pelmora_new_prefix) || e2e_fatal "no second Wine prefix"
mini_dir=$NETBED_DIR/minimal
mkdir -p "$mini_dir"
cp "$NETBED_BIN/iphlpapi.dll" "$NETBED_BIN/iphlpapi_wine.dll" "$minimal_exe" "$mini_dir/"
mini() { WINEPREFIX=$mini_prefix "$@"; }
mini wine reg add 'HKCU\Software\Wine\AppDefaults\tick_minimal.exe\DllOverrides' \
    /v iphlpapi /t REG_SZ /d native,builtin /f >/dev/null 2>>"$E2E_WORK/wine.err" ||
    e2e_fatal "cannot register the test-only iphlpapi.dll for tick_minimal.exe"
WINEPREFIX=$mini_prefix wine "$PELMORA_DRIVER" sleep 3600000 >"$E2E_WORK/minimal-keeper.log" 2>&1 &
E2E_PIDS+=("$!")
bench_cleanup() {
    touch "$E2E_WORK/traffic.stop"
    mini wineserver -k 2>/dev/null
    mini timeout 20 wineserver -w 2>/dev/null
    rm -rf "$mini_prefix"
}
trap 'bench_cleanup; e2e_cleanup' EXIT

# CPU nanoseconds of a process: all its threads that still run (a whole
# number beyond 32 bits, which awk's %d would cut).
cpu_ns() {
    [ -n "$1" ] || { echo 0; return; }
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }
# The libraries a process has mapped, by file name.
libraries() { awk '$6 ~ /\.(dll|drv|so)$/ { n = split($6, p, "/"); print tolower(p[n]) }' "/proc/$1/maps" | sort -u; }
# The wineserver of a prefix: its working directory is named after the
# prefix's device and inode.
wineserver_of() {
    local id p
    id=$(printf 'server-%x-%x' "$(stat -c %d "$1")" "$(stat -c %i "$1")")
    for p in $(ps -eo pid=,comm= | awk '$2 ~ /^wineserver/ { print $1 }'); do
        case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in */"$id") echo "$p"; return ;; esac
    done
}
# A Wine process of a prefix by its name (the shell: explorer.exe).
wine_process_of() {
    local p
    for p in $(ps -eo pid=,comm= | awk -v name="$2" '$2 == name { print $1 }'); do
        tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$1" && {
            echo "$p"
            return
        }
    done
}
# Figures with a decimal point whatever the locale Wine needs.
median() { LC_ALL=C sort -g | LC_ALL=C awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

netbed_mtu 65535
size_p=$(stat -c %s "$TR_PROGRAM")
size_m=$(stat -c %s "$minimal_exe")
declare -a r_cpu r_srv r_shell r_both r_mem
for ((round = 1; round <= rounds; round++)); do
    WINEPREFIX=$mini_prefix wine "$mini_dir/tick_minimal.exe" >"$E2E_WORK/minimal.$round.log" 2>&1 &
    mini_pid=$!
    E2E_PIDS+=("$mini_pid")
    tr_start
    tr_traffic_start
    sleep "$settle"

    srv_p=$(wineserver_of "$E2E_PREFIX") srv_m=$(wineserver_of "$mini_prefix")
    shell_p=$(wine_process_of "$E2E_PREFIX" explorer.exe)
    shell_m=$(wine_process_of "$mini_prefix" explorer.exe)
    [ -n "$srv_p" ] && [ -n "$srv_m" ] && [ -n "$shell_p" ] && [ -n "$shell_m" ] ||
        e2e_fatal "wineservers ($srv_p, $srv_m) or shells ($shell_p, $shell_m) not found"
    pids=("$E2E_APP_PID" "$mini_pid" "$srv_p" "$srv_m" "$shell_p" "$shell_m")
    before=()
    for p in "${pids[@]}"; do before+=("$(cpu_ns "$p")"); done
    sleep "$seconds"
    ms=()
    for i in "${!pids[@]}"; do
        ms+=($((($(cpu_ns "${pids[$i]}") - before[i]) / 1000000)))
    done
    # A process that ended or was replaced meanwhile makes the round worthless.
    valid=1
    [ "$(wineserver_of "$E2E_PREFIX") $(wineserver_of "$mini_prefix")" = "$srv_p $srv_m" ] || valid=""
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || valid=""; done
    mem_p=$(peak_kb "$E2E_APP_PID") mem_m=$(peak_kb "$mini_pid")
    extra=$(comm -23 <(libraries "$E2E_APP_PID") <(libraries "$mini_pid") | tr '\n' ' ')
    threads_p=$(ls /proc/"$E2E_APP_PID"/task | wc -l) threads_m=$(ls /proc/"$mini_pid"/task | wc -l)

    tr_traffic_stop
    tr_close
    kill "$mini_pid" 2>/dev/null
    wait "$mini_pid" 2>/dev/null

    printf 'round %d, %d s connected with traffic (ms of CPU; peak memory in kB):\n' "$round" "$seconds"
    printf '  processes: pelmora %s, minimal %s, wineservers %s %s, explorers %s %s\n' "${pids[@]}"
    printf '  %-22s %10s %10s %8s\n' "" pelmora minimal ratio
    printf '  %-22s %10d %10d %8s\n' "program" "${ms[0]}" "${ms[1]}" "$(ratio "${ms[0]}" "${ms[1]}")"
    printf '  %-22s %10d %10d %8s\n' "its wineserver" "${ms[2]}" "${ms[3]}" "$(ratio "${ms[2]}" "${ms[3]}")"
    printf '  %-22s %10d %10d %8s\n' "its explorer" "${ms[4]}" "${ms[5]}" "$(ratio "${ms[4]}" "${ms[5]}")"
    both_p=$((ms[2] + ms[4])) both_m=$((ms[3] + ms[5]))
    printf '  %-22s %10d %10d %8s\n' "wineserver + explorer" "$both_p" "$both_m" "$(ratio "$both_p" "$both_m")"
    printf '  %-22s %10d %10d %8s\n' "peak memory (VmHWM)" "$mem_p" "$mem_m" "$(ratio "$mem_p" "$mem_m")"
    printf '  threads now: pelmora %d, minimal %d; libraries only pelmora.exe has: %s\n' \
        "$threads_p" "$threads_m" "${extra:-none}"
    if [ -z "$valid" ]; then
        echo "  a measured process ended or was replaced during the round: left out of the medians"
        continue
    fi
    r_cpu+=("$(ratio "${ms[0]}" "${ms[1]}")")
    r_srv+=("$(ratio "${ms[2]}" "${ms[3]}")")
    r_shell+=("$(ratio "${ms[4]}" "${ms[5]}")")
    r_both+=("$(ratio "$both_p" "$both_m")")
    r_mem+=("$(ratio "$mem_p" "$mem_m")")
    sleep 2
done

echo
echo "medians of ${#r_cpu[@]} of $rounds rounds, pelmora.exe / tick_minimal.exe:"
printf '  CPU %s, wineserver %s, explorer %s, wineserver + explorer %s, peak memory %s\n' \
    "$(printf '%s\n' "${r_cpu[@]}" | median)" "$(printf '%s\n' "${r_srv[@]}" | median)" \
    "$(printf '%s\n' "${r_shell[@]}" | median)" "$(printf '%s\n' "${r_both[@]}" | median)" \
    "$(printf '%s\n' "${r_mem[@]}" | median)"
echo "  exe size: pelmora.exe $size_p bytes ($((size_p / 1024)) KB), tick_minimal.exe $size_m bytes"
echo "goals: CPU <= 1.0, wineserver + explorer <= 1.0, peak memory <= 1.25, pelmora.exe <= 102400 bytes"
e2e_done
