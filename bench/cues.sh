#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cues against a private audio server with a null output: which sound is heard after a
# file is placed, written over, spoilt and removed, how soon each cue starts and what it costs
# the board; then a server that starts only after the game has played a cue.
#   bench/cues.sh BUILD_DIR [--brief]
set -euo pipefail

build=$(realpath "${1:?usage: bench/cues.sh BUILD_DIR [--brief]}")
shift
cues=$build/bench/cues
[ -x "$cues" ] || { echo "cues.sh: $cues is not built" >&2; exit 1; }
command -v pulseaudio >/dev/null || { echo "cues.sh: pulseaudio is not installed" >&2; exit 1; }

work=$(mktemp -d)
server_pid=
late_pid=
cleanup()
{
    [ -z "$late_pid" ] || kill "$late_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/home" "$work/game"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home QT_QPA_PLATFORM=offscreen
export PULSE_SERVER=unix:$work/runtime/native

start_server()
{
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
        -L "module-native-protocol-unix socket=$work/runtime/native" "$@" \
        >"$work/server.log" 2>&1 &
    server_pid=$!
    # Bounded generously: a loaded machine may take seconds to bring a server up.
    for _ in $(seq 400); do
        [ -S "$work/runtime/native" ] && pactl info >/dev/null 2>&1 && return
        sleep 0.05
    done
    cat "$work/server.log" >&2
    exit 1
}

stop_server()
{
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    rm -f "$work/runtime/native"
}

echo "== Server running before the game"
start_server -L module-null-sink
"$cues" "$work/game" "$@"
stop_server

echo "== Server started after the game played a cue, its output after the next"
rm -rf "$work/game" && mkdir "$work/game"
"$cues" "$work/game" --late "$@" >"$work/late.log" 2>&1 &
late_pid=$!
await()
{
    for _ in $(seq 600); do
        grep -q "$1" "$work/late.log" && return
        kill -0 "$late_pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work/late.log" >&2
    exit 1
}
await 'played before the server'
start_server
touch "$work/game/server-up"
await 'played before the output'
pactl load-module module-null-sink >/dev/null
touch "$work/game/output-up"
status=0
wait "$late_pid" || status=$?
late_pid=
cat "$work/late.log"
exit "$status"
