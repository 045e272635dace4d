# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bash scripts that show the game on a real X server.  start_xvfb starts a server of
# its own, with a screen of xvfb_width by xvfb_height, keeping its files in $work, leaves its
# process id in xvfb_pid for the caller to end, and exports its DISPLAY.  A server that does not
# start ends the caller: with its log and status 1, or with "skip" as the argument, with a line
# saying SKIPPED and status 0, for checks that only run where an X server can.
xvfb_width=1280
xvfb_height=1024
start_xvfb()
{
    Xvfb -displayfd 3 -screen 0 "${xvfb_width}x${xvfb_height}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$work/display" ]; then
        if [ "${1:-}" = skip ]; then
            echo "$(basename "$0"): SKIPPED, no X server could be started"
            exit 0
        fi
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=:$(cat "$work/display")
}

# Makes $work for a script of its own X server: at exit every process in ended_at_exit is killed,
# the server is ended and $work removed.  Qt is told to use X and given a runtime directory in
# $work.  The server itself is started by start_xvfb.
xvfb_work()
{
    work=$(mktemp -d)
    xvfb_pid=
    ended_at_exit=()
    trap xvfb_work_end EXIT
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
xvfb_work_end()
{
    # Reaped quietly, or bash reports each as killed.
    for pid in ${ended_at_exit[@]+"${ended_at_exit[@]}"}; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # Ended gently, the server takes its socket and lock file with it.
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}

# Prints the tools among its arguments that are not installed, each after a blank, so that a
# check can name what it is missing.
missing_tools()
{
    for tool; do
        command -v "$tool" >/dev/null || printf ' %s' "$tool"
    done
}
