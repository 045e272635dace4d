#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# From a key sent through the X server to the game's message arriving on the accessibility bus
# (an announcement, or a notification shown), for each kind of action, as a screen reader gets
# it.  Run by tests/ui_a11y.sh:  tests/ui_a11y.sh bench/speech_latency.py GAME [TURNS]
import statistics
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

game = sys.argv[1]
turns = int(sys.argv[2]) if len(sys.argv) > 2 else 8
process = subprocess.Popen([game], cwd=tempfile.mkdtemp())
window = subprocess.run(["xdotool", "search", "--sync", "--name", "Orvel's Quintor"],
                        capture_output=True, text=True, timeout=20).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
time.sleep(2)

# (key, kind): a kind of None sends the key and measures nothing.
plan = [("Tab", None), ("Tab", None), ("space", None)]
for turn in range(turns):
    plan += [("r", "roll"), ("3", "die"), ("d", "D/S/T"), ("s", "D/S/T"), ("t", "D/S/T"),
             ("ctrl+b", "dice back"), ("Tab", None), ("Tab", None), ("Home", None)]
    plan += [("Down", None)] * turn
    plan += [("space", "score"), ("ctrl+z", "undo"), ("space", "score")]
times = {}
sent = [None, None]  # when the measured key went out, and its kind


def heard(event):
    if event.type.startswith("object:state-changed:showing"):
        if not event.detail1 or event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
    if sent[0] is not None:
        times.setdefault(sent[1], []).append((time.monotonic() - sent[0]) * 1000)
        sent[0] = None


def next_key():
    if sent[0] is not None and time.monotonic() - sent[0] < 2:
        return True  # still waiting for the message
    sent[0] = None
    if not plan:
        pyatspi.Registry.stop()
        return False
    key, kind = plan.pop(0)
    if kind is not None:
        sent[:] = [time.monotonic(), kind]
    subprocess.run(["xdotool", "key", key], check=True)
    return True


pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing",
                                       "object:announcement")
GLib.timeout_add(150, next_key)
pyatspi.Registry.start()
process.terminate()
process.wait(timeout=10)
print("key to message on the bus, ms (median, max, count):")
for kind, values in sorted(times.items()):
    print("  %-10s %6.1f %6.1f %3d" % (kind, statistics.median(values), max(values), len(values)))
