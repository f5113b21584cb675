# End-to-end test library: the real pelmora.exe in a Wine prefix of the test's
# own, on a private Xvfb display, in the Wine virtual desktop the template
# prefix selects, driven from outside by pelmora_driver.exe. Source it from a
# test script, then call e2e_init. Every process the test starts is ended by
# its id when the script exits, pass or fail, and the prefix is removed.
#
# e2e_init takes the paths of pelmora.exe and of the driver as its arguments,
# or from PELMORA_EXE and PELMORA_DRIVER. Environment:
#   E2E_OUT_DIR   keep screenshots and logs there (default: a temporary dir, removed);
#   E2E_KEEP=1    keep the prefix and the work dir, and say where;
#   E2E_TIMEOUT   seconds before the test gives up on itself (default 100).

e2e_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../cmake/wine-prefix.sh
. "${PELMORA_WINE_PREFIX_SH:-$e2e_lib_dir/../../cmake/wine-prefix.sh}"

E2E_FAILURES=0
E2E_PREFIX=""
E2E_WORK=""
E2E_APP_PID=""
E2E_APP_EXIT=""
E2E_WATCHDOG_PID=""
E2E_PIDS=()
E2E_SETTINGS_KEY='HKEY_LOCAL_MACHINE\SOFTWARE\Dravenko_tz'

# Class names of the program's windows (window numbers 0, 1, 2, 3, 4).
E2E_SETTINGS_CLASS=PelmoraSettingsWindow
E2E_POPUP_CLASS=PelmoraPopupWindow
E2E_TRAYHOST_CLASS=PelmoraTrayHostWindow
E2E_STATISTICS_CLASS=PelmoraStatisticsWindow
E2E_CONNECTIONS_CLASS=PelmoraConnectionsWindow

# ---- reporting -------------------------------------------------------------

e2e_log() { printf '%s\n' "$*" >&2; }

e2e_fatal() {
    e2e_log "FATAL: $*"
    exit 1
}

# Exit code 77 is ctest's skip; with CI=true a missing prerequisite fails.
e2e_skip() {
    if [ "${CI:-}" = true ]; then
        e2e_fatal "prerequisite missing: $*"
    fi
    e2e_log "SKIP: $*"
    exit 77
}

e2e_fail() {
    E2E_FAILURES=$((E2E_FAILURES + 1))
    e2e_log "FAIL: $*"
}

# e2e_check_eq WHAT EXPECTED ACTUAL
e2e_check_eq() {
    if [ "$2" = "$3" ]; then
        e2e_log "ok: $1 = '$3'"
    else
        e2e_fail "$1: expected '$2', got '$3'"
    fi
}

# e2e_check WHAT COMMAND...: passes when the command succeeds.
e2e_check() {
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        e2e_log "ok: $what"
    else
        e2e_fail "$what (failed: $*${out:+: $out})"
    fi
}

# Ends the script: 0 when every check passed.
e2e_done() {
    if [ "$E2E_FAILURES" -gt 0 ]; then
        e2e_log "$E2E_FAILURES check(s) failed"
        exit 1
    fi
    e2e_log "all checks passed"
    exit 0
}

# ---- set-up and clean-up -----------------------------------------------------

# Kills the process and its children that it knows of (by PID), then waits.
e2e_kill_pid() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    set +e
    e2e_kill_pid "$E2E_WATCHDOG_PID"
    if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
        e2e_log "the program still runs at the end; ending it"
    fi
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    if [ -n "$E2E_PREFIX" ]; then
        # Ends what Wine started in this prefix: explorer, services, the program.
        WINEPREFIX="$E2E_PREFIX" wineserver -k 2>/dev/null
        WINEPREFIX="$E2E_PREFIX" timeout 20 wineserver -w 2>/dev/null
    fi
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    pelmora_stop_xvfb
    if [ -n "${E2E_KEEP:-}" ]; then
        e2e_log "kept: prefix $E2E_PREFIX, work dir $E2E_WORK"
    else
        [ -n "$E2E_PREFIX" ] && rm -rf "$E2E_PREFIX"
        [ -n "$E2E_WORK" ] && [ -z "${E2E_OUT_DIR:-}" ] && rm -rf "$E2E_WORK"
    fi
    exit "$rc"
}

e2e_on_signal() {
    e2e_log "FATAL: interrupted or out of time"
    exit 1
}

# A background timer that ends the script after E2E_TIMEOUT seconds, so that
# the clean-up runs even when the program hangs.
e2e_start_watchdog() {
    local main=$$ seconds=${E2E_TIMEOUT:-100}
    (
        sleeper=""
        trap '[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$seconds" &
        sleeper=$!
        wait "$sleeper"
        kill -TERM "$main" 2>/dev/null
    ) &
    E2E_WATCHDOG_PID=$!
}

# e2e_init: checks the tools, makes the prefix and the display, finds the
# temporary directory the program will use. Sets WINEPREFIX, DISPLAY,
# E2E_PREFIX, E2E_WORK, E2E_TEMP (Unix path, trailing slash).
e2e_init() {
    [ $# -ge 1 ] && PELMORA_EXE=$1
    [ $# -ge 2 ] && PELMORA_DRIVER=$2
    [ -n "${PELMORA_EXE:-}" ] && [ -f "$PELMORA_EXE" ] || e2e_fatal "PELMORA_EXE not found: ${PELMORA_EXE:-}"
    [ -n "${PELMORA_DRIVER:-}" ] && [ -f "$PELMORA_DRIVER" ] ||
        e2e_fatal "PELMORA_DRIVER not found: ${PELMORA_DRIVER:-}"
    local tool
    for tool in wine wineserver Xvfb import convert; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    trap e2e_cleanup EXIT
    trap e2e_on_signal INT TERM HUP
    e2e_start_watchdog

    if [ -n "${E2E_OUT_DIR:-}" ]; then
        rm -rf "$E2E_OUT_DIR"
        mkdir -p "$E2E_OUT_DIR"
        E2E_WORK=$E2E_OUT_DIR
    else
        E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-e2e.XXXXXX")
    fi
    pelmora_wine_env
    E2E_PREFIX=$(pelmora_new_prefix) || e2e_fatal "no Wine prefix"
    export WINEPREFIX=$E2E_PREFIX
    pelmora_start_xvfb || e2e_fatal "no Xvfb display"

    local rec
    rec=$(e2e_driver temp-path) || e2e_fatal "the driver does not run: $rec"
    # Wine's desktop process (with the taskbar and the tray) ends soon after
    # the last program of the prefix; an idle driver keeps it for the whole
    # test, so that a program started again finds it ready.
    e2e_wine_bg "$E2E_WORK/desktop-keeper.log" "$PELMORA_DRIVER" sleep 3600000
    E2E_TEMP=$(e2e_field "$rec" unix)
    [ -n "$E2E_TEMP" ] && [ -d "$E2E_TEMP" ] || e2e_fatal "no temporary directory in the prefix: $rec"
    e2e_log "prefix $E2E_PREFIX, display $DISPLAY, temp $E2E_TEMP"
}

# ---- Wine processes ----------------------------------------------------------

# e2e_wine_bg LOG ARGS...: starts `wine ARGS` in the background; sets E2E_LAST_PID.
e2e_wine_bg() {
    local log=$1
    shift
    wine "$@" >"$log" 2>&1 &
    E2E_LAST_PID=$!
    E2E_PIDS+=("$E2E_LAST_PID")
}

# e2e_wine ARGS...: runs `wine ARGS` and waits for it; its output on stdout,
# its input from the file E2E_WINE_STDIN (default: nothing).
# Waits with the wait builtin, so the script's own signals are not held up.
e2e_wine() {
    local out="$E2E_WORK/wine.$BASHPID.$RANDOM.out" rc
    wine "$@" <"${E2E_WINE_STDIN:-/dev/null}" >"$out" 2>>"$E2E_WORK/wine.err" &
    local pid=$!
    wait "$pid"
    rc=$?
    cat "$out"
    rm -f "$out"
    return $rc
}

# e2e_driver COMMAND ARGS...: one driver command; records on stdout, exit 1
# when the command failed (its "error" record says why).
e2e_driver() {
    e2e_wine "$PELMORA_DRIVER" "$@"
}

# e2e_driver_batch COMMAND_LINE...: several driver commands in one driver
# process (each argument one command line; quote fields with "..."), which
# keeps process handles and timing between them. Records on stdout.
e2e_driver_batch() {
    local file="$E2E_WORK/batch.$BASHPID.$RANDOM.txt"
    printf '%s\n' "$@" >"$file"
    E2E_WINE_STDIN=$file e2e_wine "$PELMORA_DRIVER"
    local rc=$?
    rm -f "$file"
    return $rc
}

# e2e_record_with RECORDS KEY VALUE: the first record whose KEY field is VALUE.
e2e_record_with() {
    printf '%s\n' "$1" | grep -m 1 -P "(^|\t)$2=\Q$3\E(\t|\$)"
}

# e2e_field RECORD KEY: the value of one field of a driver record.
e2e_field() {
    printf '%s\n' "$1" | head -n 1 | tr '\t' '\n' | sed -n "s/^$2=//p" | head -n 1
}

# ---- the program -------------------------------------------------------------

# Starts pelmora.exe in the background. Sets E2E_APP_PID.
e2e_start() {
    e2e_wine_bg "$E2E_WORK/pelmora.log" "$PELMORA_EXE"
    E2E_APP_PID=$E2E_LAST_PID
    E2E_APP_EXIT=""
}

# e2e_start_and_wait [TIMEOUT_MS]: starts the program and waits until its
# two windows of the start exist and the tray icon is there. Sets E2E_POPUP
# and E2E_TRAYHOST (window handles) and E2E_APP_WINPID (the Windows process
# id); E2E_SETTINGS is empty until e2e_wait_settings finds the window.
e2e_start_and_wait() {
    local timeout=${1:-20000} out rec
    e2e_start
    # The waits in one driver run: each Wine process start is time the
    # program's first ticks do not wait for.
    out=$(e2e_driver_batch "wait-window $E2E_TRAYHOST_CLASS $timeout" \
        "wait-window $E2E_POPUP_CLASS 5000")
    rec=$(printf '%s\n' "$out" | grep '^error')
    [ -z "$rec" ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] ||
        e2e_fatal "the program's windows did not all come: $rec"
    rec=$(printf '%s\n' "$out" | sed -n 1p)
    E2E_TRAYHOST=$(e2e_field "$rec" hwnd)
    E2E_APP_WINPID=$(e2e_field "$rec" pid)
    E2E_SETTINGS=
    E2E_POPUP=$(e2e_field "$(printf '%s\n' "$out" | sed -n 2p)" hwnd)
    e2e_wait_tray_icon 1 "$timeout" || e2e_fatal "the tray icon was not added"
}

# e2e_wait_settings [TIMEOUT_MS]: waits until the settings window, made when
# first opened, exists and is visible. Sets E2E_SETTINGS (so not to be run
# in a subshell, as e2e_check runs its command); fails (status 1) when it
# does not come.
e2e_wait_settings() {
    local timeout=${1:-5000} rec
    if [ -z "$E2E_SETTINGS" ]; then
        rec=$(e2e_driver wait-window "$E2E_SETTINGS_CLASS@$E2E_APP_WINPID" "$timeout") || return 1
        E2E_SETTINGS=$(e2e_field "$rec" hwnd)
    fi
    e2e_driver wait-visible "$E2E_SETTINGS" "$timeout" >/dev/null
}

# e2e_tray_icon_present: 1 or 0, whether the shell holds icon 1 of TrayHostWindow.
e2e_tray_icon_present() {
    e2e_field "$(e2e_driver tray-icon "$E2E_TRAYHOST" 1)" present
}

# e2e_wait_tray_icon 1|0 [TIMEOUT_MS]
e2e_wait_tray_icon() {
    local want=$1 timeout=${2:-10000} waited=0
    while [ "$(e2e_tray_icon_present)" != "$want" ]; do
        [ "$waited" -ge "$timeout" ] && return 1
        sleep 0.2
        waited=$((waited + 400)) # a driver run takes about as long as the sleep
    done
}

# e2e_wait_exit [TIMEOUT_S]: waits for the program to end; sets E2E_APP_EXIT
# (its exit code as `wine` passes it on). Returns 1 when it still runs.
e2e_wait_exit() {
    local timeout=${1:-15} tenths=0
    while kill -0 "$E2E_APP_PID" 2>/dev/null; do
        if [ "$tenths" -ge $((timeout * 10)) ]; then
            return 1
        fi
        sleep 0.1
        tenths=$((tenths + 1))
    done
    wait "$E2E_APP_PID"
    E2E_APP_EXIT=$?
    return 0
}

# ---- stores --------------------------------------------------------------------

# e2e_reg_import FILE: imports a REGEDIT4 file.
e2e_reg_import() {
    e2e_wine reg import "$1" >/dev/null 2>&1 || e2e_fatal "reg import $1 failed"
}

# e2e_store_settings NAME=TEXT...: writes REG_SZ values under the settings key
# (creating the key), all in one import.
e2e_store_settings() {
    local file="$E2E_WORK/settings.$RANDOM.reg" pair
    {
        printf 'REGEDIT4\r\n\r\n[%s]\r\n' "$E2E_SETTINGS_KEY"
        for pair in "$@"; do
            printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"
        done
    } >"$file"
    e2e_reg_import "$file"
}

# e2e_reg_values [KEY]: the values of a key, one "NAME<TAB>TYPE<TAB>DATA" a
# line (default: the settings key). Fails when the key does not exist.
e2e_reg_values() {
    local key=${1:-$E2E_SETTINGS_KEY} out
    out=$(e2e_wine reg query "$key" 2>/dev/null) || return 1
    printf '%s\n' "$out" | tr -d '\r' |
        sed -n 's/^    \(.*\)    \(REG_[A-Z_]*\)\(    \(.*\)\)\{0,1\}$/\1\t\2\t\4/p'
}

# e2e_message_box: the handle of the program's visible dialog window (a
# message box), looked for during 5 s; empty when none shows.
e2e_message_box() {
    local box="" i
    for ((i = 0; i < 50; i++)); do
        box=$(e2e_field "$(e2e_driver windows "$E2E_APP_WINPID" | grep -P '\tclass=#32770\t' |
            grep -P '\tvisible=1\t')" hwnd)
        [ -n "$box" ] && break
        sleep 0.1
    done
    printf '%s' "$box"
}

# e2e_history_file: the Unix path of history.csv, in the prefix's
# application data folder (the user's folder that holds the temporary one).
# e2e_tz_local_at AT SECONDS: exports a TZ in which the local clock reads
# SECONDS after midnight at the Unix time AT (Wine follows the TZ given to its
# wineserver, so it is set before the prefix's first program).
e2e_tz_local_at() {
    local offset=$(((86400 - ($1 - $2) % 86400) % 86400))
    local hms
    if [ "$offset" -le 43200 ]; then
        hms=$offset
        TZ="XXX-"
    else
        hms=$((86400 - offset))
        TZ="XXX+"
    fi
    TZ+=$(printf '%02d:%02d:%02d' $((hms / 3600)) $((hms / 60 % 60)) $((hms % 60)))
    export TZ
}

e2e_history_file() {
    printf '%s/AppData/Roaming/Pelmora/history.csv' "$(dirname "$E2E_TEMP")"
}

# e2e_data_file N: the Unix path of data file N (1 or 2).
e2e_data_file() {
    printf '%sDravenko_%s.kdl' "$E2E_TEMP" "$1"
}

# e2e_write_data_file N ALL IN OUT: a data file as the program writes it.
e2e_write_data_file() {
    printf 'AllTrafic = %s\r\nAll_InTrafic = %s\r\nAll_OutTrafic = %s\r\n' "$2" "$3" "$4" \
        >"$(e2e_data_file "$1")"
}

# e2e_store_totals ALL IN OUT [SETTING=TEXT...]: the same totals in all three
# stores, with any further settings values.
e2e_store_totals() {
    local all=$1 in=$2 out=$3
    shift 3
    e2e_write_data_file 1 "$all" "$in" "$out"
    e2e_write_data_file 2 "$all" "$in" "$out"
    e2e_store_settings "AllTrafic_1=$all" "All_InTrafic=$in" "All_OutTrafic=$out" "$@"
}

# ---- screen --------------------------------------------------------------------

# e2e_screenshot NAME: a PNG of the whole X screen in the work dir; prints its path.
e2e_screenshot() {
    local file="$E2E_WORK/$1.png"
    import -window root -display "$DISPLAY" "$file" || return 1
    printf '%s\n' "$file"
}

# e2e_screenshot_when NAME X Y R,G,B: a screenshot once the pixel at X,Y has
# the colour (a window paints a moment after it is shown; its controls right
# after it, so the picture is taken a little later still), waiting at most
# 3 s; prints its path. Fails when the colour never came.
e2e_screenshot_when() {
    local file try
    for try in 1 2 3 4 5 6 7 8 9 10; do
        file=$(e2e_screenshot "$1") || return 1
        if [ "$(e2e_pixel "$file" "$2" "$3")" = "$4" ]; then
            sleep 0.2
            e2e_screenshot "$1"
            return
        fi
        sleep 0.3
    done
    printf '%s\n' "$file"
    return 1
}

# e2e_pixels FILE X Y W H: every pixel of the rectangle, "X,Y R,G,B" a line,
# in screen coordinates.
e2e_pixels() {
    LC_ALL=C convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3,\4,\5/p' |
        awk -v dx="$2" -v dy="$3" '{ printf "%d,%d %s\n", $1 + dx, $2 + dy, $3 }'
}

# e2e_pixel FILE X Y: "R,G,B".
e2e_pixel() {
    e2e_pixels "$1" "$2" "$3" 1 1 | cut -d' ' -f2
}

# e2e_check_area WHAT FILE X Y W H R,G,B: every pixel of the rectangle has the colour.
e2e_check_area() {
    local what=$1 file=$2 x=$3 y=$4 w=$5 h=$6 rgb=$7 bad
    bad=$(e2e_pixels "$file" "$x" "$y" "$w" "$h" | grep -v " $rgb\$")
    if [ -z "$bad" ]; then
        e2e_log "ok: $what: ${w}x$h at $x,$y all $rgb"
    else
        e2e_fail "$what: ${w}x$h at $x,$y not all $rgb; $(printf '%s\n' "$bad" | wc -l) pixel(s) differ, first: $(printf '%s\n' "$bad" | head -n 3 | tr '\n' ';')"
    fi
}

# e2e_count_colour FILE X Y W H R,G,B: how many pixels of the rectangle have the colour.
e2e_count_colour() {
    e2e_pixels "$1" "$2" "$3" "$4" "$5" | grep -c " $6\$"
}
