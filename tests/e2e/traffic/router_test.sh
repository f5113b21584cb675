#!/usr/bin/env bash
# A router counted as the connection: the real pelmora.exe asks Debian's own
# daemons, miniupnpd (UPnP IGD) and snmpd (net-snmp), which run in a network
# namespace of their own, the router's, joined to the program's by a veth
# pair (lan0 here, lan1 there). Behind the router a PPP link (wan0) moves the
# household's traffic. Two runs, one per protocol; in each the stores end up
# holding exactly what wan0's /sys counters moved between the program's
# baseline and the end, through the daemon made again (a new process, the
# same device), and through a daemon stopped mid-run, with traffic while it
# is away, that comes back. The UPnP run crosses 2^32 on the 32-bit counter.
# The SNMP run begins counting the router's lo, and wan0 is chosen in the
# connections window as a user does: the router's address typed, wan0 picked
# from the list of interfaces the real snmpd names, added, lo unchecked,
# Enter. During that run the window also lists the IGD its search finds, by
# its friendly name and address, and warns when this PC's own connection is
# checked beside the router.
# The program's own ppp0 moves bytes too; with a router item alone it counts
# none of them.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made or the daemons are missing (a failure with CI=true).
set -u
. "$(dirname "$0")/traffic_lib.sh"
for daemon in miniupnpd snmpd; do
    command -v "$daemon" >/dev/null 2>&1 || PATH=$PATH:/usr/sbin
    command -v "$daemon" >/dev/null 2>&1 || {
        netbed__unavailable "$daemon is not installed (scripts/setup installs it)"
        exit $?
    }
done
tr_enter_namespace "$@"
E2E_TIMEOUT=${E2E_TIMEOUT:-230}
tr_init

. "$(dirname "$0")/router_bed.sh"
# The router's namespace goes with the test, whatever its end.
trap 'rc=$?; rt_down; (exit $rc); e2e_cleanup' EXIT

# A poll is every 5 s; the agent's cache of counters lasts a few seconds more.
RT_SETTLE=${RT_SETTLE:-11}
settle() { sleep "$RT_SETTLE"; }

# The totals the program keeps: what earlier runs counted (RT_DONE_IN,
# RT_DONE_OUT) and what this one counted of wan0 since its baseline
# (RT_BASE_RX, RT_BASE_TX).
RT_DONE_IN=0
RT_DONE_OUT=0
expect() {
    rt_counters
    local in=$((RT_DONE_IN + RT_RX - RT_BASE_RX)) out=$((RT_DONE_OUT + RT_TX - RT_BASE_TX))
    echo "$((in + out)) $in $out"
}

# run ITEM WHAT [AT_END] [CHOOSE]: the program counting the router, with
# traffic on wan0 and on the program's own ppp0, a restart of the daemon and
# an outage; CHOOSE, before any of it, makes the router the connection.
run() {
    local item=$1 name=$2
    e2e_log "== $item"
    rt_counters
    RT_BASE_RX=$RT_RX
    RT_BASE_TX=$RT_TX
    tr_start ${RT_WINEDEBUG:+WINEDEBUG=$RT_WINEDEBUG}
    tr_wait_field 32 0 15000
    tr_fields
    [ -n "${4:-}" ] && "$4"
    # The first answer is the baseline: the bytes before it never count.
    settle
    tr_in 7000
    wan_in 300000
    wan_out 120000
    settle

    e2e_log "== $name made again: a new process, the same device"
    rt_stop "$name"
    wan_in 50000
    rt_start "$name"
    wan_out 40000
    settle

    e2e_log "== $name stopped, traffic meanwhile, then back"
    rt_stop "$name"
    wan_in 90000
    wan_out 30000
    sleep 9 # past a poll and its time-out: the router is not answering
    rt_start "$name"
    settle
    wan_in 250000
    wan_out 64000
    settle

    [ -n "${3:-}" ] && "$3"

    out=$(e2e_driver send "$E2E_TRAYHOST" WM_ENDSESSION 1 0) || e2e_fail "WM_ENDSESSION: $out"
    tr_check_stores "$item" "$(expect)"
    tr_kill9
    read -r _ RT_DONE_IN RT_DONE_OUT < <(expect)
}

# The connections window while the SNMP router counts and miniupnpd answers
# beside it: the IGD found by the search is a line of its own, not checked;
# the PPP rule checked beside the router brings the note that this PC's
# traffic would count twice; Esc drops it all.
window_check() {
    local win list rec found lines note gw
    e2e_driver command "$E2E_TRAYHOST" 6 >/dev/null
    e2e_driver wait-visible "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null || e2e_fatal "no connections window"
    win=$(e2e_field "$(e2e_driver window "$E2E_CONNECTIONS_CLASS")" hwnd)
    list=$(e2e_field "$(e2e_driver control "$win" 402)" hwnd)
    for _ in $(seq 40); do
        lines=$(e2e_driver list-items "$win" 402)
        # by the friendly name the daemon serves, once its description is read
        found=$(e2e_record_with "$lines" c0 "Household router ($RT_LAN)")
        [ -n "$found" ] && break
        sleep 0.25
    done
    e2e_log "$lines"
    e2e_check_eq "the IGD found by the search: its kind, not checked" "роутер UPnP, найден 0" \
        "$(e2e_field "$found" c1) $(e2e_field "$found" checked)"
    # The SNMP router's field offers this PC's default gateway, as the
    # route table of the program's namespace has it.
    gw=$(ip -4 route show default | awk '{ for (i = 1; i < NF; i++) if ($i == "via") { print $(i + 1); exit } }')
    e2e_check "the bed has a default route through a gateway" test -n "$gw"
    e2e_check_eq "the SNMP router's field holds the default gateway" "$gw" \
        "$(e2e_driver text "$win" 407)"
    rec=$(e2e_record_with "$lines" c1 "роутер")
    e2e_check_eq "the SNMP router counted: checked" "1" "$(e2e_field "$rec" checked)"
    e2e_check_eq "no note while only the router is checked" "" "$(e2e_driver text "$win" 405)"
    e2e_driver post "$list" WM_KEYDOWN 0x20 0 >/dev/null # the PPP rule, the first line
    note=""
    for _ in $(seq 20); do
        note=$(e2e_driver text "$win" 405)
        [ -n "$note" ] && break
        sleep 0.25
    done
    e2e_check "the note says this PC's traffic would count twice" \
        sh -c "printf '%s' '$note' | grep -q 'посчитан дважды'"
    e2e_driver post "$list" WM_KEYDOWN 0x1B 0 >/dev/null
    e2e_driver wait-hidden "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null ||
        e2e_fail "Esc did not close the window"
}

# The router's wan0 chosen from the list of its interfaces that the connections
# window asks snmpd for: the router's address typed over the default
# gateway, Tab to the list, Down until wan0 shows, Enter adds it; Space
# unchecks the router's lo; Enter takes the choice.
pick_wan0() {
    local win list field box want text rec cmds=() i k
    e2e_driver command "$E2E_TRAYHOST" 6 >/dev/null
    e2e_driver wait-visible "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null || e2e_fatal "no connections window"
    win=$(e2e_field "$(e2e_driver window "$E2E_CONNECTIONS_CLASS")" hwnd)
    list=$(e2e_field "$(e2e_driver control "$win" 402)" hwnd)
    field=$(e2e_field "$(e2e_driver control "$win" 407)" hwnd)
    box=$(e2e_field "$(e2e_driver control "$win" 412)" hwnd)
    # The IGD the search finds comes as a line of its own, which lays the
    # list out again: the keys below wait for it.
    for ((k = 0; k < 40; k++)); do
        [ -n "$(e2e_record_with "$(e2e_driver list-items "$win" 402)" c0 "Household router ($RT_LAN)")" ] && break
        sleep 0.25
    done
    cmds=("send $field 0x00B1 0 -1") # EM_SETSEL: the gateway's text replaced
    for ((i = 0; i < ${#RT_LAN}; i++)); do
        cmds+=("post $field WM_CHAR $(printf '%d' "'${RT_LAN:i:1}")")
    done
    e2e_driver_batch "${cmds[@]}" >/dev/null
    for k in 1 2 3; do e2e_driver post "$list" WM_KEYDOWN 9 0 >/dev/null; done
    e2e_check_eq "Tab thrice: the focus on the router's interfaces" 412 \
        "$(e2e_field "$(e2e_driver focus "$win")" id)"
    want="$(netbed_on wan0 netbed_ifindex): wan0"
    for ((k = 0; k < 60; k++)); do
        text=$(e2e_driver text "$win" 412)
        [ "$text" = "$want" ] && break
        # the walk's line first, then the interfaces from the first on
        [ "$text" = "Запрос интерфейсов…" ] || e2e_driver post "$box" WM_KEYDOWN 0x28 0 >/dev/null
        sleep 0.25
    done
    e2e_check_eq "the router's list names wan0" "$want" "$text"
    e2e_driver post "$box" WM_KEYDOWN 0x0D 0 >/dev/null
    for ((k = 0; k < 20; k++)); do
        rec=$(e2e_record_with "$(e2e_driver list-items "$win" 402)" c0 "snmp://$RT_LAN/${want%%:*}")
        [ -n "$rec" ] && break
        sleep 0.25
    done
    e2e_check_eq "Enter adds the chosen interface, checked" 1 "$(e2e_field "$rec" checked)"
    rec=$(e2e_record_with "$(e2e_driver list-items "$win" 402)" c0 "snmp://$RT_LAN/1")
    for ((k = 0; k < $(e2e_field "$rec" item); k++)); do
        e2e_driver post "$list" WM_KEYDOWN 0x28 0 >/dev/null
    done
    e2e_driver post "$list" WM_KEYDOWN 0x20 0 >/dev/null
    e2e_driver post "$list" WM_KEYDOWN 0x0D 0 >/dev/null
    e2e_driver wait-hidden "$E2E_CONNECTIONS_CLASS" 5000 >/dev/null || e2e_fail "Enter did not take the choice"
    tr_wait_reg_value Connections "snmp://$RT_LAN/${want%%:*}" 20
    e2e_check_eq "the setting holds the router's wan0 alone" "snmp://$RT_LAN/${want%%:*}" \
        "$(tr_reg_value Connections)"
}

rt_up
e2e_store_totals 0 0 0
e2e_log "router namespace $RT_NS, wan0 ifindex $(netbed_on wan0 netbed_ifindex)"

# UPnP: the WAN's received bytes just short of 2^32 at the baseline, so the
# 32-bit counter of the service wraps while the program counts.
rt_counters
wan_in $((4294967296 - 200000 - RT_RX))
rt_start upnp
e2e_store_settings "Connections=upnp://$RT_LAN"
run "upnp://$RT_LAN" upnp
rt_counters
e2e_check "the UPnP run crossed 2^32 on wan0" [ "$RT_RX" -gt 4294967296 ]
rt_stop upnp

rt_start snmp
rt_start upnp # found by the window's search
e2e_store_settings "Connections=snmp://$RT_LAN/1" "SnmpCommunity=$RT_COMMUNITY"
run "snmp://$RT_LAN/N" snmp window_check pick_wan0
e2e_check "the community is in no log of the program" \
    sh -c "! grep -rqs '$RT_COMMUNITY' '$E2E_WORK'/pelmora*.log"

e2e_done
