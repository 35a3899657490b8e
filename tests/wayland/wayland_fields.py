# SPDX-License-Identifier: MIT
"""The running program's fields and bulb, read through AT-SPI.

Where the test cannot type into the window (weston's headless compositor has
no input) it reads what the window shows as a screen reader does: each field
by its name with its whole text, and the bulb by the name of the picture that
shows. Prints one line per field, "name<TAB>text", then "bulb<TAB>Lamp on" or
"bulb<TAB>Lamp off"; exits with 1, saying why, when the window is not on the
accessibility bus within 10 s.

Usage: wayland_fields.py "window caption"
"""

import os
import sys

import pyatspi

# The window finder both AT-SPI readers share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
from atspi_window import descendants, find_frame

CAPTION = sys.argv[1]
FIELDS = ["Local Port", "Message", "From"]


frame = find_frame(CAPTION)
if frame is None:
    print("no window named '%s' on the accessibility bus" % CAPTION, file=sys.stderr)
    sys.exit(1)
nodes = list(descendants(frame))
texts = {}
for node in nodes:
    if node.getRoleName() in ("text", "entry"):
        text = node.queryText()
        texts[node.name] = text.getText(0, text.characterCount)
for name in FIELDS:
    print("%s\t%s" % (name, texts.get(name, "(no such field)")))
bulbs = [
    node.name
    for node in nodes
    if node.getRoleName() == "image" and node.getState().contains(pyatspi.STATE_SHOWING)
]
print("bulb\t%s" % " ".join(sorted(bulbs)))
