#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the links between the repository's Markdown pages.

Every relative link in the given .md files must lead to a file or folder
that exists, and a #fragment to a heading of the page it names, as a
repository browser makes anchors of headings. Links to the web are left
alone: checking them needs the network. Prints each broken link as
file:line: and exits with 1 when there is one.
Usage: check-links.py FILE.md...
"""

import os
import re
import sys

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
# [text](target) and ![alt](target), with an optional "title" after the target.
INLINE_LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
# [label]: target, on a line of its own.
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s.*)?$")
CODE_SPAN = re.compile(r"(`+)(?:.+?)\1")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path):
    """(line number, text) of each line outside fenced code.
    Indented code is read as prose: a link-like text there is rare, and a
    false alarm shows where a skipped link would not."""
    fenced = False
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if fenced:
                continue
            yield number, line.rstrip("\n")


def anchor(heading):
    """The anchor a heading gets: its words in lower case, blanks as hyphens,
    punctuation and Markdown's own marks left out."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


anchors_of = {}


def anchors(path):
    if path not in anchors_of:
        seen = {}
        found = set()
        for _, line in prose_lines(path):
            match = HEADING.match(line)
            if not match:
                continue
            base = anchor(match.group(2))
            # A repeated heading gets -1, -2, ... after its first.
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        anchors_of[path] = found
    return anchors_of[path]


def targets(path):
    for number, line in prose_lines(path):
        # What a code span holds is shown as it is, never followed.
        line = CODE_SPAN.sub(lambda span: " " * len(span.group(0)), line)
        match = REFERENCE.match(line)
        if match:
            yield number, match.group(1)
            continue
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(1)


def broken_links(path):
    for number, target in targets(path):
        if not target or EXTERNAL.match(target):
            continue
        file_part, _, fragment = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
        if not os.path.exists(linked):
            yield f"{path}:{number}: {target}: no such file"
        elif fragment and linked.endswith(".md") and fragment not in anchors(linked):
            yield f"{path}:{number}: {target}: no heading for #{fragment} in {linked}"


def main(paths):
    problems = [problem for path in paths for problem in broken_links(path)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
