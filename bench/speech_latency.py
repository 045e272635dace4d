#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# From a key pressed on the X server to the game's message arriving on the accessibility bus
# (an announcement, or a notification shown), for each kind of action, as a screen reader gets
# it; for a roll also from the last repaint of its dice on the X server (the Damage extension)
# to the message; and the names and descriptions the game changes for each.  Every measured key
# is counted: one that brings no message, or the wrong one, is named.  With --keys FILE, each
# measured key is written to FILE (its time of day, kind and answer), for bench/orca_speech.py
# to find what a screen reader said after it.  Run by tests/ui_a11y.sh:
#   tests/ui_a11y.sh bench/speech_latency.py GAME [TURNS] [-v] [--keys FILE]
import datetime
import json
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from medians import table
from gi.repository import GLib
from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import damage, xtest

ANSWER_WAIT = 2.0  # s; a message later than this counts as none
QUIET = 0.15  # s without a bus event before the next key: the game has finished answering
ROWS = ["Quintor", "Large Straight", "Small Straight", "Four of a Kind", "Full House", "Sixes",
        "Fives", "Fours", "Threes", "Twos", "Ones", "Choice"]
ROW = "(" + "|".join(ROWS) + ")"
# What each kind of action must answer, so that a message meant for another key is not timed.
ANSWERS = {
    "roll": r"Roll \d of 3: [1-6](, [1-6]){4}\.",
    "die": r"Die \d in the cup\.",
    "dice back": r"All dice on the board: ",
    "D": r"On the board: ",
    "S": r"Open: ",
    "T": r"Total \d+\. ",
    "focus move": ROW + r": ",
    "score": ROW + r": \d+\. Total \d+\. \d+ rows? open\.",
    "last score": r"Game over\. Final score \d+, ",
    "undo": ROW + r" taken back\. Total \d+\.",
    "nothing to undo": r"Nothing to take back\.",
    "refused roll": r"No dice in the cup!",
    "new game": r"New game\.",
}

game = sys.argv[1]
turns = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else len(ROWS)
verbose = "-v" in sys.argv
keys_file = open(sys.argv[sys.argv.index("--keys") + 1], "w", buffering=1) if "--keys" in sys.argv else None
start = time.monotonic()


def log(*words):
    if verbose:
        print("%9.1f" % ((time.monotonic() - start) * 1000), *words, flush=True)


scratch = tempfile.TemporaryDirectory()  # the high-score files of the game played
process = subprocess.Popen([game], cwd=scratch.name)
window = int(subprocess.run(["xdotool", "search", "--sync", "--name", "Orvel's Quintor"],
                            capture_output=True, text=True, timeout=20).stdout.split()[0])
subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True, timeout=10)

# Keys go out through XTest on a connection of our own: the time taken just before is the
# key's, with no program to start in between.
keyboard = xdisplay.Display()


def press(key):
    names = [{"ctrl": "Control_L"}.get(name, name) for name in key.split("+")]
    codes = [keyboard.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
    sent = time.monotonic()
    for code in codes:
        xtest.fake_input(keyboard, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(keyboard, X.KeyRelease, code)
    keyboard.sync()
    return sent


# Every drawing into the window, with the time it was reported.  The X connection is watched
# by the same main loop as the bus, so that both are timed alike.
painted = []  # (time, x, y, width, height) in the window's pixels
painter = xdisplay.Display()
painter.damage_query_version()
painter.create_resource_object("window", window).damage_create(damage.DamageReportRawRectangles)
painter.sync()
damage_notify = painter.query_extension("DAMAGE").first_event + damage.DamageNotifyCode


def on_paint(*_):
    now = time.monotonic()
    while painter.pending_events():
        event = painter.next_event()
        if event.type == damage_notify:
            # The server's time of the drawing, in ms modulo 2**32, is read on the monotonic
            # clock as ours (Xvfb's); a server on another clock is timed as we hear it.
            late = (now * 1000 - event.timestamp) % 2**32
            at = now - late / 1000 if late < 1000 else now
            area = event.area
            painted.append((at, area.x, area.y, area.width, area.height))
    return True


GLib.io_add_watch(painter.fileno(), GLib.PRIORITY_HIGH, GLib.IO_IN, on_paint)


# Every event of the bus since the key: (time, type, detail, data, source).  Nothing is asked of
# the game here: it may still be busy, and a question would hold up the events behind it.
events = []


def on_event(event):
    events.append((time.monotonic(), event.type, event.detail1, event.any_data, event.source))


def text_of(source):
    try:
        return source.name
    except Exception as error:  # the control may be gone already
        return "<%s>" % error


def heard():
    """What the events since the key said, read once the game has gone quiet: (time, what,
    text) for each message and focus move."""
    said = []
    for at, kind, detail, data, source in events:
        if kind.startswith("object:announcement"):
            said.append((at, "message", str(data)))
        elif kind.startswith("object:state-changed:showing") and detail:
            if source.getRole() == pyatspi.ROLE_NOTIFICATION:
                said.append((at, "message", text_of(source)))
        elif kind.startswith("object:state-changed:focused") and detail:
            # A message box is read as its button takes the focus: its text is the box's.
            if source.getRole() == pyatspi.ROLE_PUSH_BUTTON and source.parent.getRole() in (
                    pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                box = [child.name for child in source.parent
                       if child.getRole() == pyatspi.ROLE_LABEL and child.name]
                said.append((at, "message", " ".join(box)))
            said.append((at, "focus", text_of(source)))
    for at, what, text in said:
        log("  at %.1f:" % ((at - start) * 1000), what, repr(text))
    return said


class Key:
    def __init__(self, key, kind=None):
        self.key, self.kind = key, kind


class Refocus(Key):
    """The game's window takes the keyboard back, as a window manager gives it back once a
    message box has closed: this X server has none."""

    def __init__(self):
        super().__init__("(focus the window)")


def focus_on(pattern):
    """Tab until the focus is on a control whose name matches."""
    for _ in range(4):
        moved = yield Key("Tab")
        if any(what == "focus" and re.match(pattern, text) for _, what, text in moved):
            return
    raise RuntimeError("Tab never reached " + pattern)


def plan():
    yield from focus_on(r"Play Options: Okay")
    yield Key("space")
    for turn in range(turns):
        yield Key("r", "roll")
        yield Key("ctrl+z", "nothing to undo")
        yield Key("3", "die")
        yield Key("r", "roll")
        yield Key("r", "refused roll")
        yield Key("Return")  # closes the box
        yield Refocus()
        yield Key("3", "die")
        yield Key("ctrl+b", "dice back")
        # D twice: a message the same as the last is heard again.
        for say in ("D", "D", "S", "T"):
            yield Key(say.lower(), say)
        yield from focus_on(ROW + ": ")
        yield Key("Home")
        for _ in range(turn):
            yield Key("Down", "focus move")
        if turn < len(ROWS) - 1:
            yield Key("space", "score")
            yield Key("ctrl+z", "undo")
            yield Key("space", "score")
        else:
            yield Key("space", "last score")
            yield Key("space", "new game")  # the table's Okay


times = {}  # kind: key to message, ms
changes = {}  # kind: names and descriptions changed, per key
drawn = []  # roll: last repaint of its dice to the message, ms
misses = []  # what went wrong, by name
steps = plan()
current = {"key": None, "sent": 0.0, "number": 0}


def dice_area():
    """The dice's rectangles in the window's pixels, as the board shows them now.  The bus
    may give them in the screen's pixels or in Qt's own at a scale: the window's width on the
    bus and on the X server tells which."""
    frame = board.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    scale = keyboard.create_resource_object("window", window).get_geometry().width / frame.width
    areas = []
    for die in dice:
        box = die.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        areas.append(((box.x - frame.x) * scale, (box.y - frame.y) * scale, box.width * scale,
                      box.height * scale))
    return areas


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def heard_as(kind):
    """A move of the focus is heard as the control it lands on, every other key as a message."""
    return "focus" if kind == "focus move" else "message"


def finish(key, said):
    """Books what the key brought once the game has gone quiet after it."""
    if key.kind is None:
        return
    # The notification renamed with each message before Qt 6.8 is the message, not a change.
    changes.setdefault(key.kind, []).append(
        sum(1 for _, kind, _, _, source in events if kind.startswith("object:property-change:")
            and source.getRole() != pyatspi.ROLE_NOTIFICATION))
    booked = {"at": current["clock"], "kind": key.kind, "answer": ANSWERS[key.kind]}
    try:
        book(key, said, booked)
    finally:
        if keys_file is not None:
            keys_file.write(json.dumps(booked) + "\n")


def book(key, said, booked):
    messages = [(at, text) for at, what, text in said if what == heard_as(key.kind)]
    name = "key %d %r (%s)" % (current["number"], key.key, key.kind)
    if not messages:
        misses.append(name + ": nothing heard")
        return
    at, text = messages[0]
    if not re.match(ANSWERS[key.kind], text):
        misses.append("%s: heard %r" % (name, text))
        return
    # A notification is read by its name once the game is quiet: two of them both read as the
    # later text, so only their count tells.
    if len(messages) > 1:
        misses.append("%s: heard %d messages: %r" % (name, len(messages),
                                                   [text for _, text in messages]))
    times.setdefault(key.kind, []).append((at - current["sent"]) * 1000)
    if key.kind == "roll":
        # The last repaint of the dice of this roll: the last drawing into any of their
        # rectangles before the next key.
        areas = dice_area()
        repaints = [at for at, *area in painted
                    if any(overlaps(area, die) for die in areas)]
        if repaints:
            drawn.append((at - repaints[-1]) * 1000)
            booked["drawn"] = repaints[-1] - current["sent"]  # s after the key
            # Below zero when the message overtook the drawing: the board sends it while
            # the X server still has the last frame queued.
            log("dice drawn %.1f ms before the message" % drawn[-1])
        else:
            misses.append(name + ": no repaint of the dice seen")


def tick():
    try:
        return step()
    except Exception:
        pyatspi.Registry.stop()
        raise


def step():
    key = current["key"]
    now = time.monotonic()
    if key is not None:
        last = max([current["sent"]] + [at for at, *_ in events])
        if now - last < QUIET:
            return True
        said = heard()
        if (key.kind is not None and not any(what == heard_as(key.kind) for _, what, _ in said) and
                now - current["sent"] < ANSWER_WAIT):
            return True
        finish(key, said)
    try:
        key = steps.send(said if key is not None else None)
    except StopIteration:
        pyatspi.Registry.stop()
        return False
    events.clear()
    painted.clear()
    current["number"] += 1
    current["key"] = key
    log("key", key.key, key.kind or "")
    if isinstance(key, Refocus):
        current["sent"] = time.monotonic()
        keyboard.set_input_focus(window, X.RevertToParent, X.CurrentTime)
        keyboard.sync()
    else:
        current["sent"] = press(key.key)
    current["clock"] = datetime.datetime.now().strftime("%H:%M:%S.%f")
    return True


def find_board():
    """The game's window and its five dice on the bus."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == process.pid:
            frame = pyatspi.utils.findDescendant(app, lambda node: node.getRole() ==
                                                 pyatspi.ROLE_FRAME)
            found = pyatspi.utils.findAllDescendants(
                app, lambda node: re.match(r"Die \d: ", node.name or "") is not None)
            return frame, sorted(found, key=lambda node: node.name)
    raise RuntimeError("the game is not on the accessibility bus")


# The bus needs a moment to list the new program.
for _ in range(50):
    try:
        board, dice = find_board()
        break
    except RuntimeError:
        time.sleep(0.1)
else:
    board, dice = find_board()
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                       "object:state-changed:focused", "object:announcement",
                                       "object:property-change:accessible-name",
                                       "object:property-change:accessible-description")
GLib.timeout_add(5, tick)
# Without pyatspi's idle sleep of 10 ms, which would hold every event back by up to that.
pyatspi.Registry.start(gil=False)
process.terminate()
process.wait(timeout=10)
scratch.cleanup()


def in_order(by_kind):
    return {kind: by_kind[kind] for kind in ANSWERS if kind in by_kind}


table("key to message on the bus", in_order(times))
if drawn:
    table("roll, its dice drawn to message on the bus", {"roll": drawn}, least=True)
table("names and descriptions changed per key", in_order(changes), unit="")
print("keys without their message: %d" % len(misses))
for miss in misses:
    print("  " + miss)
sys.exit(1 if misses else 0)
