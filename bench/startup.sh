#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the game measured against a bare Qt program with the same widget tree under a
# real X server, then what the game costs while it sits idle.  The two start in turn, so that a
# machine's load weighs on both alike, on two cores and on four, with no accessibility bus and
# with one, and with the session bus pointed at nothing so that none is started by chance.  Each
# start is timed up to its first frame, and its memory taken then.
#   bench/startup.sh BUILD_DIR [ROUNDS]          (a build with QUINTOR_BUILD_BENCH=ON)
#   BEFORE=OTHER_BUILD_DIR bench/startup.sh ...  also starts another build's game in turn
set -euo pipefail
# Every figure is read from what hyperfine, time and the kernel print, and worked out and
# printed by awk: all in the C locale, whatever the user's.
export LC_ALL=C
. "$(dirname "$0")/../tests/xvfb.sh"

build=$(realpath "${1:?usage: bench/startup.sh BUILD_DIR [ROUNDS]}")
script=$(realpath "$0")
rounds=${2:-31}
game=$build/bench/startup
floor=$build/bench/floor
quintor=$build/ui/quintor
before=${BEFORE:+$(realpath "$BEFORE")/bench/startup}
for program in "$game" "$floor" "$quintor" ${before:+"$before"}; do
    [ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

ratio_goal=0.85
rss_goal_kib=2048

# One line: each program's median time to its first frame and memory then, the game's over
# the floor's.  Three unmeasured rounds first.
interleaved()
{
    local label=$1 cores=$2 times=$work/times.$1.$2 who program start out
    : >"$times"
    for round in $(seq $((rounds + 3))); do
        for who in floor game ${before:+before}; do
            case $who in floor) program=$floor ;; game) program=$game ;; *) program=$before ;; esac
            start=$(date +%s%N)
            out=$(taskset -c "$cores" "$program" 2>/dev/null)
            [ "$round" -le 3 ] || awk -v who="$who" -v start="$start" '/^first frame at/ {
                sub(",", "", $4); printf "%s %.3f %d %s\n", who, ($4 - start) / 1e6, $6, $9 }' \
                <<<"$out" >>"$times"
        done
    done
    awk -v label="$label" -v cores="$cores" -v goal="$ratio_goal" -v rss_goal="$rss_goal_kib" '
        { ms[$1] = ms[$1] " " $2; kib[$1] = kib[$1] " " $3; cpu[$1] = cpu[$1] " " $4 }
        function median(list,   n, v, i, j, t) {
            n = split(list, v, " ")
            for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) {
                t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return v[int((n + 1) / 2)] }
        END {
            f = median(ms["floor"]); g = median(ms["game"]); d = median(kib["game"]) - median(kib["floor"])
            line = sprintf("%-9s %s cores: first frame: game %.1f ms, floor %.1f ms, ratio %.3f (goal <= %.2f) %s; cpu ratio %.3f; memory then %+d KiB (goal <= %d) %s",
                label, cores, g, f, g / f, goal, (g / f <= goal ? "ok" : "MISSED"),
                median(cpu["game"]) / median(cpu["floor"]), d, rss_goal, (d <= rss_goal ? "ok" : "MISSED"))
            if ("before" in ms) {
                b = median(ms["before"])
                line = line sprintf("; before: %.1f ms, ratio %.3f, cpu ratio %.3f, memory %+d KiB", b,
                    b / f, median(cpu["before"]) / median(cpu["floor"]),
                    median(kib["before"]) - median(kib["floor"]))
            }
            print line }' "$times"
}

# Run again within a session bus of its own, with the desktop's accessibility bus on it.
if [ "${3:-}" = --with-bus ]; then
    work=$4 DISPLAY=$5
    interleaved "a11y bus" 0-1
    interleaved "a11y bus" 0-3
    exit
fi

export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
xvfb_work
# The game reads and writes its high-score files in the working directory.
cd "$work"
results=$work/results

window_is_up()
{
    xwininfo -display "$DISPLAY" -name "Orvel's Quintor" 2>/dev/null | grep -q 'IsViewable'
}

# utime+stime in clock ticks for the whole process, then voluntary and involuntary context
# switches summed over its threads.
process_cost()
{
    local pid=$1
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"
    cat /proc/"$pid"/task/*/status | awk '
        /^voluntary_ctxt_switches/ { v += $2 }
        /^nonvoluntary_ctxt_switches/ { n += $2 }
        END { print v, n }'
}

idle_cost()
{
    "$quintor" >"$work/quintor.log" 2>&1 &
    idle_pid=$!
    ended_at_exit=("$idle_pid")
    if command -v xwininfo >/dev/null; then
        for _ in $(seq 200); do
            window_is_up && break
            sleep 0.05
        done
        window_is_up || { echo "startup.sh: the game's window never came up" >&2; exit 1; }
    else
        echo "(xwininfo not found, package x11-utils: waiting 3 s for the window instead)" >>"$results"
        sleep 3
    fi
    # Let the work that start-up leaves for after the first frame finish first.
    sleep 1
    local before after ticks threads
    before=$(process_cost "$idle_pid")
    sleep 5
    after=$(process_cost "$idle_pid")
    threads=$(ls /proc/"$idle_pid"/task | wc -l)
    ticks=$(getconf CLK_TCK)
    kill "$idle_pid"
    wait "$idle_pid" 2>/dev/null || true
    ended_at_exit=()
    printf '%s\n%s\n' "$before" "$after" | tr '\n' ' ' | awk -v hz="$ticks" -v t="$threads" '{
        cpu = ($4 - $1) * 1000 / hz; vol = $5 - $2; inv = $6 - $3
        printf "xvfb      idle game over 5 s: cpu %.0f ms, voluntary ctxt switches %d, involuntary %d (%d threads) (goal 0 switches) %s\n",
            cpu, vol, inv, t, (vol == 0 ? "ok" : "MISSED") }' >>"$results"
}

# Without -noreset the server resets whenever its last client leaves: between every two
# starts.
Xvfb -displayfd 3 -screen 0 "${xvfb_width}x${xvfb_height}x24" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
echo "== Xvfb, no bus"
interleaved "no bus" 0-1 >>"$results"
interleaved "no bus" 0-3 >>"$results"
echo "== Xvfb, accessibility bus"
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null && exec "$@"' bash "$script" "$build" "$rounds" --with-bus "$work" "$DISPLAY" \
    2>/dev/null | grep ' cores: ' >>"$results" || echo "(no accessibility bus could be started)" >>"$results"
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
idle_cost
echo "== Results"
sed 's/^/  /' "$results"
