# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that hear the game through a real screen reader, on an X server of
# their own (tests/xvfb.sh) with $work made.  orca_home makes $home for one unprivileged user
# with the game and the system's speech settings, the sound sent to ALSA's null device: heard
# by nobody.  The script that user runs there, `hear_as_nobody SCRIPT [NAME=value ...]`, starts
# with the functions below in its D-Bus session: start_speech, start_orca and stop, which ends
# a process started there by its id, the screen reader never by --replace, which would end
# every screen reader of that user on the machine.
orca_tools=(orca speech-dispatcher Xvfb dbus-run-session dbus-send xdotool setpriv flock
    /usr/libexec/at-spi-bus-launcher)

orca_home()
{
    home=$work/home
    mkdir -p "$home/game" "$home/run" "$home/speech-log"
    chmod 700 "$home/run"
    cp "$1" "$home/game/quintor"
    cp -r /etc/speech-dispatcher "$home/speech"
    cat >>"$home/speech/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
CONF
    declare -f start_speech start_orca stop >"$home/session.sh"
}

hear_as_nobody()
{
    local run=(dbus-run-session -- bash -c '. "$HOME/session.sh" && . "$0"' "$home/$1")
    shift
    if [ "$(id -u)" = 0 ]; then
        # The screen reader refuses to start beside another of the same user: runs take turns.
        exec 8>>/tmp/quintor-orca-check.lock
        flock -w 300 8
        chown -R nobody:nogroup "$home"
        run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
    fi
    # GSettings keeps the screen reader's own settings in memory: no settings service to wait
    # for.
    env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/run" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb GSETTINGS_BACKEND=memory "$@" "${run[@]}" 8>&- \
        2> >(grep -v "Failed to set fd limit\|dbus-daemon\[" >&2)
}

# In the user's session: a speech server of the run's own, which the screen reader is told
# of, so that it starts no second one that would outlive the run.
start_speech()
{
    speech-dispatcher --run-single --timeout 0 --log-level 2 --config-dir "$HOME/speech" \
        --log-dir "$HOME/speech-log" --communication-method unix_socket \
        --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$HOME/speech.out" 2>&1 &
    speech=$!
    export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
}

# The screen reader turns the desktop's accessibility on as it starts; its debug file is
# written in blocks, so there is no line of it to wait for.
start_orca()
{
    orca -u "$HOME/orca" --debug-file "$HOME/orca.log" -d braille -d main-window \
        -d splash-window >"$HOME/orca.out" 2>&1 &
    orca=$!
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled \
            2>/dev/null | grep -q "boolean true" && break
        sleep 0.1
    done
}

# stop PID [nudge] WHAT: politely, then for good after a while.
stop()
{
    kill -TERM "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        # The screen reader runs its signal handler only once an event wakes it: a lone Shift
        # is one, and the game does nothing with it.
        [ "${2:-}" != nudge ] || xdotool key shift
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "$3 ignored SIGTERM for 10 s" >&2
        kill -KILL "$1"
    fi
    wait "$1" 2>/dev/null
}
