# SPDX-License-Identifier: MIT
"""Runs Orca, Debian's screen reader, with its debug log written line by line.

Orca writes what it would say to its debug log ("SPEECH OUTPUT: '...'"), but
through Python's block buffer, so that a test would read it only once Orca
ends. This opens that one file line-buffered and starts Orca as its own
launcher does, without a speech synthesizer.

Usage: orca_speech_log.py LOG-FILE
"""

import builtins
import os
import runpy
import sys

log_file = sys.argv[1]
open_file = builtins.open


def open_log_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log_file and "w" in mode:
        buffering = 1
    return open_file(file, mode, buffering, *args, **kwargs)


builtins.open = open_log_line_by_line
# No speech synthesizer is started: Orca logs what it would say all the same.
os.environ["SPEECHD_CMD"] = "/bin/false"
sys.argv = ["orca", "--debug-file=" + log_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
