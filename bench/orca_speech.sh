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
missing=$(missing_tools orca speech-dispatcher Xvfb dbus-run-session dbus-send xdotool setpriv \
    flock /usr/libexec/at-spi-bus-launcher)
if [ -n "$missing" ]; then
    echo "orca_speech.sh: not installed:$missing" >&2
    exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
start_xvfb

home=$work/home
mkdir -p "$home/game" "$home/run" "$home/speech-log"
chmod 700 "$home/run"
cp "$game" "$home/game/quintor"
cp "$here/speech_latency.py" "$here/medians.py" "$home/"
cp -r /etc/speech-dispatcher "$home/speech"
cat >>"$home/speech/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
CONF

cat >"$home/run.sh" <<'RUN'
set -u
cd "$HOME"
speech-dispatcher --run-single --timeout 0 --log-level 2 --config-dir "$HOME/speech" \
    --log-dir "$HOME/speech-log" --communication-method unix_socket \
    --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$HOME/speech.out" 2>&1 &
speech=$!
# Told where the server is, the screen reader starts no second one that would outlive the run.
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
orca -u "$HOME/orca" --debug-file "$HOME/orca.log" -d braille -d main-window \
    -d splash-window >"$HOME/orca.out" 2>&1 &
orca=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled 2>/dev/null |
        grep -q "boolean true" && break
    sleep 0.1
done
# Time for the screen reader to find the game and read its window.
sleep 5
python3 speech_latency.py "$HOME/game/quintor" "$TURNS" --keys "$HOME/keys.json" \
    >"$HOME/bus.out" 2>&1
# The screen reader runs its signal handler only once an event wakes it: a lone Shift is one.
kill -TERM "$orca"
for _ in $(seq 100); do
    kill -0 "$orca" 2>/dev/null || break
    xdotool key shift
    sleep 0.1
done
kill -KILL "$orca" 2>/dev/null || true
kill -TERM "$speech"
wait
RUN

run=(dbus-run-session -- bash "$home/run.sh")
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$home"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
fi
# The screen reader refuses to start beside another of the same user: runs take turns.
env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/run" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb GSETTINGS_BACKEND=memory TURNS="$turns" \
    flock /tmp/orca.lock "${run[@]}" 2> >(grep -v "Failed to set fd limit\|dbus-daemon\[" >&2)
cat "$home/bus.out"
[ -z "${KEEP:-}" ] || echo "kept in $work"
python3 "$here/orca_speech.py" "$home/keys.json" "$home/orca.log"
