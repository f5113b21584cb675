# shellcheck shell=bash
# router_bed.sh: a household router beside the traffic bed, for the tests and
# the benchmark that count a router. Source it after traffic_lib.sh's
# tr_init, then rt_up. The router has a network namespace of its own, joined
# to the program's by a veth pair (lan0 here, 10.77.0.2; lan1 there,
# 10.77.0.1); behind it a PPP link of the bed's helper, wan0, moves the
# household's traffic (wan_in, wan_out, rt_counters). rt_start and rt_stop
# run Debian's own daemons as the router: miniupnpd (upnp) and snmpd (snmp,
# community $RT_COMMUNITY). rt_down ends them and removes the namespace; the
# caller's EXIT trap calls it.

RT_LAN=10.77.0.1     # the router on the household's side
RT_CLIENT=10.77.0.2  # this PC
RT_COMMUNITY=pelmora-bed
RT_NS="pelrtr-$$-${NETBED_DIR##*.}"
RT_DIR="$E2E_WORK/router"
mkdir -p "$RT_DIR"

rt_exec() { ip netns exec "$RT_NS" "$@"; }

rt_down() {
    local name
    for name in upnp snmp; do rt_stop "$name"; done
    ip netns del "$RT_NS" 2>/dev/null
}
# The router's namespace, the veth pair and the WAN link behind it: a PPP
# device of the bed's helper, made as a second device of the bed but inside
# the router's namespace, so that netbed_on wan0 moves and reads its bytes.
rt_up() {
    ip netns add "$RT_NS" || e2e_fatal "no namespace for the router"
    rt_exec ip link set lo up
    ip link add lan0 type veth peer name lan1 netns "$RT_NS" || e2e_fatal "no veth pair"
    echo 1 >/proc/sys/net/ipv6/conf/lan0/disable_ipv6
    rt_exec sh -c 'echo 1 >/proc/sys/net/ipv6/conf/lan1/disable_ipv6'
    ip addr add "$RT_CLIENT/24" dev lan0 && ip link set lan0 up &&
        rt_exec ip addr add "$RT_LAN/24" dev lan1 && rt_exec ip link set lan1 up ||
        e2e_fatal "the veth pair has no addresses"
    # SSDP's group is reached through the router's side; the default route
    # stays ppp0's, so the program's connection does not change.
    ip route add 239.255.255.250/32 dev lan0 || e2e_fatal "no route to the SSDP group"
    rt_exec ip route add 239.255.255.250/32 dev lan1
    local dev="$NETBED_DIR/dev/wan0"
    mkdir -p "$dev" && mkfifo "$dev/control" || e2e_fatal "no room for wan0"
    echo "$RT_NS" >"$dev/ns"
    echo tun >"$dev/mode"
    echo 203.0.113.1 >"$dev/addr"
    echo 203.0.113.2 >"$dev/peer"
    echo 9002 >"$dev/port"
    echo wan0 >"$dev/device"
    netbed_on wan0 netbed__start_helper || e2e_fatal "no WAN link behind the router"
    netbed_on wan0 netbed_mtu 65535 || e2e_fatal "wan0 takes no large frames"
}

rt_start() {
    local name=$1
    case $name in
    upnp)
        cat >"$RT_DIR/miniupnpd.conf" <<EOF
ext_ifname=wan0
listening_ip=lan1
port=5555
enable_upnp=yes
enable_natpmp=no
secure_mode=yes
system_uptime=yes
uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b
friendly_name=Household router
allow 1024-65535 10.77.0.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
EOF
        ip netns exec "$RT_NS" miniupnpd -f "$RT_DIR/miniupnpd.conf" -d \
            -P "$RT_DIR/miniupnpd.pid" >>"$RT_DIR/upnp.log" 2>&1 &
        ;;
    snmp)
        cat >"$RT_DIR/snmpd.conf" <<EOF
agentAddress udp:$RT_LAN:161
rocommunity $RT_COMMUNITY 10.77.0.0/24
EOF
        ip netns exec "$RT_NS" snmpd -f -Lo -C -c "$RT_DIR/snmpd.conf" \
            -p "$RT_DIR/snmpd.pid" >>"$RT_DIR/snmp.log" 2>&1 &
        ;;
    esac
    # ip execs the daemon: this is the daemon's own process.
    echo $! >"$RT_DIR/$name.pid"
}

rt_stop() {
    local pid
    pid=$(cat "$RT_DIR/$1.pid" 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -f "$RT_DIR/$1.pid"
}

# wan0's counters, into RT_RX and RT_TX.
rt_counters() { read -r RT_RX RT_TX < <(netbed_on wan0 netbed_counters); }
wan_in() { netbed_on wan0 netbed_in "$1" || e2e_fail "wan0 could not move $1 bytes in"; }
wan_out() { netbed_on wan0 netbed_out "$1" || e2e_fail "wan0 could not move $1 bytes out"; }
