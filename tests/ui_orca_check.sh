#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader really says of a whole game played by keys: a roll, a die to the cup, a
# score, the score taken back, a box that is already scored, the other eleven rows, the end of
# the game and its table; then the panels from the menus, two of them up and one closed.  The
# screen reader is started after the game, as a player often starts it on a desktop.  It runs
# headless on an X server of its own, with the game, the D-Bus session and its accessibility
# bus, all as one unprivileged user (nobody, when this runs as root).  Its speech
# goes through a speech server of its own to ALSA's null device; the lines it logs as "SPEECH
# OUTPUT" in its debug file are checked, in order.  Each process is stopped by the id it was
# started with, the screen reader never by --replace, which would end every screen reader of
# that user on the machine.
#   tests/ui_orca_check.sh GAME          (KEEP=1 keeps the files, the debug file among them)
set -euo pipefail

game=$(realpath "${1:?usage: tests/ui_orca_check.sh GAME}")
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/orca_session.sh"
missing=$(missing_tools "${orca_tools[@]}")
if [ -n "$missing" ]; then
    # Packages orca, speech-dispatcher(-espeak-ng), xvfb, dbus-daemon, xdotool, util-linux,
    # at-spi2-core.
    echo "ui_orca_check.sh: FAILED, not installed:$missing"
    exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
cleanup()
{
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
start_xvfb

orca_home "$game"

cat >"$home/turn.sh" <<'TURN'
set -u
cd "$HOME/game"
start_speech
./quintor >"$HOME/game.log" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --name "Orvel's Quintor" | head -n 1)
sleep 1
start_orca
sleep 3
xdotool windowfocus --sync "$window"
press()
{
    for keys in "$@"; do
        xdotool key "$keys"
        sleep "${PAUSE:-1.2}"
    done
}
# Past Play Options; the screen reader's own Insert+T, which the game leaves to it; a roll; die 3
# to the cup; down the scorecard from Quintor to Fours and score it; take it back; score it
# again; and once more, which is refused.
press Tab Tab space Insert+t r 3 Tab Tab Down Down Down Down Down Down Down space ctrl+z space \
    space
# The other eleven rows, each after one roll, from the top of the scorecard down.
for row in 0 1 2 3 4 5 6 8 9 10 11; do
    press r Home
    for _ in $(seq "$row"); do PAUSE=0.3 press Down; done
    press space
done
sleep 2
# The table's Okay starts a new game.  About from the menus, How to Play over it by its key,
# and each closed by Escape in turn; How to Play, About from the menus under it, and each
# closed by Escape; then the table from the menus.
press space F10 Right Right Right Return F1 Escape Escape F1 F10 Right Right Right Return \
    Escape Escape F10 Down Down Down Return space
stop "$orca" nudge "the screen reader"
stop "$game" "" "the game"
stop "$speech" "" "the speech server"
TURN

hear_as_nobody turn.sh

if [ ! -s "$home/orca.log" ]; then
    echo "ui_orca_check.sh: FAILED, the screen reader wrote no debug file"
    cat "$home/orca.out" "$home/game.log" 2>/dev/null
    exit 1
fi
# The text of each line, without the quotes and the voice settings after it.
mapfile -t said < <(sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{.*}\$/\1/p" "$home/orca.log")
echo "== What the screen reader said"
printf '  %s\n' "${said[@]}"

# Each line expected is looked for after the one before it; BASH_REMATCH keeps its parts.
failed=0
at=0
heard()
{
    while [ "$at" -lt "${#said[@]}" ]; do
        at=$((at + 1))
        [[ ${said[at - 1]} =~ $1 ]] && return 0
    done
    echo "FAILED: nothing said after that matches: $1"
    failed=1
    return 1
}
check()
{
    [ "$1" = "$2" ] || { echo "FAILED: $3: $1, not $2"; failed=1; }
}
face='([1-6])'
# A message is read as it stands, with no role's name before it: the hidden notification of Qt
# before 6.8 as an announcement of 6.8 and later.  Newer screen readers call a push button a
# button.
told='^'
button='(push )?button'
heard "^Cup $button\\.\$"
if heard "${told}Roll 1 of 3: $face, $face, $face, $face, $face\\.\$"; then
    faces=("${BASH_REMATCH[@]:1}")
    fours=0
    for f in "${faces[@]}"; do [ "$f" != 4 ] || fours=$((fours + 4)); done
fi
if heard "${told}Die 3 in the cup\\. On the board: (.*)\\.\$" && [ -n "${faces:-}" ]; then
    check "${BASH_REMATCH[1]}" "${faces[0]}, ${faces[1]}, ${faces[3]}, ${faces[4]}" \
        "the dice left on the board"
fi
heard "^Fours: open $button\\.\$"
for turn in scored again; do
    if [ "$turn" = again ]; then
        heard "${told}Fours taken back\\. Total 0\\.\$"
    fi
    if heard "${told}Fours: ([0-9]+)\\. Total ([0-9]+)\\. 11 rows open\\.\$" &&
        [ -n "${faces:-}" ]; then
        check "${BASH_REMATCH[1]}" "$fours" "the fours $turn"
        check "${BASH_REMATCH[2]}" "$fours" "the total with the fours $turn"
    fi
done
heard "${told}Fours is already scored\\.\$"
open=10
for row in Quintor "Large Straight" "Small Straight" "Four of a Kind" "Full House" Sixes Fives \
    Threes Twos Ones; do
    [ "$open" = 1 ] && rows=row || rows=rows
    heard "${told}Roll 1 of 3: "
    heard "${told}$row: [0-9]+\\. Total [0-9]+\\. $open $rows open\\.\$"
    open=$((open - 1))
done
heard "${told}Roll 1 of 3: "
# The table is read once, with the panel its Okay is on, and the end of the game after it.
heard "Place 1: Player 1, [0-9]+ Place 2: empty Place 3: empty"
heard "^High Scores: Okay, new game $button\\.\$"
heard "${told}Game over\\. Final score [0-9]+, place 1\\.\$"
check "$(printf '%s\n' "${said[@]}" | sed '/New game\./q' | grep -c "Place 1: ")" 1 \
    "times the table is read"
heard "${told}New game\\.\$"
heard "^About: Okay $button\\.\$"
heard "^Game on ! $button\\.\$"
heard "^About: Okay $button\\.\$"
heard "^Choice: open $button\\.\$"
# About opened under How to Play leaves the focus on top; Escape then reads the panel beneath.
# Newer screen readers read a panel's text before its role and without a stop.
heard "^How to play( panel\\.\$| )"
heard "^Game on ! $button\\.\$"
heard "^About\\.\$"
from=$at
if heard "^escape"; then
    for line in "${said[@]:from:at-from}"; do
        [[ ! $line =~ ^About: ]] || { echo "FAILED: read under How to Play: $line"; failed=1; }
    done
fi
heard "^About Orvel's Quintor panel\\.?\$"
heard "^About: Okay $button\\.\$"
heard "^Choice: open $button\\.\$"
heard "^High Scores: Okay, new game $button\\.\$"
# The screen reader's key is its own: the game's T did nothing.
for line in "${said[@]}"; do
    [[ ! $line =~ ^Total\ 0\.\ 3\ rolls\ left ]] || { echo "FAILED: the game took Insert+T"; failed=1; }
done
# Nothing is said twice over, but for the screen reader's echo of a key pressed twice.
echo_of_a_key='^(tab|space|return|escape|insert|home|down|F[0-9]+|left (control|shift)|[a-z0-9]) ?$'
for ((i = 1; i < ${#said[@]}; i++)); do
    [ "${said[i]}" != "${said[i - 1]}" ] || [[ ${said[i]} =~ $echo_of_a_key ]] ||
        { echo "FAILED: said twice: ${said[i]}"; failed=1; }
done
if [ "$failed" = 0 ]; then
    echo "ui_orca_check.sh: passed"
else
    echo "== The screen reader's own output, and the game's"
    cat "$home/orca.out" "$home/game.log"
    echo "ui_orca_check.sh: FAILED"
fi
exit "$failed"
