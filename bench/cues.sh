#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cues against a private audio server with a null output, found wherever the audio
# library finds one: which sound is heard after a file is placed, written over, spoilt and
# removed, how soon each cue starts and what it costs the board; a server that starts after
# the game, or restarts while it runs, or stops for a while; and nothing at all on the
# console, in every case.
#   bench/cues.sh BUILD_DIR [CASE...] [--brief]
# With no case, every one runs; --brief leaves out the timings.
set -euo pipefail

build=$(realpath "${1:?usage: bench/cues.sh BUILD_DIR [CASE...] [--brief]}")
shift
cues=$build/bench/cues
[ -x "$cues" ] || { echo "cues.sh: $cues is not built" >&2; exit 1; }
brief=
cases=()
for arg in "$@"; do
    if [ "$arg" = --brief ]; then brief=--brief; else cases+=("$arg"); fi
done
[ ${#cases[@]} -gt 0 ] || cases=(files late restart pipewire-restart stalled pipewire-stalled \
                               client-config home-config address-list no-server)

work=$(mktemp -d)
servers=()
game_pid=
cleanup()
{
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    stop_server
    rm -rf "$work"
}
trap cleanup EXIT

fail()
{
    echo "cues.sh: $*" >&2
    for log in "$work"/*.log; do
        [ ! -s "$log" ] || { echo "== $log"; cat "$log"; } >&2
    done
    exit 1
}

# A fresh home, runtime directory and working directory for each case, and nothing of the
# caller's that tells where a server is.
fresh()
{
    stop_server
    rm -rf "${work:?}"/*
    mkdir -m 700 "$work/runtime" "$work/home" "$work/game" "$work/elsewhere"
    unset PULSE_SERVER PULSE_CLIENTCONFIG PULSE_RUNTIME_PATH PULSE_COOKIE \
          DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
    export QT_QPA_PLATFORM=offscreen
    # The tools that wait for a server must not start one of their own.
    mkdir -p "$XDG_CONFIG_HOME/pulse"
    echo "autospawn = no" >"$XDG_CONFIG_HOME/pulse/client.conf"
}

# Waits, bounded generously, until the server answers and has its null output: a loaded
# machine may take seconds to bring one up.
await_server()
{
    for _ in $(seq 400); do
        [ "$(LC_ALL=C pactl get-default-sink 2>/dev/null)" = null ] && return
        sleep 0.05
    done
    fail "the audio server did not come up"
}

# PulseAudio listening as the module given says, or in the runtime directory; with
# --no-output it has no output until one is added.
start_pulseaudio()
{
    local listen=${1:-module-native-protocol-unix} output=(-L module-null-sink)
    [ "${2:-}" != --no-output ] || output=()
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
        -L "$listen" "${output[@]}" >>"$work/server.log" 2>&1 &
    servers=($!)
    if [ ${#output[@]} -gt 0 ]; then
        await_server
    else
        for _ in $(seq 400); do pactl info >/dev/null 2>&1 && return; sleep 0.05; done
        fail "the audio server did not come up"
    fi
}

# PipeWire with its session manager and its PulseAudio server, as a desktop runs them, on no
# bus and with no devices of the machine's: only a null output.
start_pipewire()
{
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
    printf 'load_module("metadata")\ndevice_defaults.enable()\n' \
        >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/90-enable-all.lua"
    : >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/90-enable-all.lua"
    pipewire >>"$work/pipewire.log" 2>&1 &
    servers=($!)
    for _ in $(seq 400); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.05; done
    wireplumber >>"$work/wireplumber.log" 2>&1 &
    servers+=($!)
    # Its directory made first, as a desktop's login has it: PipeWire's PulseAudio server looks
    # for it and then makes it, and gives up should the game's reconnecting client make it in
    # between.
    mkdir -p -m 700 "$XDG_RUNTIME_DIR/pulse"
    pipewire-pulse >>"$work/pipewire-pulse.log" 2>&1 &
    servers+=($!)
    for _ in $(seq 400); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl load-module module-null-sink sink_name=null >/dev/null || fail "no null output"
    await_server
}

add_output()
{
    pactl load-module module-null-sink >/dev/null || fail "no null output"
    await_server
}

stop_server()
{
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
    servers=()
}

# Runs the game's cues with the steps given, in the background: each "waiting for" line it
# writes is answered by the next command given to step.
play()
{
    "$cues" "$work/game" $brief "$@" >"$work/cues.out" 2>"$work/cues.err" &
    game_pid=$!
    seen=0
}
step()
{
    for _ in $(seq 600); do
        [ "$(grep -c '^waiting for' "$work/cues.out")" -gt "$seen" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    seen=$((seen + 1))
    [ "$(grep -c '^waiting for' "$work/cues.out")" -ge "$seen" ] || {
        cat "$work/cues.out"
        fail "the game did not wait for its next step"
    }
    local name
    name=$(grep '^waiting for' "$work/cues.out" | sed -n "${seen}p" | cut -d' ' -f3)
    "$@"
    touch "$work/game/$name"
}
# The game's steps must all have gone right, and the console stayed silent.
finish()
{
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    grep -v '^waiting for' "$work/cues.out" || true
    [ ! -s "$work/cues.err" ] || { cat "$work/cues.err"; fail "the game wrote to the console"; }
    [ "$status" = 0 ] || fail "a cue was not heard as it should be"
}

restart_with()
{
    play heard await:server-down quiet await:server-up heard
    step stop_server
    step "$1"
    finish
}

for case in "${cases[@]}"; do
    echo "== $case"
    fresh
    case $case in
    files) # The server running before the game, in the runtime directory.
        start_pulseaudio
        play files
        finish ;;
    late) # Started after the game played a cue, its output added after the next.
        play quiet await:server-up quiet await:output-up files
        step start_pulseaudio "" --no-output
        step add_output
        finish ;;
    restart)
        start_pulseaudio
        restart_with start_pulseaudio ;;
    pipewire-restart)
        start_pipewire
        restart_with start_pipewire ;;
    stalled) # Stopped while the cues are asked for: none of them is heard once it goes on.
        start_pulseaudio
        play stalled
        step kill -STOP "${servers[0]}"
        step kill -CONT "${servers[0]}"
        finish ;;
    pipewire-stalled) # The same with PipeWire's PulseAudio server stopped.
        start_pipewire
        play stalled
        step kill -STOP "${servers[2]}"
        step kill -CONT "${servers[2]}"
        finish ;;
    client-config) # Named only in the client configuration that PULSE_CLIENTCONFIG names.
        printf 'autospawn = no\ndefault-server = unix:%s\n' "$work/elsewhere/native" \
            >"$work/client.conf"
        export PULSE_CLIENTCONFIG=$work/client.conf
        start_pulseaudio "module-native-protocol-unix socket=$work/elsewhere/native"
        play heard
        finish ;;
    home-config) # Named only in the user's own client configuration.
        echo "default-server = unix:$work/elsewhere/native" >>"$XDG_CONFIG_HOME/pulse/client.conf"
        start_pulseaudio "module-native-protocol-unix socket=$work/elsewhere/native"
        play heard
        finish ;;
    address-list) # The second of the addresses given, over the network; the first leads nowhere.
        # A port of the unprivileged range at random: taken by chance one time in thousands.
        port=$((20000 + RANDOM % 40000))
        export PULSE_SERVER="unix:$work/nowhere/native tcp:127.0.0.1:$port"
        start_pulseaudio "module-native-protocol-tcp listen=127.0.0.1 port=$port auth-anonymous=1"
        play heard
        finish ;;
    no-server) # Nothing listens anywhere, however the address is given.
        for address in "" "unix:$work/nowhere/native" "  unix:$work/nowhere/native other" \
                       "$work/nowhere/native" "tcp:127.0.0.1:9"; do
            if [ -n "$address" ]; then export PULSE_SERVER=$address; else unset PULSE_SERVER; fi
            play quiet
            finish
        done ;;
    *)
        fail "no case '$case'" ;;
    esac
done
