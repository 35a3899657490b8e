# SPDX-License-Identifier: MIT
"""The running program's window as a screen reader sees it through AT-SPI.

Finds the window by its caption on the accessibility bus, checks what a
reader says of it (the frame, the three fields, the bulb, the status line),
then sends lamp commands to UDP 4000 and checks that the bulb's new state is
both exposed and announced. Prints one "FAIL: ..." line per fault and exits
with 1 when there was any.

Usage: accessibility_walk.py "window caption"
"""

import os
import subprocess
import sys
import tempfile

import pyatspi

# The window finder both AT-SPI readers share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
from atspi_window import descendants, find_frame, pump

CAPTION = sys.argv[1]
FIELDS = [("Local Port", "4000"), ("Message", ""), ("From", "")]
faults = []


def fail(what):
    faults.append(what)
    print("FAIL: " + what, flush=True)


def role(node):
    return node.getRoleName()


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def top(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def fresh(frame):
    """Forgets what the bus library cached, so names are asked anew."""
    for node in [frame, *descendants(frame)]:
        node.clearCache()


def lamp(frame):
    """The names of the showing pictures: the bulb as a reader finds it."""
    return sorted(node.name for node in descendants(frame) if role(node) == "image" and showing(node))


def status(frame):
    bars = [node for node in descendants(frame) if role(node) == "status bar"]
    return bars[0].name if bars else None


frame = find_frame(CAPTION)
if frame is None:
    print("FAIL: no window named '%s' on the accessibility bus" % CAPTION)
    sys.exit(1)

# Listening from the start: a program sends events only of the kinds the
# registry tells it someone listens to, and learns of a new listener late.
heard = []


def hear(event):
    try:
        source_role = role(event.source)
        source_name = event.source.name
    except Exception:  # the source may be gone by the time the event is read
        return
    heard.append((event.type, source_role, source_name, event.detail1))


pyatspi.Registry.registerEventListener(hear, "object:property-change:accessible-name", "object:state-changed:showing")
pump(1.0)

# The window: a frame named by its caption.
if role(frame) != "frame":
    fail("the window's role is '%s', not frame" % role(frame))

# The fields from top to bottom: each named by the label on its row, without
# the caption's colon and blanks, and labelled by that label.
edits = sorted((node for node in descendants(frame) if role(node) in ("text", "entry")), key=top)
got = [(node.name, text_of(node)) for node in edits]
if got != FIELDS:
    fail("the fields read %s, not %s" % (got, FIELDS))
for node in edits:
    relations = [r for r in node.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    labels = [r.getTarget(i) for r in relations for i in range(r.getNTargets())]
    if not any(label is not None and role(label) == "label" for label in labels):
        fail("the field '%s' is labelled by no label" % node.name)

# The bulb: exactly one picture shows, and its name is the lamp's state.
if lamp(frame) != ["Lamp off"]:
    fail("at start the bulb reads %s, not ['Lamp off']" % lamp(frame))

# Switching is announced: the listener hears of the picture that now shows,
# and of the status line's new text.
def status_heard(count):
    return any(kind.startswith("object:property-change:accessible-name") and who == "status bar"
               and name == "%d bytes received!" % count for kind, who, name, _ in heard)


def send(payload):
    """One datagram to UDP 4000 by the tests' one sender (udp_send.sh), which
    fails when it sent nothing: a lost command must never read as a fault of
    the program's."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "payload"), "wb") as file:
            file.write(payload)
        sent = subprocess.run(["sh", "-c", '. "$0" && send_file "$1"',
                               os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared", "udp_send.sh"),
                               os.path.join(work, "payload")], capture_output=True, text=True, check=False)
    if sent.returncode != 0:
        print(sent.stdout + sent.stderr, end="", flush=True)
        sys.exit(1)


for command, state, count in [(b"on", "Lamp on", 2), (b"hello", "Lamp on", 5), (b"OFF", "Lamp off", 3)]:
    heard.clear()
    send(command)
    # Until the status line's change is heard (up to 5 s), then a little more
    # for anything announced with it.
    for _ in range(50):
        pump(0.1)
        if status_heard(count):
            break
    pump(0.3)
    fresh(frame)
    if lamp(frame) != [state]:
        fail("after %r the bulb reads %s, not ['%s']" % (command, lamp(frame), state))
    if status(frame) != "%d bytes received!" % count:
        fail("after %r the status bar reads %r" % (command, status(frame)))
    if not status_heard(count):
        fail("after %r no change of the status bar's name was announced" % command)
    announced = any(
        who == "image" and name == state
        and (kind.startswith("object:property-change:accessible-name") or (kind.startswith("object:state-changed:showing") and shown))
        for kind, who, name, shown in heard)
    switched = command != b"hello"
    if switched and not announced:
        fail("after %r nothing announced '%s'; heard %s" % (command, state, heard))

sys.exit(1 if faults else 0)
