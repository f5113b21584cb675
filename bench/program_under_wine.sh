#!/usr/bin/env bash
# Figures of the real program under Wine (a measurement, not a test):
#   - the time from starting pelmora.exe to its call that adds the tray icon,
#     over several starts (median), with Wine already running as on a desktop;
#   - the CPU time the program uses over one minute of idle running.
# Wine's trace timestamps and CLOCK_MONOTONIC are the same clock, so the
# start is taken on this side and the Shell_NotifyIcon(NIM_ADD) call from
# Wine's systray trace of the program.
#
#   bench/program_under_wine.sh [starts] [idle seconds]   (defaults 7 and 60)
# Needs a built build/win32 (cmake --build --preset win32).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
starts=${1:-7}
idle=${2:-60}
build=$PWD/build/win32
[ -x "$build/pelmora.exe" ] || { echo "bench: build the win32 preset first" >&2; exit 1; }

. cmake/wine-prefix.sh
pelmora_wine_env
prefix=$(pelmora_new_prefix)
export WINEPREFIX="$prefix"
pelmora_start_xvfb
trace=$(mktemp)
finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    pelmora_stop_xvfb
    rm -rf "$prefix" "$trace"
}
trap finish EXIT

# The desktop and its taskbar up before the first start.
wineboot -i >/dev/null 2>&1 || true
wine "$build/close_pelmora.exe" >/dev/null 2>&1 || true

monotonic() { python3 -c 'import time; print("%.6f" % time.clock_gettime(time.CLOCK_MONOTONIC))'; }

# Ends the program with a close request and waits for it.
stop() {
    wine "$build/close_pelmora.exe" >/dev/null 2>&1 || true
    wait "$1" 2>/dev/null || true
}

times=()
for i in $(seq 1 "$starts"); do
    : >"$trace"
    t0=$(monotonic)
    WINEDEBUG=+timestamp,+systray wine "$build/pelmora.exe" 2>>"$trace" &
    pid=$!
    shown=""
    for _ in $(seq 1 100); do
        shown=$(grep -m1 'Shell_NotifyIconW dwMessage = 0' "$trace" | cut -d: -f1 || true)
        [ -n "$shown" ] && break
        sleep 0.1
    done
    stop "$pid"
    [ -n "$shown" ] || { echo "bench: start $i: no tray icon seen" >&2; continue; }
    ms=$(python3 -c "print(round(($shown - $t0) * 1000))")
    echo "start $i: tray icon after $ms ms"
    times+=("$ms")
    sleep 1
done
if [ ${#times[@]} -gt 0 ]; then
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}')
    echo "median time to the tray icon: $median ms over ${#times[@]} starts"
fi

# CPU time (user + system) of the program's process over the idle minute,
# counted from a few seconds after the start.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The wineserver of this prefix: its working directory is named after the
# prefix's device and inode.
our_wineserver() {
    local id p
    id=$(printf 'server-%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
    for p in $(ps -eo pid=,comm= | awk '$2 ~ /^wineserver/ {print $1}'); do
        case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in */"$id") echo "$p"; return ;; esac
    done
}
wine "$build/pelmora.exe" &
pid=$!
sleep 5
server=$(our_wineserver)
before=$(cpu_ticks "$pid")
server_before=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
sleep "$idle"
after=$(cpu_ticks "$pid")
server_after=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
stop "$pid"
hz=$(getconf CLK_TCK)
echo "CPU time over $idle s idle: $(( (after - before) * 1000 / hz )) ms in pelmora.exe," \
     "$(( (server_after - server_before) * 1000 / hz )) ms in wineserver"
