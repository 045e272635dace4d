#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game itself, told to end by a signal while its finished game waits for the table: on an
# X server of its own, a whole game is played with the keys, while another process holds the
# table's lock.  Then the signal comes, the lock is let go, and the game must save the entry
# and end with status 0.
#   tests/ui_signal_end.sh GAME TERM|HUP
set -euo pipefail

game=$(realpath "$1")
signal=$2
. "$(dirname "$0")/xvfb.sh"
missing=$(missing_tools Xvfb xdotool flock)
if [ -n "$missing" ]; then
    # Packages xvfb, xdotool and util-linux.
    echo "ui_signal_end.sh: SKIPPED, not installed:$missing"
    exit 77
fi

xvfb_work
start_xvfb

fail()
{
    echo "ui_signal_end.sh: $*" >&2
    exit 1
}

mkdir "$work/table"
cd "$work/table"

# The lock file as the game makes it, held here as another copy of the game saving would.
(umask 077 && : >.quintor.lock)
exec 9<.quintor.lock
flock -x 9
"$game" 9<&- >"$work/game.log" 2>&1 &
game_pid=$!
ended_at_exit+=("$game_pid")

window=$(timeout 20 xdotool search --sync --name "Orvel's Quintor" | head -n 1)
[ -n "$window" ] || fail "the game's window never came up"
xdotool windowfocus --sync "$window"

# The finished game's save begins by opening the lock file and holds it open while it waits a
# moment for the lock; no other step of a game opens it.  Watched from before the first key.
table=$(pwd -P)
(
    for _ in $(seq 1500); do
        open=$(find /proc/"$game_pid"/fd -maxdepth 1 -lname "$table/.quintor.lock" 2>/dev/null)
        if [ -n "$open" ]; then
            : >"$work/saving"
            break
        fi
        sleep 0.01
    done
) 9<&- &
watcher_pid=$!
ended_at_exit+=("$watcher_pid")

# Play Options' Okay, which leaves the focus on the cup.  Then the first turn: a roll, Tab to
# the dice and on to the scorecard, whose top row takes the score; each later turn a roll and
# the next row down.  Each key waits for the one before, as the rolls take their time.
keys=(Tab Tab space r Tab Tab space)
for _ in $(seq 11); do
    keys+=(r Down space)
done
# The first key must find Play Options' name box focused, which a loaded machine takes a while
# to come to once the window is mapped.
sleep 2
for key in "${keys[@]}"; do
    xdotool key --window "$window" "$key"
    sleep 0.3
done
# The watcher's look at the descriptors can miss the moment on a loaded machine; then the
# entry found in the files after the signal is what shows that the game had finished.
wait "$watcher_pid" || true
ended_at_exit=("$game_pid")
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the signal: $(cat "$work/game.log")"
[ ! -e scores.dat ] || fail "the table was saved while another process held its lock"
kill -"$signal" "$game_pid"
# The game waits for the lock a few seconds before it gives up; it is let go well within them.
sleep 0.5
exec 9<&-

status=0
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not end after SIG$signal"
fi
wait "$game_pid" || status=$?
ended_at_exit=()
# What the game said on its way out tells why, a sanitizer's report among it.
[ "$status" = 0 ] || fail "the game ended with status $status after SIG$signal: $(cat "$work/game.log")"

# The table was empty: the finished game is the first place, under the name Play Options had.
scores=$(cat scores.dat 2>/dev/null || true)
names=$(cat names.dat 2>/dev/null || true)
[[ $scores =~ ^[0-9]+,0,0,0,0$'\r'$ ]] || fail "scores.dat holds '$scores'"
[[ $names == '"Player 1",,,,'$'\r' ]] || fail "names.dat holds '$names'"
echo "ui_signal_end.sh: saved on SIG$signal: $scores / $names"
