#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keys of bench/speech_latency.py, heard through a real screen reader: from each key to the
# first line it speaks, for each kind of action.  As tests/ui_orca_check.sh does, the game, the
# D-Bus session, its accessibility bus, a speech server sending to ALSA's null device and the
# screen reader all run on an X server of their own as one unprivileged user (nobody, when this
# runs as root); the screen reader is stopped by its process id, never by --replace.
#   bench/orca_speech.sh GAME [TURNS]
set -euo pipefail

game=$(realpath "${1:?usage: bench/orca_speech.sh GAME [TURNS]}")
turns=${2:-12}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/xvfb.sh"
. "$here/../tests/orca_session.sh"
missing=$(missing_tools "${orca_tools[@]}")
if [ -n "$missing" ]; then
    echo "orca_speech.sh: not installed:$missing" >&2
    exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
start_xvfb

orca_home "$game"
cp "$here/speech_latency.py" "$here/medians.py" "$home/"

cat >"$home/run.sh" <<'RUN'
set -u
cd "$HOME"
start_speech
start_orca
# Time for the screen reader to find the game and read its window.
sleep 5
python3 speech_latency.py "$HOME/game/quintor" "$TURNS" --keys "$HOME/keys.json" \
    >"$HOME/bus.out" 2>&1
stop "$orca" nudge "the screen reader"
kill -TERM "$speech"
wait
RUN

hear_as_nobody run.sh TURNS="$turns"
cat "$home/bus.out"
[ -z "${KEEP:-}" ] || echo "kept in $work"
python3 "$here/orca_speech.py" "$home/keys.json" "$home/orca.log"
