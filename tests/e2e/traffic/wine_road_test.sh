#!/usr/bin/env bash
# The road that the program's traffic takes under Wine, walked with a probe
# instead of the program: a PPP-type kernel interface in a namespace of the
# test's own, Wine's GetIfTable and InternetGetConnectedState seen by a
# program named pelmora.exe for which the test-only iphlpapi.dll stands in
# the prefix's system directory.
#
#   NETBED_BIN=<build dir> wine_road_test.sh [tun|tap]
#
# Exit 0 when every check holds, 1 on a failed check, 77 when namespaces or
# Wine are not to be had here (a failure instead with CI=true).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/traffic/netbed.sh
. "$here/netbed.sh"

mode=${1:-tun}
netbed_check || exit $?
command -v wine >/dev/null 2>&1 || {
    netbed__unavailable "wine is missing"
    exit $?
}
[ -f "$NETBED_BIN/iphlpapi_wine.dll" ] || {
    netbed__unavailable "no copy of Wine's iphlpapi.dll (Wine was not found when building)"
    exit $?
}
for f in probe_iftable.exe iphlpapi.dll; do
    [ -f "$NETBED_BIN/$f" ] || {
        echo "wine_road_test: $NETBED_BIN/$f is missing" >&2
        exit 1
    }
done

failures=0
check() { # check DESCRIPTION EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        printf 'ok   %s\n' "$1"
    else
        printf 'FAIL %s: expected [%s], got [%s]\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

prefix=""
cleanup() {
    if [ -n "$prefix" ] && [ -d "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null
        WINEPREFIX=$prefix wineserver -w 2>/dev/null
        rm -rf "$prefix"
    fi
    netbed_teardown
}
trap cleanup EXIT

netbed_create "$mode" || exit 1
# A prefix of the test's own: a copy of the build's template where the
# project's Wine helpers are at hand, else a fresh one.
if [ -f "${NETBED_WINE_PREFIX_SH:-}" ]; then
    # shellcheck source=/dev/null
    . "$NETBED_WINE_PREFIX_SH"
    pelmora_wine_env
    prefix=$(pelmora_new_prefix) || exit 1
    export WINEPREFIX=$prefix
else
    export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
    prefix=$NETBED_DIR.prefix
    export WINEPREFIX=$prefix
    wineboot -i >/dev/null 2>&1 || {
        echo "wine_road_test: wineboot -i failed" >&2
        exit 1
    }
    wineserver -w
fi
# The wineserver, and with it the nsiproxy that reads the kernel's interface
# table, must run inside the namespace: started there, and kept for the run.
netbed_exec wineserver -p || exit 1

app=$NETBED_DIR/app
plain=$NETBED_DIR/plain
netbed_shim_stage "$app" "$NETBED_BIN/probe_iftable.exe" || exit 1
mkdir -p "$plain" && cp "$NETBED_BIN/probe_iftable.exe" "$plain/probe_iftable.exe"
netbed_shim_register || exit 1

# probe EXE [VAR=VALUE...]: one sample, printed to the log and kept in $sample.
probe() {
    local exe=$1
    shift
    sample=$(netbed_exec env "$@" wine "$exe" 2>/dev/null | tr -d '\r')
    printf '%s\n' "$sample" | sed 's/^/    | /'
}
# field NAME: NAME=value of the row of the interface's current index.
field() {
    printf '%s\n' "$sample" | grep "^row index=$(netbed_ifindex) " |
        sed -n "s/.* $1=\([^ ]*\).*/\1/p"
}
connected() { printf '%s\n' "$sample" | sed -n 's/^connected=\([01]\).*/\1/p'; }
mod32() { echo $(($1 % 4294967296)); }

echo "== Wine's own view (no shim): type and address of the PPP row"
probe "$plain/probe_iftable.exe"
check "type of the PPP row" 23 "$(field type)"
check "Wine gives the PPP row no address" 0 "$(field addrlen)"

echo "== pelmora.exe with the shim: the RAS address, the connection"
probe "$app/pelmora.exe"
check "type" 23 "$(field type)"
check "address filled in" "00-53-45-00-00-00" "$(field addr)"
check "connected with a default route via a gateway" 1 "$(connected)"

echo "== counters follow the kernel's, both directions"
netbed_in 5000 && netbed_out 3000 || failures=$((failures + 1))
read -r rx tx < <(netbed_counters)
probe "$app/pelmora.exe"
check "rx_bytes after 5000 bytes in" 5000 "$rx"
check "tx_bytes after 3000 bytes out" 3000 "$tx"
check "dwInOctets = rx_bytes" "$rx" "$(field in)"
check "dwOutOctets = tx_bytes" "$tx" "$(field out)"
netbed_in 101 && netbed_out 50 || failures=$((failures + 1))
probe "$app/pelmora.exe"
check "dwInOctets after 101 more" $((rx + 101)) "$(field in)"
check "dwOutOctets after 50 more" $((tx + 50)) "$(field out)"
check "helper's own counts" "in=5101 out=3050" "$(netbed_stats | grep -o 'in=[0-9]* out=[0-9]*')"

echo "== the PPP row's status follows the link (what pelmora.exe calls connected)"
check "link up: operational" 5 "$(field oper)"
netbed_link_down
probe "$app/pelmora.exe"
check "link down: not operational" 0 "$(field oper)"
check "link down: WinINet agrees" 0 "$(connected)"
netbed_link_up
probe "$app/pelmora.exe"
check "link back: operational" 5 "$(field oper)"
check "link back with its route: WinINet agrees" 1 "$(connected)"

echo "== the shim's offsets bring a 32-bit wrap near"
read -r rx tx < <(netbed_counters)
probe "$app/pelmora.exe" NETBED_IN_OFFSET=4294967000 NETBED_OUT_OFFSET=4294967295
check "dwInOctets with offset" "$(mod32 $((rx + 4294967000)))" "$(field in)"
check "dwOutOctets with offset" "$(mod32 $((tx + 4294967295)))" "$(field out)"

echo "== the kernel's 64-bit counters reach Wine's rows as their low 32 bits"
netbed_mtu 65535
netbed_in 4294968296 || failures=$((failures + 1))
read -r rx tx < <(netbed_counters)
probe "$app/pelmora.exe"
check "rx_bytes past 2^32" 1 "$((rx > 4294967296))"
check "dwInOctets = rx_bytes mod 2^32" "$(mod32 "$rx")" "$(field in)"

echo "== the interface removed and made again: a new index from 0"
old_index=$(netbed_ifindex)
netbed_iface_recreate || failures=$((failures + 1))
probe "$app/pelmora.exe"
check "a new index" 1 "$(($(netbed_ifindex) != old_index))"
check "new row of type PPP with the address" "23 00-53-45-00-00-00" "$(field type) $(field addr)"
check "new row's counters from 0" "0 0" "$(field in) $(field out)"
check "connected again" 1 "$(connected)"
if printf '%s\n' "$sample" | grep -q "^row index=$old_index "; then
    echo "note: Wine still lists the removed interface as row $old_index (read by name)"
fi

echo "== the test-only iphlpapi.dll taken out of the prefix again"
netbed_shim_unregister || failures=$((failures + 1))
probe "$app/pelmora.exe"
check "pelmora.exe sees Wine's own row again" "23 0" "$(field type) $(field addrlen)"

echo "== result: $failures failed"
[ "$failures" -eq 0 ]
