#!/usr/bin/env bash
# What pelmora.exe costs against the least a tray traffic counter can do (a
# measurement, not a test: it asserts nothing). Run it by hand, as root,
# after a win32 build:
#
#   bench/side_by_side.sh [rounds] [seconds] [case...]   (defaults 3, 60, all)
#
# On the PPP test bed of tests/e2e/traffic, with steady traffic in and out,
# the real pelmora.exe and bench/tick_minimal.exe (the same calls every
# tick, each sent every tick) run at the same time, each in a Wine prefix of
# its own with its own wineserver, shell (explorer.exe) and services
# (services.exe, winedevice.exe, where Wine answers the network calls, and
# the rest). A process belongs to a prefix when its environment names it.
# CPU time is the sum over a process's threads of /proc/PID/task/*/schedstat.
# The cases:
#   idle     (always, before the others) each prefix's processes with only
#            a desktop keeper running, for `seconds`: shown apart and taken
#            off the others' figures as "less idle";
#   side     `rounds` rounds: both programs started, settled, then counted
#            for `seconds`: CPU of every process of each prefix, peak memory
#            (VmHWM) of each program with its popup shown; ratios
#            pelmora / minimal and their medians; pelmora.exe reads the newer
#            interface table, as on Windows Vista and later;
#   startup  BENCH_STARTS (default 7) starts of each program, one at a time,
#            after one that is not counted: the time from `wine PROGRAM` to
#            its tray icon, seen by the e2e driver polling in the program's
#            prefix (started before, and the same for both programs), and
#            the windows the program had made by then; medians and ratio;
#   rows     the tick's cost with 2, 50 and 500 rows in the interface table
#            (pairs of veth interfaces beside the PPP one and the loopback,
#            which Wine lists like any other), pelmora.exe on the newer table
#            and then on the older one (the newer one failing, as the
#            test-only iphlpapi makes it without NETBED_TABLE2=1): CPU per
#            second of each prefix, less idle, over BENCH_ROW_SECONDS
#            (default 20) with both programs running, the ratio, pelmora's
#            figure against its own at 2 rows, and its program alone;
#   router   pelmora.exe alone, in its prefix: counting the PPP row with
#            steady traffic, then counting a router (tests/e2e/traffic/
#            router_bed.sh: snmpd, then miniupnpd, in a namespace of their
#            own) with the same steady traffic on the router's WAN link, for
#            `seconds` each: CPU of every process of the prefix less its
#            idle, and the ratio router / row; then BENCH_ROUTER_MEMORY_S
#            (default 600) more seconds counting the UPnP router, the
#            program's resident memory (VmRSS) read every minute;
#   history  bench/history_bench.exe in pelmora's prefix with 0 days, 10 and
#            30 years of history: the time of a whole save (SaveCountsAndHistory)
#            and of its history.csv alone, and the bytes the process wrote
#            per save (/proc/PID/io: wchar, every byte handed to a write
#            call, the wineserver's requests included; write_bytes, what went
#            to the disk's cache), over BENCH_SAVES (default 31) saves.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMORA_BUILD:-$repo/build/win32}
export NETBED_BIN=${NETBED_BIN:-$build/tests/e2e/traffic}
export TR_PROGRAM=${TR_PROGRAM:-$build/pelmora.exe}
export PELMORA_DRIVER=${PELMORA_DRIVER:-$build/tests/e2e/pelmora_driver.exe}
minimal_exe=${TICK_MINIMAL:-$build/bench/tick_minimal.exe}
history_exe=${HISTORY_BENCH:-$build/bench/history_bench.exe}
rounds=${1:-3}
seconds=${2:-60}
cases=${*:3}
cases=" ${cases:-side startup rows router history} "
starts=${BENCH_STARTS:-7}
row_seconds=${BENCH_ROW_SECONDS:-20}
saves=${BENCH_SAVES:-31}
settle=15
export E2E_TIMEOUT=$(((rounds + 4) * (seconds + settle + 60) + 6 * (row_seconds + settle + 90) + 20 * starts + ${BENCH_ROUTER_MEMORY_S:-600} + 600))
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
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }
# The libraries a process has mapped, by file name.
libraries() { awk '$6 ~ /\.(dll|drv|so)$/ { n = split($6, p, "/"); print tolower(p[n]) }' "/proc/$1/maps" | sort -u; }
# Every Wine process of a prefix (its wineserver too), "PID NAME CPU_NS" a line.
prefix_cpu() {
    local p
    for p in $(find /proc/[0-9]*/exe -maxdepth 0 -lname '*wine*' 2>/dev/null | cut -d/ -f3); do
        tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$1" || continue
        echo "$p $(cat "/proc/$p/comm" 2>/dev/null) $(cpu_ns "$p")"
    done
}
# snapshot FILE: both prefixes' processes, "pelmora|minimal PID NAME CPU_NS".
snapshot() {
    { prefix_cpu "$E2E_PREFIX" | sed 's/^/pelmora /' && prefix_cpu "$mini_prefix" | sed 's/^/minimal /'; } >"$1"
}
# cpu_between BEFORE AFTER PROGRAM_PIDS: "SIDE NAME MS" for each kind of
# process (the programs as "program", every wineserver as "wineserver"); a
# process that came meanwhile counts whole, one that ended as "ended NAME".
cpu_between() {
    LC_ALL=C awk -v programs=" $3 " '
        NR == FNR { before[$2] = $4; name[$2] = $3; next }
        {
            kind = index(programs, " " $2 " ") ? "program" : $3 ~ /^wineserver/ ? "wineserver" : $3
            ms[$1 " " kind] += ($4 - ($2 in before ? before[$2] : 0)) / 1e6
            seen[$2] = 1
        }
        END {
            for (k in ms) printf "%s %.0f\n", k, ms[k]
            for (p in before) if (!(p in seen)) print "ended " name[p]
        }' "$1" "$2"
}
# table DELTAS [IDLE_DELTAS]: the deltas side by side with their ratios, the
# main kinds first, then any other that spent something, "all processes"
# and, given the idle figures, "all less idle".
table() {
    LC_ALL=C awk -v idle="${2:-}" '
        function row(k, p, m) { printf "  %-22s %10.0f %10.0f %8s\n", k, p, m, (m > 0 ? sprintf("%.2f", p / m) : "-") }
        FILENAME == idle { if ($1 != "ended") idle_all[$1] += $3; next }
        $1 == "ended" { ended = ended " " $2; next }
        { v[$1, $2] = $3; kinds[$2] = 1; all[$1] += $3 }
        END {
            printf "  %-22s %10s %10s %8s\n", "(ms of CPU)", "pelmora", "minimal", "ratio"
            n = split("program wineserver explorer.exe winedevice.exe services.exe", main, " ")
            for (i = 1; i <= n; i++) { row(main[i], v["pelmora", main[i]], v["minimal", main[i]]); delete kinds[main[i]] }
            for (k in kinds) if (v["pelmora", k] + v["minimal", k] > 0) row(k, v["pelmora", k], v["minimal", k])
            row("all processes", all["pelmora"], all["minimal"])
            if (idle != "") row("all less idle", all["pelmora"] - idle_all["pelmora"], all["minimal"] - idle_all["minimal"])
            if (ended != "") print "  ended meanwhile:" ended
        }' ${2:+"$2"} "$1"
}
# The ratio of one row of a table.
ratio_of() { awk -v k="$2" 'index($0, "  " k " ") == 1 { print $NF }' "$1"; }
# Figures with a decimal point whatever the locale Wine needs.
median() { LC_ALL=C sort -g | LC_ALL=C awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# count SECONDS OUT PROGRAM_PIDS: the CPU both prefixes spend over SECONDS.
count() {
    snapshot "$E2E_WORK/before"
    sleep "$1"
    snapshot "$E2E_WORK/after"
    cpu_between "$E2E_WORK/before" "$E2E_WORK/after" "$3" >"$2"
}
# start_both [TABLE2]: both programs started, with traffic, and settled;
# pelmora.exe on the newer interface table unless TABLE2 is 0. Sets mini_pid.
start_both() {
    WINEPREFIX=$mini_prefix wine "$mini_dir/tick_minimal.exe" >>"$E2E_WORK/minimal.log" 2>&1 &
    mini_pid=$!
    E2E_PIDS+=("$mini_pid")
    tr_start NETBED_TABLE2="${1:-1}"
    tr_traffic_start
    sleep "$settle"
}
stop_both() {
    tr_traffic_stop
    tr_close
    kill "$mini_pid" 2>/dev/null
    wait "$mini_pid" 2>/dev/null
    sleep 2
}

netbed_mtu 65535
size_p=$(stat -c %s "$TR_PROGRAM")
size_m=$(stat -c %s "$minimal_exe")
idle=$E2E_WORK/idle
if [ "$cases" != " history " ]; then
    sleep 5 # the keepers' prefixes up
    count "$seconds" "$idle" ""
    printf 'idle, %d s, each prefix with its desktop keeper alone:\n' "$seconds"
    table "$idle"
fi

declare -a r_cpu=() r_all=() r_net=() r_srv=() r_dev=() r_mem=()
for ((round = 1; round <= rounds; round++)); do
    case $cases in *" side "*) ;; *) break ;; esac
    start_both
    count "$seconds" "$E2E_WORK/round.$round" "$E2E_APP_PID $mini_pid"
    mem_p=$(peak_kb "$E2E_APP_PID") mem_m=$(peak_kb "$mini_pid")
    extra=$(comm -23 <(libraries "$E2E_APP_PID") <(libraries "$mini_pid") | tr '\n' ' ')
    stop_both

    printf '\nround %d, %d s connected with traffic (pelmora %s, minimal %s):\n' \
        "$round" "$seconds" "$E2E_APP_PID" "$mini_pid"
    table "$E2E_WORK/round.$round" "$idle" | tee "$E2E_WORK/table.$round"
    printf '  %-22s %10d %10d %8s\n' "peak memory (VmHWM kB)" "$mem_p" "$mem_m" "$(ratio "$mem_p" "$mem_m")"
    printf '  libraries only pelmora.exe has: %s\n' "${extra:-none}"
    if grep -q "^ended" "$E2E_WORK/round.$round"; then
        echo "  a process of a prefix ended during the round: left out of the medians"
        continue
    fi
    t=$E2E_WORK/table.$round
    r_cpu+=("$(ratio_of "$t" program)") r_all+=("$(ratio_of "$t" "all processes")")
    r_net+=("$(ratio_of "$t" "all less idle")") r_srv+=("$(ratio_of "$t" wineserver)")
    r_dev+=("$(ratio_of "$t" winedevice.exe)") r_mem+=("$(ratio "$mem_p" "$mem_m")")
done
if [ ${#r_cpu[@]} -gt 0 ]; then
    m() { printf '%s\n' "$@" | median; }
    printf '\nmedians of %d of %d rounds, pelmora.exe / tick_minimal.exe:\n' "${#r_cpu[@]}" "$rounds"
    printf '  CPU: program %s, wineserver %s, winedevice %s, all processes %s, all less idle %s\n' \
        "$(m "${r_cpu[@]}")" "$(m "${r_srv[@]}")" "$(m "${r_dev[@]}")" "$(m "${r_all[@]}")" "$(m "${r_net[@]}")"
    printf '  peak memory %s (popup shown)\n' "$(m "${r_mem[@]}")"
fi

# start_to_icon PREFIX CLASS START STOP: "MS WINDOWS", the time from running
# START (which starts a program) until a window of CLASS holds its tray
# icon, watched by a driver started before it in PREFIX, and the windows the
# program had made by then; STOP ends the program.
start_to_icon() {
    local watch=$E2E_WORK/icon.watch t0 at
    : >"$watch"
    WINEPREFIX=$1 wine "$PELMORA_DRIVER" wait-icon "$2" 30000 >"$watch" 2>>"$E2E_WORK/wine.err" &
    local watcher=$!
    for ((k = 0; k < 200; k++)); do
        grep -q polling "$watch" && break
        sleep 0.05
    done
    t0=$(date +%s%3N)
    $3
    wait "$watcher"
    at=$(e2e_field "$(tr -d '\r' <"$watch" | grep '^at=')" at)
    [ -n "$at" ] || e2e_fatal "no tray icon of $2: $(cat "$watch")"
    $4
    echo "$((at - t0)) $(e2e_field "$(tr -d '\r' <"$watch" | grep '^at=')" windows)"
}
# Both started alike, by `wine` alone, and ended alike.
start_program() {
    WINEPREFIX=$1 wine "$2" >>"$E2E_WORK/startup.log" 2>&1 &
    started_pid=$!
}
stop_program() {
    kill "$started_pid" 2>/dev/null
    wait "$started_pid" 2>/dev/null
    sleep 1
}
start_pelmora() { start_program "$E2E_PREFIX" "$PELMORA_EXE"; }
start_minimal() { start_program "$mini_prefix" "$mini_dir/tick_minimal.exe"; }
case $cases in *" startup "*)
    echo
    echo "start-up to the tray icon ($starts starts each after one not counted; ms, windows made by then):"
    declare -a s_p s_m
    for ((i = 0; i <= starts; i++)); do
        read -r ms_p win_p < <(start_to_icon "$E2E_PREFIX" PelmoraTrayHostWindow start_pelmora stop_program)
        read -r ms_m win_m < <(start_to_icon "$mini_prefix" TickMinimalWindow start_minimal stop_program)
        [ "$i" -eq 0 ] && continue
        s_p+=("$ms_p") s_m+=("$ms_m")
        printf '  start %d: pelmora %5d ms (%d windows), minimal %5d ms (%d windows)\n' \
            "$i" "$ms_p" "$win_p" "$ms_m" "$win_m"
    done
    med_p=$(printf '%s\n' "${s_p[@]}" | median) med_m=$(printf '%s\n' "${s_m[@]}" | median)
    printf '  medians: pelmora %s ms, minimal %s ms, ratio %s\n' "$med_p" "$med_m" "$(ratio "$med_p" "$med_m")"
    ;;
esac

case $cases in *" rows "*)
    echo
    echo "the tick with more rows in the interface table (ms of CPU per second, less idle):"
    printf '  %-6s %6s %10s %10s %8s %8s   %s\n' table rows pelmora minimal ratio "x 2 rows" \
        "pelmora's program alone"
    made=0
    declare -a own
    for rows in 2 50 500; do
        have=$(ip -o link | wc -l)
        want=$((rows - have))
        for ((i = made; i < made + want / 2; i++)); do
            echo "link add bench${i}a type veth peer name bench${i}b"
            echo "link set bench${i}a up"
            echo "link set bench${i}b up"
        done | ip -batch - || e2e_fatal "cannot add veth interfaces"
        made=$((made + want / 2))
        for table2 in 1 0; do
            start_both "$table2"
            count "$row_seconds" "$E2E_WORK/rows.$rows.$table2" "$E2E_APP_PID $mini_pid"
            stop_both
            # pelmora's and the minimal program's CPU per second less idle,
            # and pelmora's program alone.
            read -r p m alone < <(LC_ALL=C awk -v s="$row_seconds" -v is="$seconds" '
                FILENAME != ARGV[2] { if ($1 != "ended") idle[$1] += $3; next }
                $1 != "ended" { all[$1] += $3; if ($2 == "program") prog[$1] = $3 }
                END {
                    printf "%.1f %.1f %.1f\n", all["pelmora"] / s - idle["pelmora"] / is,
                        all["minimal"] / s - idle["minimal"] / is, prog["pelmora"] / s
                }' "$idle" "$E2E_WORK/rows.$rows.$table2")
            [ "$rows" -eq 2 ] && own[$table2]=$p
            printf '  %-6s %6d %10s %10s %8s %8s   %s\n' "$([ "$table2" = 1 ] && echo newer || echo older)" \
                "$(ip -o link | wc -l)" "$p" "$m" "$(ratio "$p" "$m")" "$(ratio "$p" "${own[$table2]}")" "$alone"
        done
    done
    for ((i = 0; i < made; i++)); do echo "link del bench${i}a"; done | ip -batch - 2>/dev/null
    ;;
esac

case $cases in *" router "*)
    . "$repo/tests/e2e/traffic/router_bed.sh"
    trap 'rt_down; bench_cleanup; e2e_cleanup' EXIT
    rt_up
    rt_start snmp
    rt_start upnp
    memory_s=${BENCH_ROUTER_MEMORY_S:-600}
    # wan_traffic_start: the steady traffic of tr_traffic_start, on wan0.
    wan_traffic_start() {
        rm -f "$E2E_WORK/wan.stop"
        (
            while [ ! -e "$E2E_WORK/wan.stop" ]; do
                netbed_on wan0 netbed_in 20000 >/dev/null
                netbed_on wan0 netbed_out 8000 >/dev/null
                sleep 0.1
            done
        ) &
        wan_pid=$!
        E2E_PIDS+=("$wan_pid")
    }
    wan_traffic_stop() {
        touch "$E2E_WORK/wan.stop"
        wait "$wan_pid" 2>/dev/null
    }
    # pelmora's prefix, less its idle, in ms of CPU per second.
    per_second() {
        LC_ALL=C awk -v s="$seconds" '
            FILENAME != ARGV[2] { if ($1 == "pelmora") idle += $3; next }
            $1 == "pelmora" { all += $3 }
            END { printf "%.1f\n", (all - idle) / s }' "$idle" "$1"
    }
    echo
    echo "counting a router against counting a row (ms of CPU per second of pelmora's prefix, less idle):"
    tr_start NETBED_TABLE2=1
    tr_traffic_start
    sleep "$settle"
    count "$seconds" "$E2E_WORK/router.row" "$E2E_APP_PID"
    tr_traffic_stop
    tr_close
    row=$(per_second "$E2E_WORK/router.row")
    printf '  %-26s %8s\n' "the PPP row" "$row"
    for item in "snmp://$RT_LAN/$(netbed_on wan0 netbed_ifindex)" "upnp://$RT_LAN"; do
        e2e_store_settings "Connections=$item" "SnmpCommunity=$RT_COMMUNITY"
        tr_start NETBED_TABLE2=1
        wan_traffic_start
        sleep "$settle"
        count "$seconds" "$E2E_WORK/router.${item%%:*}" "$E2E_APP_PID"
        r=$(per_second "$E2E_WORK/router.${item%%:*}")
        printf '  %-26s %8s   ratio to the row %s\n' "${item%%:*} router" "$r" "$(ratio "$r" "$row")"
        case $item in upnp*) ;; *)
            wan_traffic_stop
            tr_close
            continue
            ;;
        esac
        printf '  the UPnP router counted for %d s more, VmRSS of pelmora.exe (kB):' "$memory_s"
        for ((t = 0; t <= memory_s; t += 60)); do
            printf ' %s' "$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$E2E_APP_PID/status")"
            [ "$t" -lt "$memory_s" ] && sleep 60
        done
        echo
        wan_traffic_stop
        tr_close
    done
    ;;
esac

case $cases in *" history "*)
    [ -f "$history_exe" ] || e2e_fatal "$history_exe is missing (cmake --build --preset win32)"
    echo
    echo "a save with more history, in pelmora's prefix ($saves saves; bytes per save):"
    printf '  %-9s %12s %12s %12s %12s %12s\n' history "history.csv" "save (us)" "its csv (us)" \
        wchar write_bytes
    io() { awk '$1 == "wchar:" { w = $2 } $1 == "write_bytes:" { d = $2 } END { print w, d }' "/proc/$1/io"; }
    for days in 0 3653 10958; do
        coproc BENCH { exec wine "$history_exe" "$saves" "$days" pause 2>>"$E2E_WORK/wine.err"; }
        pid=$BENCH_PID
        read -r _ <&"${BENCH[0]}" && read -r w0 d0 < <(io "$pid") && echo go >&"${BENCH[1]}"
        read -r _ <&"${BENCH[0]}" && read -r w1 d1 < <(io "$pid") && echo go >&"${BENCH[1]}"
        out=$(cat <&"${BENCH[0]}")
        wait "$pid"
        bytes=$(printf '%s\n' "$out" | sed -n 's/.*days, \([0-9]*\) bytes.*/\1/p')
        us=$(printf '%s\n' "$out" | sed -n 's/.*SaveCountsAndHistory.*) \([0-9]*\) us.*/\1/p')
        csv=$(printf '%s\n' "$out" | sed -n 's/.*written in \([0-9]*\) us.*/\1/p')
        printf '  %-9s %12s %12s %12s %12d %12d\n' "$((days / 365)) years" "$bytes" "$us" "$csv" \
            $(((w1 - w0) / saves)) $(((d1 - d0) / saves))
    done
    ;;
esac

echo
echo "exe size: pelmora.exe $size_p bytes ($((size_p / 1024)) KB), tick_minimal.exe $size_m bytes"
echo "goals: all processes (less idle) <= 0.3 at 2 rows; at 500 rows <= 10 ms/s and <= 3 x pelmora's" \
    "2-row figure; peak memory <= 1.0 (popup shown); start-up to the icon <= 1.1; a save at 30 years" \
    "within 1.2 x one at 0 days in time and bytes; a router <= 1.5 x a row, with no growth of" \
    "memory over ten minutes; pelmora.exe <= 102400 bytes"
e2e_done
