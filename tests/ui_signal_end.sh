#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game itself, ended from outside while its finished game waits for the table: on an X
# server of its own, a whole game is played with the keys while another process holds the
# table's lock.  Then the ending comes, a signal or the display's end, and nobody clicks.
#   tests/ui_signal_end.sh GAME TERM|HUP|INT|QUIT|display|wayland|reconnect freed|held
# A signal is sent twice, the second time during the game's wait.
# wayland: the game is a client of a Wayland compositor of its own, shown in a window of the X
# server, and the compositor's end is the ending.  reconnect: the same, with Qt asked to connect
# to a compositor that takes the old one's place, where none comes.
# freed: the lock is let go within the game's wait, and the entry must be saved.
# held:  the lock is kept, and the game must say on stderr that the table was not saved.
# Either way the game must be gone within 5 s of the ending, on its own.
set -euo pipefail

game=$(realpath "$1")
ending=$2
lock=$3
. "$(dirname "$0")/xvfb.sh"
tools=(Xvfb xdotool flock)
compositor=
case $ending in wayland | reconnect) compositor=weston ;; esac
[ -z "$compositor" ] || tools+=(weston)
missing=$(missing_tools "${tools[@]}")
if [ -n "$missing" ]; then
    # Packages xvfb, xdotool, util-linux and weston.
    echo "ui_signal_end.sh: SKIPPED, not installed:$missing"
    exit 77
fi

xvfb_work
start_xvfb

fail()
{
    echo "ui_signal_end.sh: $ending, lock $lock: $*" >&2
    [ ! -s "$work/game.log" ] || sed 's/^/  game: /' "$work/game.log" >&2
    exit 1
}

# The X server's window that the keys go to: the game's own, or the compositor's, which hands
# them to its one client.  The compositor logs every request, so that the game's first frame
# can be told from outside.
shown_by=(--name "Orvel's Quintor")
weston_pid=
if [ -n "$compositor" ]; then
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=quintor-test
    [ "$ending" != reconnect ] || export QT_WAYLAND_RECONNECT=1
    weston --backend=x11-backend.so --shell=kiosk-shell.so --width=1000 --height=900 \
        --socket="$WAYLAND_DISPLAY" --no-config --logger-scopes=log,proto \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    ended_at_exit+=("$weston_pid")
    shown_by=(--classname weston)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; exit 1; }
fi

mkdir "$work/table"
cd "$work/table"

# The lock file as the game makes it, held here as another copy of the game saving would.
(umask 077 && : >.quintor.lock)
exec 9<.quintor.lock
flock -x 9
# A job in the background of a script starts with SIGINT and SIGQUIT ignored, which the game
# keeps; a player's Ctrl+C or Ctrl+\ reaches a game started in the foreground.
LC_ALL=C env --default-signal=INT,QUIT "$game" 9<&- >"$work/game.log" 2>&1 &
game_pid=$!
ended_at_exit+=("$game_pid")

window=$(timeout 20 xdotool search --sync "${shown_by[@]}" | head -n 1)
[ -n "$window" ] || fail "the game's window never came up"
xdotool windowfocus --sync "$window"
if [ -n "$compositor" ]; then
    # Shown once the game's window has its title and a first frame attached.
    first_frame='/set_title\("Orvel.s Quintor"\)/ { titled = 1 }
                 titled && /\.attach\(wl_buffer/ { shown = 1; exit }
                 END { exit !shown }'
    for _ in $(seq 200); do
        awk "$first_frame" "$work/weston.log" && break
        if ! kill -0 "$game_pid" 2>/dev/null; then
            if grep -q 'platform plugin "wayland"' "$work/game.log"; then
                # Package qt6-wayland.
                echo "ui_signal_end.sh: SKIPPED, Qt has no Wayland platform here"
                exit 77
            fi
            fail "the game ended before its window came up"
        fi
        sleep 0.1
    done
    awk "$first_frame" "$work/weston.log" || fail "the game's window never came up"
fi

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
# entry found in the files after the ending is what shows that the game had finished.
wait "$watcher_pid" || true
ended_at_exit=("$game_pid" ${weston_pid:+"$weston_pid"})
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its ending"
[ ! -e scores.dat ] || fail "the table was saved while another process held its lock"

if [ "$ending" = display ]; then
    kill "$xvfb_pid"
    xvfb_pid=
elif [ -n "$compositor" ]; then
    kill "$weston_pid"
else
    kill -"$ending" "$game_pid"
fi
ended=$(date +%s%N)
if [ "$ending" != display ] && [ -z "$compositor" ]; then
    # Sent again, as an impatient player or a session ending does, while the game still waits.
    sleep 0.2
    kill -"$ending" "$game_pid" 2>/dev/null || fail "the game ended at once, without waiting"
fi
if [ "$lock" = freed ]; then
    # The game waits for the lock a few seconds before it gives up; it is let go well within.
    sleep 0.3
    exec 9<&-
fi

for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game was still there 5 s after its ending"
fi
status=0
wait "$game_pid" || status=$?
ended_at_exit=(${weston_pid:+"$weston_pid"})
exec 9<&-
took=$((($(date +%s%N) - ended) / 1000000))

# Ended by a signal, the game ends as it was told to: with status 0.  Qt itself ends a game
# whose X server went away, with status 1, and so does the game when its compositor went away.
expected=0
[ "$ending" != display ] && [ -z "$compositor" ] || expected=1
[ "$status" = "$expected" ] || fail "the game ended with status $status, not $expected"

not_saved=$(grep -c 'The high-score table could not be saved.' "$work/game.log" || true)
if [ "$lock" = freed ]; then
    # The table was empty: the finished game is the first place, under the name Play Options had.
    scores=$(cat scores.dat 2>/dev/null || true)
    names=$(cat names.dat 2>/dev/null || true)
    [[ $scores =~ ^[0-9]+,0,0,0,0$'\r'$ ]] || fail "scores.dat holds '$scores'"
    [[ $names == '"Player 1",,,,'$'\r' ]] || fail "names.dat holds '$names'"
    [ "$not_saved" = 0 ] || fail "the game said the saved table was not saved"
    echo "ui_signal_end.sh: saved on $ending in $took ms: $scores / $names"
else
    [ ! -e scores.dat ] || fail "the table was saved while another process held its lock"
    [ "$not_saved" = 1 ] || fail "the game did not say once on stderr that the table was not saved"
    line=$(grep 'The high-score table could not be saved.' "$work/game.log")
    [ "$line" = "quintor: The high-score table could not be saved." ] || fail "stderr said '$line'"
    echo "ui_signal_end.sh: told on stderr after $ending in $took ms: $line"
fi
