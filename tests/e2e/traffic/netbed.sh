# shellcheck shell=bash
# netbed.sh: a kernel interface of PPP link type in a network namespace of the
# test's own, for the end-to-end traffic tests. Source it, then:
#
#   netbed_check || exit $?      # 77 (skip) when namespaces cannot be made;
#                                # with CI=true a failure (1) instead
#   netbed_create                # namespace + interface + address + routes
#   trap netbed_teardown EXIT
#   netbed_in 5000; netbed_out 3000
#   netbed_counters              # "RX TX" as the kernel counts them
#   netbed_exec wine ...         # anything that must see the interface
#
# NETBED_BIN names the build directory holding ppp_tap_helper (and, for the
# Wine side, iphlpapi.dll, iphlpapi_wine.dll and probe_iftable.exe).
#
# Everything stays inside the namespace: the interface has the documentation
# address 192.0.2.1/24, its peer is 192.0.2.2, and the default route goes via
# that peer through the interface. Wine reports a connection only while a
# default route with a gateway exists, which is why the route names one.
#
# State lives in files under $NETBED_DIR, so the functions also work from
# subshells. Every process the library starts is ended by its own id, and
# teardown removes only the namespace and files that netbed_create made.

NETBED_IF=${NETBED_IF:-ppp0}
NETBED_ADDR=192.0.2.1
NETBED_PEER=192.0.2.2
NETBED_PREFIXLEN=24
NETBED_REPLY_TIMEOUT=${NETBED_REPLY_TIMEOUT:-60}

netbed__say() { printf 'netbed: %s\n' "$*" >&2; }

# Reports that the test bed cannot be had: a skip (77), or with CI=true a
# failure, since CI is set up to have everything.
netbed__unavailable() {
    if [ "${CI:-}" = true ]; then
        netbed__say "FAIL (CI=true): $*"
        return 1
    fi
    netbed__say "SKIP: $*"
    return 77
}

netbed__helper() {
    local helper=${NETBED_HELPER:-${NETBED_BIN:+$NETBED_BIN/ppp_tap_helper}}
    [ -n "$helper" ] && [ -x "$helper" ] || return 1
    printf '%s\n' "$helper"
}

# Whether a namespace with a tun device can be made here. Returns 0, 77 (skip)
# or 1 (CI=true).
netbed_check() {
    local probe
    [ "$(id -u)" -eq 0 ] || {
        netbed__unavailable "network namespaces need root (running as uid $(id -u))"
        return
    }
    command -v ip >/dev/null 2>&1 || {
        netbed__unavailable "the ip command (iproute2) is missing"
        return
    }
    [ -c /dev/net/tun ] || {
        netbed__unavailable "/dev/net/tun is missing"
        return
    }
    netbed__helper >/dev/null || {
        netbed__unavailable "ppp_tap_helper not found (set NETBED_BIN to the build directory)"
        return
    }
    probe="netbed-check-$$-$RANDOM"
    if ! ip netns add "$probe" 2>/dev/null; then
        netbed__unavailable "cannot create a network namespace (ip netns add failed)"
        return
    fi
    if ! ip netns exec "$probe" true 2>/dev/null; then
        ip netns del "$probe" 2>/dev/null
        netbed__unavailable "cannot enter a network namespace (ip netns exec failed)"
        return
    fi
    ip netns del "$probe"
    return 0
}

netbed__state() { cat "$NETBED_DIR/$1" 2>/dev/null; }
netbed_ns() { netbed__state ns; }
netbed_helper_pid() { netbed__state helper.pid; }

netbed_exec() { ip netns exec "$(netbed_ns)" "$@"; }

# netbed_run_inside SCRIPT ARGS...: at the top of a GUI test that needs a
# counted link (the PPP one, quiet but for what the test sends): outside, it
# makes the namespace and runs SCRIPT again inside it, so that Xvfb, the
# wineserver and everything Wine starts belong to it, and exits with its
# status; inside (NETBED_INSIDE set) it returns at once.
netbed_run_inside() {
    [ -n "${NETBED_INSIDE:-}" ] && return 0
    local script=$1 inner=""
    shift
    netbed_check || exit $?
    trap 'netbed_teardown' EXIT
    trap '[ -n "$inner" ] && kill "$inner" 2>/dev/null; exit 1' INT TERM HUP
    netbed_create || exit 1
    NETBED_INSIDE=1 netbed_exec bash "$script" "$@" &
    inner=$!
    wait "$inner"
    exit $?
}

# Waits until `cmd...` succeeds, for at most $1 tenths of a second.
netbed__wait() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

netbed__gone() {
    local state
    [ -r "/proc/$1/stat" ] || return 0
    state=$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}

# Ends one process by its id and reaps it when it is our child.
netbed__end() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    if ! netbed__wait 50 netbed__gone "$pid"; then
        kill -9 "$pid" 2>/dev/null || true
        netbed__wait 50 netbed__gone "$pid"
    fi
    wait "$pid" 2>/dev/null || true
}

netbed__ready() { grep -q '^ready ' "$NETBED_DIR/helper.out" 2>/dev/null; }
netbed__no_device() { ! netbed_exec test -e "/sys/class/net/$NETBED_IF"; }

# Starts the helper, which makes the interface (link type PPP), and gives the
# interface its address and routes.
netbed__start_helper() {
    local helper pid mode_flag=()
    helper=$(netbed__helper) || {
        netbed__say "ppp_tap_helper not found (set NETBED_BIN)"
        return 1
    }
    case "$(netbed__state mode)" in
    tap) mode_flag=(--tap) ;;
    ether) mode_flag=(--ether) ;;
    esac
    [ -n "$(netbed__state port)" ] && mode_flag+=(--port "$(netbed__state port)")
    : >"$NETBED_DIR/helper.out"
    ip netns exec "$(netbed_ns)" "$helper" "${mode_flag[@]}" --control "$NETBED_DIR/control" \
        "$NETBED_IF" >"$NETBED_DIR/helper.out" 2>>"$NETBED_DIR/helper.err" &
    pid=$!
    echo "$pid" >"$NETBED_DIR/helper.pid"
    if ! netbed__wait 100 netbed__ready; then
        netbed__say "the helper did not come up: $(cat "$NETBED_DIR/helper.err")"
        return 1
    fi
    sed -n 's/^ready .*ifindex=\([0-9]*\).*/\1/p' "$NETBED_DIR/helper.out" >"$NETBED_DIR/ifindex"
    # An Ethernet device would start IPv6 autoconfiguration and send on its
    # own; only the helper's bytes may move the counters.
    if [ "$(netbed__state mode)" = ether ]; then
        netbed_exec sh -c "echo 1 >/proc/sys/net/ipv6/conf/$NETBED_IF/disable_ipv6" 2>/dev/null
    fi
    netbed_exec ip link set dev "$NETBED_IF" up &&
        netbed_exec ip addr add "$NETBED_ADDR/$NETBED_PREFIXLEN" dev "$NETBED_IF" || return 1
    [ -n "$(netbed__state device)" ] || netbed_route_add
}

# netbed_create [tun|tap]: a namespace of a name of its own, the interface,
# its address and routes. Sets and exports NETBED_DIR.
netbed_create() {
    local mode=${1:-tun} ns
    NETBED_DIR=$(mktemp -d "${TMPDIR:-/tmp}/netbed.XXXXXX") || return 1
    export NETBED_DIR
    ns="netbed-$$-${NETBED_DIR##*.}"
    echo "$mode" >"$NETBED_DIR/mode"
    ip netns add "$ns" || {
        netbed__say "ip netns add $ns failed"
        return 1
    }
    echo "$ns" >"$NETBED_DIR/ns"
    mkfifo "$NETBED_DIR/control" || return 1
    netbed_exec ip link set dev lo up || return 1
    netbed__start_helper
}

# netbed__command CMD...: sends one command to the helper and prints its
# reply without the tag; fails when the helper reports an error.
netbed__command() {
    local tag reply i limit
    tag="@$BASHPID.$RANDOM.$RANDOM"
    limit=$((NETBED_REPLY_TIMEOUT * 10))
    netbed__gone "$(netbed_helper_pid)" && {
        netbed__say "the helper is not running"
        return 1
    }
    printf '%s %s\n' "$tag" "$*" >"$NETBED_DIR/control" || return 1
    for ((i = 0; i < limit; i++)); do
        reply=$(grep -m1 -F -- "$tag " "$NETBED_DIR/helper.out")
        [ -n "$reply" ] && break
        sleep 0.1
    done
    [ -n "$reply" ] || {
        netbed__say "no reply to '$*'"
        return 1
    }
    reply=${reply#"$tag "}
    printf '%s\n' "$reply"
    [ "${reply%% *}" = ok ]
}

# netbed_in N: N bytes of frames into the interface (the kernel's rx_bytes).
netbed_in() { netbed__command in "$1" "$NETBED_PEER" >/dev/null; }
# netbed_out N: N bytes of frames out of the interface (the kernel's tx_bytes).
netbed_out() { netbed__command out "$1" "$NETBED_PEER" >/dev/null; }
# The helper's own counts: "ok stats n=0 in=.. out=.. drained=.. udp=..".
netbed_stats() { netbed__command stats; }

netbed_rx_bytes() { netbed_exec cat "/sys/class/net/$NETBED_IF/statistics/rx_bytes"; }
netbed_tx_bytes() { netbed_exec cat "/sys/class/net/$NETBED_IF/statistics/tx_bytes"; }
netbed_counters() { echo "$(netbed_rx_bytes) $(netbed_tx_bytes)"; }
netbed_ifindex() { netbed__state ifindex; }

# netbed_link_down / netbed_link_up: the link's call ends (the interface is
# down: its row's status is no longer up, its routes go, and it carries
# nothing) or comes back with its default route.
netbed_link_down() { netbed_exec ip link set dev "$NETBED_IF" down; }
netbed_link_up() { netbed_exec ip link set dev "$NETBED_IF" up && netbed_route_add; }

netbed_route_del() { netbed_exec ip route del default; }
netbed_route_add() {
    netbed_exec ip route replace default via "$NETBED_PEER" dev "$NETBED_IF"
}

# netbed_mtu N: frames as large as N bytes; 65535 moves 4 GiB in about a second.
netbed_mtu() { netbed_exec ip link set dev "$NETBED_IF" mtu "$1"; }

# Removes the interface (its helper ends, and the kernel drops the device with
# its address and routes) and makes it again under the same name: a new
# ifindex with counters from 0. The same name matters under Wine, which keeps
# a row for a removed interface and reads its counters by name.
netbed_iface_recreate() {
    netbed_iface_remove && netbed__start_helper
}

netbed_iface_remove() {
    netbed__end "$(netbed_helper_pid)"
    rm -f "$NETBED_DIR/helper.pid"
    netbed__wait 50 netbed__no_device || {
        netbed__say "$NETBED_IF did not go away"
        return 1
    }
}

# A second interface beside the first, in the same namespace, with its own
# helper, address and peer but no route of its own (the connection stays the
# first one's): netbed_device_add NAME tun|tap|ether ADDR PEER PORT. Then
# netbed_on NAME CMD... runs any of the functions above (netbed_in,
# netbed_out, netbed_counters, netbed_ifindex, netbed_iface_recreate,
# netbed_iface_remove) on that interface instead of the first.
netbed_device_add() {
    local name=$1 mode=$2 addr=$3 peer=$4 port=$5 dir="$NETBED_DIR/dev/$1"
    mkdir -p "$dir" && mkfifo "$dir/control" || return 1
    cp "$NETBED_DIR/ns" "$dir/ns"
    echo "$mode" >"$dir/mode"
    echo "$addr" >"$dir/addr"
    echo "$peer" >"$dir/peer"
    echo "$port" >"$dir/port"
    echo "$name" >"$dir/device"
    netbed_on "$name" netbed__start_helper
}

netbed_on() {
    local name=$1
    shift
    (
        NETBED_DIR="$NETBED_DIR/dev/$name"
        NETBED_IF=$name
        NETBED_ADDR=$(netbed__state addr)
        NETBED_PEER=$(netbed__state peer)
        "$@"
    )
}

# Copies a program as pelmora.exe into a folder of its own: netbed_shim_stage
# DIR EXE. The test-only iphlpapi.dll does not lie beside it: the program
# loads IPHLPAPI from the system directory alone (netbed_shim_register).
netbed_shim_stage() {
    local dir=$1 exe=$2
    mkdir -p "$dir" && cp "$exe" "$dir/pelmora.exe"
}

# The system directory of 32-bit programs in $WINEPREFIX: syswow64 in a
# 64-bit prefix, system32 in a 32-bit one.
netbed_system_dir32() {
    local windows="$WINEPREFIX/drive_c/windows"
    if [ -d "$windows/syswow64" ]; then
        printf '%s\n' "$windows/syswow64"
    else
        printf '%s\n' "$windows/system32"
    fi
}

# Puts the test-only iphlpapi.dll, and the copy of Wine's own that it
# forwards to, into the 32-bit system directory of $WINEPREFIX, and chooses
# it for pelmora.exe alone (AppDefaults DllOverrides): every other program
# of the prefix keeps Wine's builtin, which Wine prefers over a native file in
# the system directory. Runs inside the namespace: a wineserver that it
# starts must see the interface.
netbed_shim_register() {
    local dir f
    [ -n "${WINEPREFIX:-}" ] || {
        netbed__say "WINEPREFIX is not set"
        return 1
    }
    dir=$(netbed_system_dir32)
    for f in iphlpapi.dll iphlpapi_wine.dll; do
        [ -f "$NETBED_BIN/$f" ] || {
            netbed__say "$NETBED_BIN/$f is missing"
            return 1
        }
        cp "$NETBED_BIN/$f" "$dir/$f" || return 1
    done
    netbed_exec wine reg add 'HKCU\Software\Wine\AppDefaults\pelmora.exe\DllOverrides' \
        /v iphlpapi /t REG_SZ /d native,builtin /f >/dev/null
}

# Undoes netbed_shim_register in a prefix that is kept: Wine's own
# iphlpapi.dll back in the system directory, the copy and the choice gone.
netbed_shim_unregister() {
    local dir
    [ -n "${WINEPREFIX:-}" ] || return 1
    dir=$(netbed_system_dir32)
    cp "$NETBED_BIN/iphlpapi_wine.dll" "$dir/iphlpapi.dll" && rm -f "$dir/iphlpapi_wine.dll" &&
        wine reg delete 'HKCU\Software\Wine\AppDefaults\pelmora.exe\DllOverrides' \
            /v iphlpapi /f >/dev/null 2>&1
}

# Ends the helper, removes the namespace and the state files. Safe to call
# more than once and after a failed netbed_create.
netbed_teardown() {
    [ -n "${NETBED_DIR:-}" ] && [ -d "$NETBED_DIR" ] || return 0
    local ns
    ns=$(netbed_ns)
    local device
    for device in "$NETBED_DIR"/dev/*/device; do
        [ -f "$device" ] && netbed__end "$(cat "${device%/device}/helper.pid" 2>/dev/null)"
    done
    netbed__end "$(netbed_helper_pid)"
    [ -n "$ns" ] && ip netns del "$ns" 2>/dev/null
    rm -rf "$NETBED_DIR"
    NETBED_DIR=
}
