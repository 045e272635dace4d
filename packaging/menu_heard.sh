# SPDX-License-Identifier: GPL-3.0-or-later
# Run by check_deb.sh as the player in the fresh root: starts the installed menu entry with gio
# on an X server of its own, an audio server with a null output, whose monitor is recorded,
# goes past Play Options and rolls by keys, and checks that the game runs in the player's data
# directory and that something was heard.  Everything it writes stays in $XDG_RUNTIME_DIR.
set -eu
run=$XDG_RUNTIME_DIR
export XDG_CONFIG_HOME=$run/config XDG_CACHE_HOME=$run/cache
unset QT_QPA_PLATFORM
pids=
trap 'kill $pids 2>/dev/null || true' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
pids="$pids $!"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=out" >"$run/pulse.log" 2>&1 &
pids="$pids $!"
for _ in $(seq 100); do
    [ -s "$run/display" ] && pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
export DISPLAY=":$(cat "$run/display")"
parec -d out.monitor --raw --format=s16le --rate=8000 --channels=1 >"$run/heard.raw" &
pids="$pids $!"
cd "$HOME"
gio launch /usr/share/applications/org.orvelgames.Quintor.desktop
window=$(timeout 20 xdotool search --sync --name "Orvel's Quintor" | head -n 1)
game=$(xdotool getwindowpid "$window")
pids="$pids $game"
sleep 1
xdotool windowfocus --sync "$window"
for keys in Tab Tab space r; do
    xdotool key "$keys"
    sleep 0.5
done
sleep 2
cwd=$(readlink "/proc/$game/cwd")
[ "$cwd" = "$HOME/.local/share/org.orvelgames.Quintor" ] || { echo "the game runs in $cwd"; exit 1; }
# Silence is all zeros; a cue is not.
heard=$(tr -d '\000' <"$run/heard.raw" | wc -c)
[ "$heard" -gt 0 ] || { echo "nothing heard in $(wc -c <"$run/heard.raw") bytes"; cat "$run/pulse.log"; exit 1; }
echo "heard $heard non-zero bytes"
