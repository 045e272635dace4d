#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the game measured against a bare Qt program with the same widget tree, headless
# and under a real X server, then what the game costs while it sits idle.
#   bench/startup.sh BUILD_DIR
set -euo pipefail
# Every figure is read from what hyperfine, time and the kernel print, and worked out and
# printed by awk: all in the C locale, whatever the user's.
export LC_ALL=C
. "$(dirname "$0")/../tests/xvfb.sh"

build=$(realpath "${1:?usage: bench/startup.sh BUILD_DIR}")
game=$build/bench/startup
floor=$build/bench/floor
quintor=$build/ui/quintor
for program in "$game" "$floor" "$quintor"; do
    [ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

xvfb_work
# The game reads and writes its high-score files in the working directory.
cd "$work"

ratio_goal=1.10
rss_goal_kib=5120
results=$work/results

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
median_of() { awk -F, -v name="$2" '$1 == name { print $4 }' "$1"; }

# Median of five peak resident set sizes, in KiB.
peak_rss()
{
    for _ in 1 2 3 4 5; do
        /usr/bin/time -v "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
    done | sort -n | sed -n 3p
}

compare()
{
    local platform=$1
    hyperfine --shell=none --warmup 3 --min-runs 20 --style basic \
        --export-csv "$work/$platform.csv" -n game "$game" -n floor "$floor"
    local game_median floor_median game_rss floor_rss
    game_median=$(median_of "$work/$platform.csv" game)
    floor_median=$(median_of "$work/$platform.csv" floor)
    game_rss=$(peak_rss "$game")
    floor_rss=$(peak_rss "$floor")
    awk -v p="$platform" -v g="$game_median" -v f="$floor_median" -v goal="$ratio_goal" 'BEGIN {
        r = g / f
        printf "%-9s median wall: game %.1f ms, floor %.1f ms, ratio %.3f (goal <= %.2f) %s\n",
            p, g * 1000, f * 1000, r, goal, (r <= goal ? "ok" : "MISSED") }' >>"$results"
    awk -v p="$platform" -v g="$game_rss" -v f="$floor_rss" -v goal="$rss_goal_kib" 'BEGIN {
        d = g - f
        printf "%-9s peak RSS: game %d KiB, floor %d KiB, difference %d KiB (goal <= %d) %s\n",
            p, g, f, d, goal, (d <= goal ? "ok" : "MISSED") }' >>"$results"
}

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

echo "== QT_QPA_PLATFORM=offscreen"
export QT_QPA_PLATFORM=offscreen
compare offscreen
echo "== Xvfb"
start_xvfb
export QT_QPA_PLATFORM=xcb
compare xvfb
idle_cost
echo "== Results"
sed 's/^/  /' "$results"
