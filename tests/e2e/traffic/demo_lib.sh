# shellcheck shell=bash
# demo_lib.sh: `scripts/run --demo` watched from outside, for its test and for
# scripts/screenshots. The demo runs in the background; what it prints says
# where its parts are (network namespace, X display, prefix), and the driver
# reaches its windows from inside that namespace.
#
#   demo_start OUT ARGS...   scripts/run --demo ARGS... in the background,
#                            its output in OUT; sets DEMO_PID
#   demo_wait_up             waits for the prefix line; sets DEMO_NS, DEMO_NS_ID,
#                            DEMO_DISPLAY, DEMO_PREFIX
#   demo_driver CMD...       one driver command in the demo's prefix
#   demo_shot FILE           a PNG of the demo's screen
#   demo_wait_end [S]        waits for scripts/run to end; sets DEMO_RC
#   demo_ns_pids             the processes in the demo's namespace
#   demo_leftovers PIDS      what of the demo still lives, one line each
#
# Environment: PELMORA_DRIVER (the driver program), PELMORA_BUILD_DIR (the
# built programs the demo takes), PELMORA_DEMO_PREFIX.

demo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
# shellcheck source=cmake/wine-prefix.sh
. "$demo_root/cmake/wine-prefix.sh"

DEMO_PID=""
DEMO_OUT=""

demo_start() {
    DEMO_OUT=$1
    shift
    # A demo of its own display: the one of the caller is left alone.
    env -u DISPLAY bash "$demo_root/scripts/run" --demo "$@" >"$DEMO_OUT" 2>&1 &
    DEMO_PID=$!
}

# The text after PREFIX on the first line of the demo's output that has it.
demo__said() { sed -n "s/^run: $1//p" "$DEMO_OUT" | head -n 1; }

demo_wait_up() {
    local i line
    for ((i = 0; i < 1200; i++)); do
        line=$(demo__said 'demo prefix ')
        [ -n "$line" ] && break
        kill -0 "$DEMO_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$line" ] || return 1
    DEMO_PREFIX=${line%%, traffic limit*}
    DEMO_NS=$(demo__said 'demo link .* in network namespace ')
    DEMO_DISPLAY=$(demo__said 'on a private Xvfb display ')
    DEMO_NS_ID=$(stat -L -c %i "/run/netns/$DEMO_NS" 2>/dev/null)
    [ -n "$DEMO_NS" ] && [ -n "$DEMO_DISPLAY" ] && [ -n "$DEMO_NS_ID" ]
}

demo__inside() {
    ip netns exec "$DEMO_NS" env DISPLAY="$DEMO_DISPLAY" WINEPREFIX="$DEMO_PREFIX" "$@"
}

demo_driver() {
    (pelmora_wine_env && demo__inside wine "$PELMORA_DRIVER" "$@" 2>/dev/null)
}

demo_shot() { demo__inside import -window root "$1"; }

demo_wait_end() {
    local tenths=$((${1:-60} * 10)) i
    for ((i = 0; i < tenths; i++)); do
        kill -0 "$DEMO_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$DEMO_PID" 2>/dev/null && return 1
    wait "$DEMO_PID"
    DEMO_RC=$?
    DEMO_PID=""
}

# Ends a demo that still runs, as Ctrl+C would.
demo_stop() {
    [ -n "$DEMO_PID" ] || return 0
    kill -TERM "$DEMO_PID" 2>/dev/null
    demo_wait_end 60 || { kill -9 "$DEMO_PID" 2>/dev/null; wait "$DEMO_PID" 2>/dev/null; DEMO_PID=""; }
}

# demo_ns_pids: the processes in the demo's namespace now, one id a line.
demo_ns_pids() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(stat -L -c %i "$p/ns/net" 2>/dev/null)" = "$DEMO_NS_ID" ] && echo "${p#/proc/}"
    done
    return 0
}

# demo_leftovers PIDS: the namespace still listed, any of PIDS (as
# demo_ns_pids gave them while the demo ran) still in it, Wine processes of
# the demo's prefix. A namespace's id may serve a new namespace once the old
# one is gone, hence the list taken before.
demo_leftovers() {
    local p
    ip netns list 2>/dev/null | grep -q -- "^$DEMO_NS\( \|\$\)" && echo "namespace $DEMO_NS"
    for p in $1; do
        [ "$(stat -L -c %i "/proc/$p/ns/net" 2>/dev/null)" = "$DEMO_NS_ID" ] &&
            echo "still in the namespace: $p $(cat "/proc/$p/comm" 2>/dev/null)"
    done
    for p in /proc/[0-9]*; do
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$DEMO_PREFIX" &&
            echo "of the prefix: ${p#/proc/} $(cat "$p/comm" 2>/dev/null)"
    done
    return 0
}
