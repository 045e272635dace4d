#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# From each key to what the screen reader said first after it, read from the lines its debug
# file logs as "SPEECH OUTPUT", with their times: written by bench/orca_speech.sh, from the keys
# bench/speech_latency.py pressed.  A key whose first line is not its answer is named, with
# what was said before the answer: a control's name read ahead of the message, or in its place.
# Where the time goes: also from each key to the end of the screen reader's own work on it (its
# first "TOTAL PROCESSING TIME"), which Orca 43 does before the game gets the key at all.
#   bench/orca_speech.py KEYS ORCA_DEBUG_FILE
import json
import re
import sys

from medians import table


def seconds(clock):
    hours, minutes, rest = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def echoed(text):
    # Orca 48 also names the editing command of Ctrl+Z as it is pressed.
    return len(text) == 1 or text in ("space", "tab", "return", "down", "home", "left control",
                                      "left shift", "shift", "undo")


keys = [json.loads(line) for line in open(sys.argv[1])]
spoken = []  # (seconds of the day, text)
handled = []  # seconds of the day the screen reader ended its work on an event, a key's first
for line in open(sys.argv[2], errors="replace"):
    done = re.match(r"^(\d\d:\d\d:\d\d\.\d+) - TOTAL PROCESSING TIME", line)
    if done:
        handled.append(seconds(done[1]))
    found = re.match(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)' *({.*)?$", line.rstrip())
    # A key echoed is the screen reader's, not the game's: Orca 43 says it with a blank after it,
    # Orca 48 as the key's bare name.
    if found and not found[2].endswith(" ") and not echoed(found[2]):
        spoken.append((seconds(found[1]), found[2]))

times = {}  # kind: key to the first line said, ms, in the order first pressed
own = {}  # kind: key to the screen reader done with it, which the game's answer waits for, ms
answered = {}  # kind: key to the line that answers it, ms
drawn = []  # a roll: its dice drawn to the first line said, ms
early = []  # keys whose first line was not their answer
for i, key in enumerate(keys):
    start = seconds(key["at"])
    end = seconds(keys[i + 1]["at"]) if i + 1 < len(keys) else float("inf")
    said = [(at, text) for at, text in spoken if start <= at < end]
    done = next((at for at in handled if start <= at < end), None)
    if done is not None:
        own.setdefault(key["kind"], []).append((done - start) * 1000)
    answer = re.compile(key["answer"])  # after a role word, or a message box's title
    name = "key %d (%s)" % (i + 1, key["kind"])
    if not said:
        early.append(name + ": nothing said")
        continue
    times.setdefault(key["kind"], []).append((said[0][0] - start) * 1000)
    if "drawn" in key:
        drawn.append((said[0][0] - start - key["drawn"]) * 1000)
    first = next((n for n, (_, text) in enumerate(said) if answer.search(text)), None)
    if first is None:
        early.append("%s: never its answer, said %r" % (name, [text for _, text in said]))
        continue
    answered.setdefault(key["kind"], []).append((said[first][0] - start) * 1000)
    if first > 0:
        early.append("%s: said %r before %r" % (name, [text for _, text in said[:first]],
                                                said[first][1]))

table("key to the screen reader's first line", times)
table("key to the line that answers it", answered)
table("key to the screen reader done with the key", own)
if drawn:
    table("roll, its dice drawn to the first line said", {"roll": drawn})
print("keys whose answer was not the first thing said: %d" % len(early))
for line in early:
    print("  " + line)
sys.exit(1 if early else 0)
