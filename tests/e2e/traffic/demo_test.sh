#!/usr/bin/env bash
# scripts/run --demo as a newcomer runs it: without root it says why in one
# line and fails; as root, with --screenshot, the program counts the demo's
# traffic (the popup's KB fields of the connection grow between two readings),
# the screenshot is saved, the program ends with exit code 0, and nothing of
# the demo is left: no namespace, nothing in it (its PPP interface goes with
# the helper holding it), no Wine process of the demo's prefix.
#
# Exit 0 when every check holds, 1 on a failed check, 77 where network
# namespaces cannot be made (a failure with CI=true).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/netbed.sh"
. "$here/demo_lib.sh"
. "$here/../lib.sh"
netbed_check || exit $?
[ -f "$NETBED_BIN/iphlpapi.dll" ] || { netbed__unavailable "the test-only iphlpapi.dll was not built"; exit $?; }
[ -n "${PELMORA_DRIVER:-}" ] && [ -f "$PELMORA_DRIVER" ] || e2e_fatal "PELMORA_DRIVER not found"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-demo-test.XXXXXX")
export PELMORA_DEMO_PREFIX=$work/prefix
trap 'demo_stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

e2e_log "== without root"
# The script read through a descriptor opened here: another user may not be
# able to reach the checkout (a clone under a 0700 folder), and bash would
# then fail with 126 before the script says anything.
out=$(cd / && setpriv --reuid=65534 --regid=65534 --clear-groups bash /dev/fd/3 --demo 2>&1 3<"$demo_root/scripts/run")
rc=$?
e2e_check_eq "refused with the script's own exit code" 1 "$rc"
e2e_check_eq "what it says: lines" 1 "$(printf '%s\n' "$out" | wc -l)"
e2e_check "what it says: root and the namespace ($out)" grep -q 'root.*namespace' <<<"$out"

e2e_log "== as root, with a screenshot after a while"
PELMORA_SHOT_DELAY=25 demo_start "$work/run.out" --screenshot "$work/shot.png"
demo_wait_up || e2e_fatal "the demo did not come up: $(cat "$work/run.out")"
e2e_log "namespace $DEMO_NS, display $DEMO_DISPLAY, prefix $DEMO_PREFIX"
[ "$DEMO_PREFIX" = "$PELMORA_DEMO_PREFIX" ] || e2e_fail "the demo ran in $DEMO_PREFIX"

rec=$(demo_driver wait-window "$E2E_POPUP_CLASS" 30000) || e2e_fatal "no popup: $rec"
popup=$(e2e_field "$rec" hwnd)
demo_driver wait-visible "$popup" 10000 >/dev/null || e2e_fail "the popup is not shown (display mode 3)"
# Fields 32 and 34: KB in and out on this connection. A pause of the traffic
# lasts at most 4 s, so two readings 5 s apart straddle some of it.
read_kb() { demo_driver text "$popup" 32; demo_driver text "$popup" 34; }
number() { [[ $1 =~ ^[0-9]+$ ]]; }
for ((i = 0; i < 40; i++)); do
    mapfile -t first < <(read_kb)
    number "${first[0]:-}" && number "${first[1]:-}" && break
    sleep 0.5
done
sleep 5
mapfile -t second < <(read_kb)
e2e_log "fields 32, 34: ${first[*]} then ${second[*]}"
e2e_check "KB in grew: ${first[0]:-} -> ${second[0]:-}" \
    test "${second[0]:-0}" -gt "${first[0]:-0}" 2>/dev/null
e2e_check "KB out grew: ${first[1]:-} -> ${second[1]:-}" \
    test "${second[1]:-0}" -gt "${first[1]:-0}" 2>/dev/null
pids=$(demo_ns_pids)
e2e_log "in the namespace: $(printf '%s ' $pids)"

demo_wait_end 90 || e2e_fatal "scripts/run still runs 90 s later"
e2e_log "$(cat "$work/run.out")"
e2e_check_eq "exit code of scripts/run" 0 "$DEMO_RC"
e2e_check "said the program ended with 0" grep -qx 'run: pelmora.exe ended with exit code 0' "$work/run.out"
e2e_check_eq "the screenshot" "PNG 1024x768" "$(identify -format '%m %wx%h' "$work/shot.png" 2>&1)"
e2e_check_eq "left behind" "" "$(demo_leftovers "$pids")"
e2e_done
