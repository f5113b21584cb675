# shellcheck shell=bash
# traffic_lib.sh: the real pelmora.exe counting real traffic. Joins the test
# bed of netbed.sh (a PPP-type interface in a network namespace of the test's
# own, the test-only iphlpapi.dll) to the end-to-end harness of ../lib.sh (a
# prefix, Xvfb, the driver program). Source it from a test script and call
#
#   tr_enter_namespace "$@"   # outside: makes the bed, runs the script again
#                             # inside the namespace, removes the bed after it
#   tr_init                   # inside: prefix, display, the program staged
#                             # beside the test-only iphlpapi.dll
#
# Everything after tr_enter_namespace runs inside the namespace: Xvfb, the
# wineserver (which must see the interface), the program and the driver.
#
# Environment (set by tests/e2e/traffic/CMakeLists.txt): NETBED_BIN, the
# build's pelmora.exe as TR_PROGRAM, PELMORA_DRIVER.

tr_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/traffic/netbed.sh
. "$tr_dir/netbed.sh"
# shellcheck source=tests/e2e/lib.sh
. "${TR_E2E_LIB:-$tr_dir/../lib.sh}"

MB=1048576
# The value fields of PopupWindow, in the order tr_fields reads them.
TR_FIELDS=(32 34 36 38 42 44 46 48)
TR_NO_NETWORK="Нет сети"
# How long the link going down or up may take to show: the program sees its
# row's status on the next processed tick, at most 2 s on while offline; the
# rest is room for a busy machine.
TR_LINK_SEEN_MS=6000

# ---- the namespace ---------------------------------------------------------

# Outside the namespace: checks what the bed needs (77 = skip, or a failure
# with CI=true), makes it, runs the calling script again inside it and
# removes it when that run has ended, whatever its outcome. Inside: returns.
tr_enter_namespace() {
    [ -n "${TR_INSIDE:-}" ] && return 0
    netbed_check || exit $?
    local tool
    for tool in wine wineserver Xvfb import convert; do
        command -v "$tool" >/dev/null 2>&1 || {
            netbed__unavailable "$tool is not installed"
            exit $?
        }
    done
    [ -f "$NETBED_BIN/iphlpapi.dll" ] && [ -f "$NETBED_BIN/iphlpapi_wine.dll" ] || {
        netbed__unavailable "the test-only iphlpapi.dll was not built (Wine's own was not found)"
        exit $?
    }
    netbed_create || {
        netbed_teardown
        exit 1
    }
    local child rc
    TR_INSIDE=1 ip netns exec "$(netbed_ns)" bash "$0" "$@" &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
    while :; do
        wait "$child"
        rc=$?
        # A signal interrupts wait before the child has ended.
        netbed__gone "$child" && break
    done
    trap - TERM INT HUP
    netbed_teardown
    exit "$rc"
}

# Inside: a prefix and display of the test's own (../lib.sh), the program
# copied into a folder of its own, the test-only iphlpapi.dll put into the
# prefix's system directory and chosen for it. A planted IPHLPAPI.DLL lies
# beside the program (TR_PLANTED_IPHLPAPI): were it loaded, by the program or
# by a system DLL asking for the name, no traffic would be counted.
tr_init() {
    [ -n "${TR_PROGRAM:-}" ] && [ -f "$TR_PROGRAM" ] || e2e_fatal "TR_PROGRAM not found: ${TR_PROGRAM:-}"
    netbed_shim_stage "$NETBED_DIR/app" "$TR_PROGRAM" || e2e_fatal "cannot stage the program"
    if [ -n "${TR_PLANTED_IPHLPAPI:-}" ]; then
        cp "$TR_PLANTED_IPHLPAPI" "$NETBED_DIR/app/iphlpapi.dll" || e2e_fatal "cannot plant iphlpapi.dll"
    fi
    export PELMORA_EXE="$NETBED_DIR/app/pelmora.exe"
    e2e_init
    netbed_shim_register 2>>"$E2E_WORK/wine.err" || e2e_fatal "cannot register the test-only iphlpapi.dll"
    TR_RUN=0
}

# ---- the program -------------------------------------------------------------

# tr_start [VAR=VALUE...]: starts the program with those variables in its
# environment (the shim's NETBED_IN_OFFSET / NETBED_OUT_OFFSET, WINEDEBUG)
# and waits for its windows. The variables get their old values back after.
tr_start() {
    local pair name restore=()
    for pair in "$@"; do
        name=${pair%%=*}
        if [ -n "${!name+set}" ]; then restore+=("$name=${!name}"); else restore+=("$name"); fi
        export "${pair?}"
    done
    TR_RUN=$((TR_RUN + 1))
    e2e_start_and_wait 30000
    for pair in "${restore[@]}"; do
        case $pair in
        *=*) export "${pair?}" ;;
        *) unset "$pair" ;;
        esac
    done
    e2e_log "run $TR_RUN: pelmora.exe pid $E2E_APP_PID (Windows $E2E_APP_WINPID)"
}

# Moves the run's log aside under its own name (a shell started by the program
# keeps writing into the same file).
tr_keep_log() {
    [ -f "$E2E_WORK/pelmora.log" ] && mv "$E2E_WORK/pelmora.log" "$E2E_WORK/pelmora.$TR_RUN.log"
    return 0
}

# Ends the program the hard way: its process killed, nothing saved.
tr_kill9() {
    kill -9 "$E2E_APP_PID" 2>/dev/null
    wait "$E2E_APP_PID" 2>/dev/null
    tr_keep_log
    # Its windows go with the process; the next start must not find them.
    e2e_driver wait-gone "$E2E_TRAYHOST" 10000 >/dev/null ||
        e2e_fail "the killed program's TrayHostWindow is still there"
}

# Ends the program with a close request to TrayHostWindow and checks that it
# ended with exit code 0.
tr_close() {
    e2e_driver post "$E2E_TRAYHOST" WM_CLOSE >/dev/null || e2e_fail "WM_CLOSE could not be posted"
    if e2e_wait_exit 20; then
        e2e_check_eq "exit code after WM_CLOSE" 0 "$E2E_APP_EXIT"
    else
        e2e_fail "the program still runs 20 s after WM_CLOSE"
        kill -9 "$E2E_APP_PID" 2>/dev/null
        wait "$E2E_APP_PID" 2>/dev/null
    fi
    tr_keep_log
}

# ---- the popup's value fields ------------------------------------------------

# Reads fields 32..48 in one driver run, as close to one moment as it gets,
# into TR_F[id]; logs them on one line.
declare -A TR_F
tr_fields() {
    local out id i=0 lines=() commands=()
    for id in "${TR_FIELDS[@]}"; do commands+=("text $E2E_POPUP $id"); done
    out=$(e2e_driver_batch "${commands[@]}") || e2e_log "note: a field could not be read: $out"
    mapfile -t lines <<<"$out"
    TR_F=()
    for id in "${TR_FIELDS[@]}"; do
        TR_F[$id]=${lines[$i]:-}
        i=$((i + 1))
    done
    e2e_log "fields: $(for id in "${TR_FIELDS[@]}"; do printf '%s=[%s] ' "$id" "${TR_F[$id]}"; done)"
}

# tr_check_fields WHAT ID=TEXT...: the fields read now hold those texts.
tr_check_fields() {
    local what=$1 pair
    shift
    tr_fields
    for pair in "$@"; do
        e2e_check_eq "$what: field ${pair%%=*}" "${pair#*=}" "${TR_F[${pair%%=*}]}"
    done
}

# tr_wait_field ID TEXT [TIMEOUT_MS]: waits until the field reads TEXT (the
# driver polls every 25 ms, so a text that stands for one tick is seen).
tr_wait_field() {
    local out
    out=$(e2e_driver wait-text "$E2E_POPUP" "$1" "$2" "${3:-6000}") || {
        e2e_fail "field $1 never read '$2': $out"
        return 1
    }
    return 0
}

# ---- numbers as the program shows them ----------------------------------------

# The KB figure of a counter: bytes / 1024 rounded, a half to the even one.
tr_kb() {
    local q=$(($1 / 1024)) r=$(($1 % 1024))
    if [ "$r" -gt 512 ] || { [ "$r" -eq 512 ] && [ $((q % 2)) -eq 1 ]; }; then
        q=$((q + 1))
    fi
    echo "$q"
}
# The speed figure of one tick's delta: whole KB above 1024 bytes, else KB
# with three decimals (d / 1024 is exact in binary, so printf rounds it as
# the program does).
tr_speed() {
    if [ "$1" -gt 1024 ]; then
        echo $(($1 / 1024))
    else
        LC_ALL=C awk -v d="$1" 'BEGIN { printf "%.3f\n", d / 1024 }'
    fi
}
# The MB figure of a total.
tr_mb() { echo $(($1 / MB)); }

# ---- stores --------------------------------------------------------------------

# tr_data_totals N: "ALL IN OUT" as data file N holds them ("missing" when it
# is not there).
tr_data_totals() {
    local file
    file=$(e2e_data_file "$1")
    [ -f "$file" ] || {
        echo missing
        return
    }
    tr -d '\r' <"$file" | awk -F= '
        { k = $1; gsub(/[ \t]/, "", k); v = $2; gsub(/[ \t]/, "", v); val[tolower(k)] = v }
        END { printf "%s %s %s\n", val["alltrafic"], val["all_intrafic"], val["all_outtrafic"] }'
}

# tr_reg_value NAME: the text of one settings value.
tr_reg_value() {
    e2e_reg_values | awk -F'\t' -v n="$1" '$1 == n { print $3 }'
}

# tr_wait_reg_value NAME WANT TRIES: waits, a quarter of a second a try,
# until the settings value NAME reads WANT; 1 when it does not by then.
tr_wait_reg_value() {
    local k
    for ((k = 0; k < $3; k++)); do
        [ "$(tr_reg_value "$1")" = "$2" ] && return 0
        sleep 0.25
    done
    return 1
}

# "ALL IN OUT" as the registry holds them.
tr_reg_totals() {
    local values
    values=$(e2e_reg_values) || {
        echo missing
        return
    }
    printf '%s\n' "$values" | awk -F'\t' '
        { v[$1] = $3 }
        END { printf "%s %s %s\n", v["AllTrafic_1"], v["All_InTrafic"], v["All_OutTrafic"] }'
}

# tr_check_stores WHAT "ALL IN OUT": both data files and the registry hold them.
tr_check_stores() {
    local what=$1 want=$2
    e2e_check_eq "$what: data file 1" "$want" "$(tr_data_totals 1)"
    e2e_check_eq "$what: data file 2" "$want" "$(tr_data_totals 2)"
    e2e_check_eq "$what: registry" "$want" "$(tr_reg_totals)"
}

# tr_wait_save WANT TIMEOUT_S: waits until a save of "ALL IN OUT" is through:
# until data file 1, written first, and the registry, written after both
# files, hold it.
tr_wait_save() {
    local want=$1 deadline=$((SECONDS + $2))
    while [ "$(tr_data_totals 1)" != "$want" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
    while [ "$(tr_reg_totals)" != "$want" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

# ---- traffic --------------------------------------------------------------------

# The kernel's counters of the interface, into TR_RX and TR_TX.
tr_counters() {
    read -r TR_RX TR_TX < <(netbed_counters)
}

# A LAN beside the PPP interface: a veth pair in the namespace, one end with
# an address from 198.51.100.0/24 and a default route of a higher metric.
# Wine then reports a connection also while the PPP interface is away; the
# program counts only the PPP row.
tr_lan_up() {
    netbed_exec ip link add lan0 type veth peer name lan1 &&
        netbed_exec ip link set lan1 up &&
        netbed_exec ip link set lan0 up &&
        netbed_exec ip addr add 198.51.100.1/24 dev lan0 &&
        netbed_exec ip route add default via 198.51.100.2 dev lan0 metric 100 ||
        e2e_fatal "no LAN beside the PPP interface"
}

# tr_in N / tr_out N: N bytes through the interface; fails the test when the
# helper cannot move them.
# Steady traffic in both directions, in the background, until
# tr_traffic_stop: 20,000 bytes in and 8,000 out about ten times a second.
tr_traffic_start() {
    rm -f "$E2E_WORK/traffic.stop"
    (
        while [ ! -e "$E2E_WORK/traffic.stop" ]; do
            netbed_in 20000 >/dev/null
            netbed_out 8000 >/dev/null
            sleep 0.1
        done
    ) &
    TR_TRAFFIC_PID=$!
    E2E_PIDS+=("$TR_TRAFFIC_PID")
}
tr_traffic_stop() {
    touch "$E2E_WORK/traffic.stop"
    wait "$TR_TRAFFIC_PID" 2>/dev/null
}

tr_in() { netbed_in "$1" || e2e_fail "the helper could not move $1 bytes in"; }
tr_out() { netbed_out "$1" || e2e_fail "the helper could not move $1 bytes out"; }

# What the program is to have counted, by the helper's byte counts.
TR_C_IN=0
TR_C_OUT=0
# tr_count_in N / tr_count_out N: N bytes (more than 100, and alone in their
# tick) that the program counts: waits for the tick that shows their speed.
# A speed stands for one tick only, and starting a Wine process can take
# longer than that on a busy machine, so the driver is watching the field
# before the bytes move (its first record says it is up).
tr_count_in() {
    tr_watch_then 36 "$1" tr_in "$1"
    TR_C_IN=$((TR_C_IN + $1))
}
tr_count_out() {
    tr_watch_then 38 "$1" tr_out "$1"
    TR_C_OUT=$((TR_C_OUT + $1))
}

# tr_watch_then FIELD BYTES COMMAND...: starts a driver waiting for FIELD to
# show the speed of BYTES, runs COMMAND once the driver is up, then waits
# for the driver's answer.
tr_watch_then() {
    local field=$1 want
    want=$(tr_speed "$2")
    shift 2
    local out="$E2E_WORK/watch.$BASHPID.$RANDOM.txt" file="$E2E_WORK/watch.$BASHPID.$RANDOM.in"
    printf '%s\n' "text $E2E_POPUP $field" "wait-text $E2E_POPUP $field \"$want\" 8000" >"$file"
    wine "$PELMORA_DRIVER" <"$file" >"$out" 2>>"$E2E_WORK/wine.err" &
    local watcher=$!
    E2E_PIDS+=("$watcher")
    local i
    for i in $(seq 200); do
        [ -s "$out" ] && break
        kill -0 "$watcher" 2>/dev/null || break
        sleep 0.05
    done
    "$@"
    if ! wait "$watcher"; then
        e2e_fail "field $field never read '$want': $(tr '\n' ' ' <"$out")"
        rm -f "$out" "$file"
        return 1
    fi
    rm -f "$out" "$file"
    return 0
}

# ---- balloons, as the shell shows them -------------------------------------------
#
# With WINEDEBUG=+tooltips in the environment of the process that starts the
# virtual desktop's shell (whichever Wine process of the prefix first needs
# the desktop, and again after the shell ended with the last of them), the
# shell's comctl32 traces its balloon tooltips on that process's stderr: the
# text as "add text L"..."" and then "hwnd = ..., title = L"...", icon = ...".
# A test that looks at balloons exports TR_TRACE_DEBUG as WINEDEBUG before
# tr_init, so that every shell of its prefix traces into its logs.
# The shell makes the balloon two seconds after it was asked for one, and a
# balloon asked for before that takes the place of the one still waiting.
TR_TRACE_DEBUG=-all,+tooltips
TR_BALLOON_DELAY=3 # seconds: the shell's two and a margin

# tr_dbgstr TEXT: TEXT the way Wine's traces print a wide string, L"..." with
# every character outside printable ASCII as a backslash and four hex digits.
tr_dbgstr() {
    local hex out="" i c ch
    hex=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n')
    for ((i = 0; i < ${#hex}; i += 4)); do
        c=$((16#${hex:i:4}))
        case $c in
        10) out+='\n' ;;
        13) out+='\r' ;;
        9) out+='\t' ;;
        34) out+='\"' ;;
        92) out+='\\' ;;
        *)
            if [ "$c" -ge 32 ] && [ "$c" -lt 127 ]; then
                printf -v ch "\\$(printf '%03o' "$c")"
                out+=$ch
            else
                out+="\\${hex:i:4}"
            fi
            ;;
        esac
    done
    printf 'L"%s"' "$out"
}

# Every balloon the shell made so far, one "TITLE<TAB>TEXT<TAB>ICON<TAB>HWND"
# a line, the texts in Wine's trace notation, gathered from the logs of the
# test's Wine processes.
tr_balloons() {
    local f
    for f in "$E2E_WORK"/*.log "$E2E_WORK"/*.err; do
        [ -f "$f" ] || continue
        tr -d '\0' <"$f" | awk '
            /trace:tooltips:TOOLTIPS_AddToolT add text / { sub(/.*add text /, ""); text = $0 }
            /trace:tooltips:TOOLTIPS_SetTitleT hwnd = .*title = / {
                line = $0
                hwnd = line; sub(/.*SetTitleT hwnd = /, "", hwnd); sub(/,.*/, "", hwnd)
                sub(/.*title = /, "", line)
                icon = line; sub(/.*, icon = /, "", icon)
                sub(/, icon = [^,]*$/, "", line)
                printf "%s\t%s\t%s\t0x%s\n", line, text, icon, hwnd
            }'
    done
}

# Hides the balloons the shell shows now (their windows, found in the trace),
# so that a screenshot sees what lies under them.
tr_hide_balloons() {
    local hwnd
    for hwnd in $(tr_balloons | cut -f4 | sort -u); do
        e2e_driver show "$hwnd" SW_HIDE >/dev/null 2>&1 || true
    done
}

# tr_balloon_count TITLE [TEXT]: how many balloons with that title (and text).
tr_balloon_count() {
    local title text
    title=$(tr_dbgstr "$1")
    text=${2+$(tr_dbgstr "$2")}
    # Through the environment: awk -v would read the backslashes as escapes.
    tr_balloons | TR_T=$title TR_X=$text awk -F'\t' \
        '$1 == ENVIRON["TR_T"] && (ENVIRON["TR_X"] == "" || $2 == ENVIRON["TR_X"])' | wc -l
}

# tr_wait_balloon COUNT TITLE TEXT: waits until COUNT balloons with that title
# and text were made (the warning icon, 2, on each), for at most 8 s.
tr_wait_balloon() {
    local want=$1 title=$2 text=$3 i n
    for ((i = 0; i < 40; i++)); do
        n=$(tr_balloon_count "$title" "$text")
        [ "$n" -ge "$want" ] && break
        sleep 0.2
    done
    e2e_check_eq "balloons \"$title\" / \"$text\"" "$want" "$n"
    local icons
    icons=$(tr_balloons | TR_T=$(tr_dbgstr "$title") awk -F'\t' '$1 == ENVIRON["TR_T"] { print $3 }' |
        sort -u)
    e2e_check_eq "icon of \"$title\" (NIIF_WARNING)" 00000002 "$icons"
}
