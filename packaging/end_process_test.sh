#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install check ends the game it started with end_process: that must come back, within
# its bound, for a zombie nobody reaps and for a process that does not heed SIGTERM.
#   end_process_test.sh
set -u
. "$(dirname "$0")/end_process.sh"
failures=0
scratch=$(mktemp -d)
keepers=()
cleanup()
{
    for pid in "${keepers[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail()
{
    echo "FAIL [$case]: $*" >&2
    failures=$((failures + 1))
}

# Ends the process within twice the bound, or says it hung.
check_ends()
{
    local pid=$1 status=0
    timeout 10 bash -c '. "$1"; end_process "$2"' sh "$(dirname "$0")/end_process.sh" "$pid" ||
        status=$?
    [ "$status" -eq 0 ] || { fail "end_process $pid did not come back (status $status)"; return; }
    ended "$pid" || fail "process $pid still runs"
}

case=zombie-nobody-reaps
# Started apart from the shell's jobs, which would report each kill.
# The zombie's parent execs a program that never waits for its children.
sh -c 'sleep 0 & echo $! >"$1"; exec sleep 30' sh "$scratch/zombie" &
keepers+=($!)
disown
for _ in $(seq 100); do
    [ -s "$scratch/zombie" ] && [ "$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$(cat "$scratch/zombie")/stat" 2>/dev/null)" = Z ] &&
        break
    sleep 0.05
done
check_ends "$(cat "$scratch/zombie")"

case=deaf-to-term
sh -c 'trap "" TERM; echo >"$1"; while :; do sleep 0.1; done' sh "$scratch/deaf" &
deaf=$!
keepers+=("$deaf")
disown
for _ in $(seq 100); do [ -s "$scratch/deaf" ] && break; sleep 0.05; done
check_ends "$deaf"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
