# SPDX-License-Identifier: MIT
"""What the AT-SPI walkers share: the running program's window found on the
accessibility bus by its caption, its nodes, and time for the bus to deliver.
Imported by accessibility_walk.py and wayland_fields.py from their folder."""

import time

import pyatspi
from gi.repository import GLib


def pump(seconds):
    """Lets the bus deliver calls and events for the given time."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_frame(caption):
    """The program's window, up to 10 s after start: the bus learns of it late."""
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == caption:
                    return window
        pump(0.1)
    return None
