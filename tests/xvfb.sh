# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that show the game on a real X server.  start_xvfb starts a server of
# its own, keeping its files in $work, leaves its process id in xvfb_pid for the caller to end,
# and exports its DISPLAY.
start_xvfb()
{
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(cat "$work/display")
}
