#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a screen reader's desktop would: on an X server of its own, in a D-Bus
# session whose accessibility bus is up.  Qt turns its accessibility on only there, so only
# there does the board send the events a screen reader hears.
#   tests/ui_a11y.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

. "$(dirname "$0")/xvfb.sh"
missing=$(missing_tools Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher)
if [ -n "$missing" ]; then
    # Packages xvfb, dbus-daemon and at-spi2-core.
    echo "ui_a11y.sh: SKIPPED, not installed:$missing"
    exit 77
fi

xvfb_work
start_xvfb
# No screen reader runs here to ask for accessibility, so the program is told to keep it on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The bus launcher of a desktop session starts at login; here it is started by the first call.
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null && exec "$@"' ui_a11y "$@" 2> >(grep -v "Failed to set fd limit" >&2)
