#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The board as a screen reader sees it from outside, over AT-SPI: the tree (roles, names,
# focusable, the scorecard's children in the order drawn), then the focus and the messages
# (announcements, or notifications shown) while one turn is played with the keys through the
# X server.  Run by ui_a11y.sh.
#   ui_atspi_check.py GAME
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("ui_atspi_check.py: SKIPPED, package python3-pyatspi is not installed")
    sys.exit(77)
if subprocess.run(["which", "xdotool"], capture_output=True).returncode != 0:
    print("ui_atspi_check.py: SKIPPED, package xdotool is not installed")
    sys.exit(77)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def find_application(name, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def by_name(app, name):
    for node in walk(app):
        if node.name == name:
            return node
    return None


def focusable(node):
    return node.getState().contains(pyatspi.STATE_FOCUSABLE)


def role(node):
    return node.getRole()


game = sys.argv[1]
work = tempfile.mkdtemp()
process = subprocess.Popen([game], cwd=work)
try:
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "Orvel's Quintor"],
                            capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
    app = find_application("quintor")
    check(app is not None, "the game is on the accessibility bus")
    if app is None:
        sys.exit(1)

    # The tree at start: the board's controls take no focus while Play Options is up.
    cup = by_name(app, "Cup")
    check(cup is not None and role(cup) == pyatspi.ROLE_PUSH_BUTTON, "the cup is a push button")
    check(cup is not None and not focusable(cup), "the cup takes no focus under Play Options")
    okay = by_name(app, "Play Options: Okay")
    check(okay is not None and role(okay) == pyatspi.ROLE_PUSH_BUTTON, "Play Options' Okay is a button")

    # The board's own pictures, texts and panels, with the roles the game gives them.
    for name, wanted in (("Scorecard", pyatspi.ROLE_IMAGE), ("Sixes", pyatspi.ROLE_LABEL),
                         ("Play Options", pyatspi.ROLE_PANEL)):
        found = by_name(app, name)
        check(found is not None and role(found) == wanted,
              "%s is told as %s" % (name, found and found.getRoleName()))

    card = by_name(app, "Scorecard")
    names = [child.name for child in card] if card is not None else []
    rows = ["Quintor", "Large Straight", "Small Straight", "Four of a Kind", "Full House",
            "Sixes", "Fives", "Fours", "Threes", "Twos", "Ones", "Choice"]
    drawn = ["Orvel's Quintor"]
    for row in rows:
        drawn += [row, row + ": open"]
    drawn += ["Total Score:", "Total Score: 0"]
    check(names == drawn, "the scorecard's children in drawn order: %s" % names)
    for child in card or []:
        check(child.parent == card, "%s belongs to the scorecard" % child.name)

    events = []
    changes = []  # (step, what changed, the control) for each name or description changed
    step = [0]

    def heard(event):
        source = event.source
        # The client library keeps the first name it read: Qt 6.4 sends a renamed control
        # itself with the change, not its new name.  Read afresh, as a screen reader does
        # where the focus lands.
        source.clearCache()
        if event.type.startswith("object:property-change:"):
            # Before Qt 6.8 the message is the name of a notification of its own.
            if role(source) != pyatspi.ROLE_NOTIFICATION:
                changes.append((step[0], event.type.split("-")[-1], source.name))
            return
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        # Qt 6.8 and later announce the message instead of showing a notification.
        if event.type.startswith("object:announcement"):
            events.append(("showing", str(event.any_data)))
            return
        if event.type.startswith("object:state-changed:showing") and (
                not event.detail1 or role(source) != pyatspi.ROLE_NOTIFICATION):
            return
        events.append((event.type.split(":")[-1] if "state-changed" in event.type
                       else event.type, source.name))

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused",
                                           "object:state-changed:showing", "object:announcement",
                                           "object:property-change:accessible-name",
                                           "object:property-change:accessible-description")

    # A screen reader's keys: one listener takes T for itself, as for a command of its own, and
    # one only watches every key; each key press comes to them before the game.
    presses = {"taken": [], "watched": []}

    def taking(event):
        if event.type != pyatspi.KEY_PRESSED_EVENT:
            return False
        presses["taken"].append(event.id)
        return event.id == ord("t")

    def watching(event):
        if event.type == pyatspi.KEY_PRESSED_EVENT:
            presses["watched"].append(event.id)
        return False

    pyatspi.Registry.registerKeystrokeListener(taking, mask=pyatspi.allModifiers(),
                                               synchronous=True, preemptive=True)
    pyatspi.Registry.registerKeystrokeListener(watching, mask=pyatspi.allModifiers(),
                                               synchronous=False, preemptive=False)

    # One turn by keys: past Play Options, roll, a die into the cup, a score; then T, taken
    # by the listener, D, F1 and Escape.
    steps = ["Tab", "Tab", "space", "r", "Tab", "space", "Tab", "space", "t", "d", "F1", "Escape"]

    def next_step():
        if not steps:
            pyatspi.Registry.stop()
            return False
        step[0] += 1
        # Not waited for: the listeners above answer the key from this loop.
        subprocess.Popen(["xdotool", "key", steps.pop(0)])
        return True

    # The key listeners must answer within Qt's tenth of a second, after each action's events.
    GLib.timeout_add(1200, next_step)
    pyatspi.Registry.start()

    print("heard:", *events, sep="\n  ")
    focused = [name for kind, name in events if kind == "focused"]
    said = [name for kind, name in events if kind == "showing"]
    check("Cup" in focused, "the focus lands on the cup after Okay")
    check(any(re.fullmatch(r"Die 2: [1-6]", name) for name in focused),
          "the focus moves on to die 2 when die 1 goes into the cup")
    check("Quintor: open" in focused, "Tab takes the focus on to the scorecard")
    patterns = [r"Roll 1 of 3: [1-6](, [1-6]){4}\.",
                r"Die 1 in the cup\. On the board: [1-6](, [1-6]){3}\.",
                r"Quintor: (0|50)\. Total (0|50)\. 11 rows open\.", r"All dice in the cup\."]
    check(len(said) == len(patterns), "one notification per action: %s" % said)
    for pattern, text in zip(patterns, said):
        check(re.fullmatch(pattern, text) is not None, "%r says %r" % (text, pattern))
    # The focus move is read before the message it is followed by.
    order = [name for kind, name in events]
    if said[1:2] and any(re.fullmatch(r"Die 2: [1-6]", n) for n in order):
        die2 = next(i for i, n in enumerate(order) if re.fullmatch(r"Die 2: [1-6]", n))
        check(die2 < order.index(said[1]), "the focus move comes before its message")
    # Each action tells only what it changed, and nothing of the control with the focus, which
    # a screen reader would read out before the message: the roll (step 4) the dice; the die to
    # the cup (6) nothing, as it is hidden; Tab onto the scorecard (7) what the box would score,
    # read with it; the score (8) the total if it changed, not the box with the focus.
    print("changed:", *changes, sep="\n  ")
    told = {n: [(what, name) for at, what, name in changes if at == n] for n in range(1, 9)}
    check(len(told[4]) <= 5 and all(what == "name" and re.fullmatch(r"Die [1-5]: [1-6]", name)
                                    for what, name in told[4]), "a roll tells its dice alone")
    check(told[6] == [], "a die to the cup tells nothing")
    check(told[7] == [("description", "Quintor: open")], "Tab tells the box's description")
    check(told[8] in ([], [("name", "Total Score: 50")]),
          "a score tells the total alone, if it changed")
    keysyms = {"r": ord("r"), "t": ord("t"), "d": ord("d"), "F1": 0xFFBE, "Escape": 0xFF1B}
    print("key presses taken:", presses["taken"], "watched:", presses["watched"])
    for name, keysym in keysyms.items():
        check(keysym in presses["taken"], "the screen reader gets the press of %s" % name)
        check((keysym in presses["watched"]) == (name != "t"),
              "a press of %s goes on to the next listener unless taken" % name)
    cup = by_name(app, "Cup")
    check(cup is not None and focusable(cup), "the cup takes the focus on the free board")
finally:
    process.terminate()
    process.wait(timeout=10)
    shutil.rmtree(work, ignore_errors=True)

print("ui_atspi_check.py:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
