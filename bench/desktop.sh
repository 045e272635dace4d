#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a real window manager on Xvfb: its outer frame must come up centred on the
# screen and stay where it first appears.  openbox tells the frame before the window is
# mapped, fluxbox only once it is.  Skips, with a line saying so, where no X server can be
# started.
#   bench/desktop.sh BUILD_DIR [openbox|fluxbox] [SCREENSHOT.png]
set -euo pipefail
# The frame is read from what xwininfo and xprop print: in the C locale, whatever the user's.
export LC_ALL=C
. "$(dirname "$0")/../tests/xvfb.sh"

usage="usage: bench/desktop.sh BUILD_DIR [openbox|fluxbox] [SCREENSHOT.png]"
build=$(realpath "${1:?$usage}")
manager=${2:-openbox}
shot=${3:-}
case $manager in
openbox) manager_version() { openbox --version | head -1 | awk '{ print $2 }'; } ;;
fluxbox) manager_version() { fluxbox -version 2>/dev/null | head -1 | awk '{ print $2 }'; } ;;
*) echo "$usage" >&2; exit 2 ;;
esac
quintor=$build/ui/quintor
[ -x "$quintor" ] || { echo "desktop.sh: $quintor is not built" >&2; exit 1; }
for tool in Xvfb "$manager" xwininfo xprop xdotool strace; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktop.sh: SKIPPED, $tool is not installed"
        exit 0
    fi
done

xvfb_work
mkdir "$work/game" "$work/home"
unset PULSE_SERVER

width=$xvfb_width height=$xvfb_height
start_xvfb skip
# A home of its own, where fluxbox writes its first configuration.
HOME=$work/home "$manager" >"$work/$manager.log" 2>&1 &
ended_at_exit+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    { echo "desktop.sh: $manager did not start" >&2; cat "$work/$manager.log" >&2; exit 1; }

(cd "$work/game" && exec "$quintor") >"$work/quintor.log" 2>&1 &
ended_at_exit+=($!)
# Where the frame is, every few milliseconds from the moment the window is first mapped.
id=
for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "Orvel's Quintor" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.01
done
[ -n "$id" ] || { echo "desktop.sh: the game's window never came up" >&2; cat "$work/quintor.log" >&2; exit 1; }
frame_of()
{
    local info extents x y w h l r t b
    info=$(xwininfo -id "$id" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
    w=$(awk '/Width:/ { print $2 }' <<<"$info")
    h=$(awk '/Height:/ { print $2 }' <<<"$info")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
: >"$work/frames"
for _ in $(seq 150); do
    frame_of >>"$work/frames" || true
    sleep 0.01
done
[ -z "$shot" ] || import -display "$DISPLAY" -window root "$shot"

read -r fx fy fw fh < <(tail -1 "$work/frames")
expected_x=$(( (width - fw) / 2 )) expected_y=$(( (height - fh) / 2 ))
positions=$(awk '{ print $1, $2 }' "$work/frames" | uniq | wc -l)
echo "window manager: $manager $(manager_version), screen ${width}x${height}, scale ${QT_SCALE_FACTOR:-1}"
echo "outer frame ${fw}x${fh} at ${fx},${fy}; centred would be ${expected_x},${expected_y}"
echo "positions seen from the first map on: $(awk '{ print $1 "," $2 }' "$work/frames" | uniq | tr '\n' ' ')"
status=0
# Twips are rounded down where pixels are halved: allow the one pixel that makes.
if [ $((fx - expected_x)) -lt -1 ] || [ $((fx - expected_x)) -gt 1 ] ||
   [ $((fy - expected_y)) -lt -1 ] || [ $((fy - expected_y)) -gt 1 ]; then
    echo "desktop.sh: the outer frame is not centred"
    status=1
fi
if [ "$positions" -ne 1 ]; then
    echo "desktop.sh: the window moved after it appeared"
    status=1
fi
# The manager's answer is waited for, not slept on: the game's own thread never sleeps on its
# way to the window's first map.
(cd "$work/game" && exec strace -qq -e trace=clock_nanosleep,nanosleep -o "$work/sleeps" "$quintor") \
    >>"$work/quintor.log" 2>&1 &
ended_at_exit+=($!)
traced=
for _ in $(seq 400); do
    traced=$(xdotool search --onlyvisible --name "Orvel's Quintor" 2>/dev/null | grep -vx "$id" | head -1) &&
        [ -n "$traced" ] && break
    sleep 0.01
done
if [ -z "$traced" ]; then
    echo "desktop.sh: the game's window never came up under strace"
    status=1
else
    kill "$(xdotool getwindowpid "$traced")"
    sleeps=$(grep -c 'sleep(' "$work/sleeps" || true)
    echo "sleeps on the game's own thread until its window was up: $sleeps"
    [ "$sleeps" -eq 0 ] || { echo "desktop.sh: the window waited for its frame in sleeps"; status=1; }
fi
[ "$status" -ne 0 ] || echo "desktop.sh: ok"
exit "$status"
