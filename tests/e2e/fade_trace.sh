# Reading what the driver's "trace WIN MS" saw of the popup: one record for
# the state at the start and one for each change of visibility or alpha,
# "t=MS<TAB>visible=0|1<TAB>alpha=N", the last with end=1. Sourced by the
# tests of the popup's fades (after lib.sh); not a test of its own.
#
# A fade-in sets alpha 0, shows the window, then 2, 10, 18, ... up to the
# opacity A and A itself at the end; a fade-out sets A, A - 8, ... down to 2
# or more, hides the window and puts A back. The driver samples about every
# millisecond but a busy machine may make it miss steps, so a trace is
# checked as a sub-sequence of those steps.

# trace_rows TRACE: "T VISIBLE ALPHA" a line, the end record included.
trace_rows() {
    printf '%s\n' "$1" | sed -n 's/^t=\([0-9]*\)\tvisible=\([01]\)\talpha=\(-\{0,1\}[0-9]*\).*/\1 \2 \3/p'
}

# trace_change TRACE VISIBLE ALPHA: the time of the first record whose state
# is not (VISIBLE, ALPHA); nothing when the state never left it.
trace_change() {
    trace_rows "$1" | awk -v v="$2" -v a="$3" '$2 != v || $3 != a { print $1; exit }'
}

# trace_end TRACE: "VISIBLE ALPHA" when the trace ended.
trace_end() {
    printf '%s\n' "$1" | grep -P '\tend=1' | sed -n 's/^t=[0-9]*\tvisible=\([01]\)\talpha=\(-\{0,1\}[0-9]*\).*/\1 \2/p'
}

# trace_fade in|out ALPHA TRACE: checks the records from the first change on
# against the steps of one fade; prints "ok N" (N = steps seen between the
# two ends) or "bad: why".
trace_fade() {
    trace_rows "$3" | awk -v dir="$1" -v A="$2" '
        NR == 1 { v0 = $2; a0 = $3; pv = $2; pa = $3; next }
        !moved && $2 == v0 && $3 == a0 { next }
        {
            # A fade-in starts from alpha 0 whatever the alpha before it.
            firstrow = !moved
            moved = 1
            if (dir == "in") {
                if (pv == 1 && $2 == 0) { bad = "hidden again at t=" $1; exit }
                if ($3 < pa && !firstrow) { bad = "alpha fell from " pa " to " $3 " at t=" $1; exit }
                if ($3 != 0 && $3 != A && ($3 > A || ($3 - 2) % 8 != 0)) { bad = "alpha " $3 " is no step of a fade-in to " A; exit }
                if ($3 > 0 && $3 < A && !seen[$3]++) steps++
            } else {
                if (pv == 0 && $2 == 1) { bad = "shown again at t=" $1; exit }
                if ($2 == 1) {
                    if ($3 > pa) { bad = "alpha rose from " pa " to " $3 " at t=" $1; exit }
                    if ($3 < 2 || (A - $3) % 8 != 0) { bad = "alpha " $3 " is no step of a fade-out from " A; exit }
                    if ($3 < A && !seen[$3]++) steps++
                } else if ($3 != A && ($3 < 2 || (A - $3) % 8 != 0)) {
                    bad = "hidden at alpha " $3; exit
                }
            }
            pv = $2; pa = $3
        }
        END {
            if (bad != "") { print "bad: " bad; exit }
            if (!moved) { print "bad: no fade at all"; exit }
            want = (dir == "in") ? 1 : 0
            if (pv != want || pa != A) { print "bad: ended at visible=" pv " alpha=" pa; exit }
            print "ok " steps
        }'
}

# e2e_check_fade WHAT in|out ALPHA TRACE: one check; a fade must show at least
# two of its steps, which tells it from a jump.
e2e_check_fade() {
    local result
    result=$(trace_fade "$2" "$3" "$4")
    case $result in
    "ok "*)
        if [ "${result#ok }" -ge 2 ]; then
            e2e_log "ok: $1: a fade-$2 to $3 (${result#ok } steps seen)"
        else
            e2e_fail "$1: only ${result#ok } step(s) of a fade-$2 seen: $(printf '%s\n' "$4" | tr '\n' ' ')"
        fi
        ;;
    *) e2e_fail "$1: ${result#bad: }: $(printf '%s\n' "$4" | tr '\n' ' ')" ;;
    esac
}

# tick_of MS PERIOD_MS: the tick a time falls on, the tick at 0 being 0.
tick_of() {
    echo $((($1 + $2 / 2) / $2))
}

# e2e_check_fade_on_tick WHAT in|out ALPHA PERIOD_MS TICK TRACE: the popup,
# hidden (in) or shown (out) at ALPHA when the trace began, starts its fade
# on tick TICK of a clock that ticks every PERIOD_MS from 0, the time of
# the mark; and it is a fade.
e2e_check_fade_on_tick() {
    local what=$1 dir=$2 alpha=$3 period=$4 tick=$5 trace=$6 from=0 start
    [ "$dir" = out ] && from=1
    start=$(trace_change "$trace" $from "$alpha")
    if [ -z "$start" ]; then
        e2e_fail "$what: no fade-$dir at all: $(printf '%s\n' "$trace" | tr '\n' ' ')"
        return
    fi
    e2e_check_eq "$what: the fade-$dir starts on tick (from 0)" "$tick" "$(tick_of "$start" "$period")"
    e2e_check_fade "$what" "$dir" "$alpha" "$trace"
}
