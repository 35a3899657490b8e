#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The layering, checked over the #include lines of the tracked sources:
#
# - no cycle between units (a unit is a header and its .cpp: TForm.h and
#   TForm.cpp), so that each can be read, built and tested above the ones it
#   uses;
# - each folder of the platform layer includes only from the layers below it:
#   base from nothing; the contract from base; a backend or a sockets library
#   from base and the contract, never the core; the core from base and the
#   contract; the app from the core and below, never a backend.
#
# Prints what is off and fails; changes nothing.
import os
import re
import subprocess
import sys

BELOW = {
    "platform/base": {"platform/base"},
    "platform/contract": {"platform/base", "platform/contract"},
    "platform/posix": {"platform/base", "platform/contract", "platform/posix"},
    "platform/qt": {"platform/base", "platform/contract", "platform/qt"},
    "platform/win32": {"platform/base", "platform/contract", "platform/win32"},
    "platform/winsock": {"platform/base", "platform/contract", "platform/winsock"},
    "platform/core": {"platform/base", "platform/contract", "platform/core"},
    "app": {"platform/base", "platform/contract", "platform/core", "app"},
}
# The tests' backend is a backend like the others.
BACKEND_FILES = {"tests/core/HeadlessBackend.h", "tests/core/HeadlessBackend.cpp"}
BACKEND_LAYER = {"platform/base", "platform/contract", "tests/core"}

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
files = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], capture_output=True, text=True, check=True).stdout.split()
by_name = {}
for path in files:
    by_name.setdefault(os.path.basename(path), []).append(path)
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def resolve(including, name):
    """The tracked file an #include "name" finds, as the build's include paths do."""
    for candidate in (os.path.join(os.path.dirname(including), name), os.path.join("platform", name)):
        if os.path.normpath(candidate) in by_name.get(os.path.basename(name), []):
            return os.path.normpath(candidate)
    found = by_name.get(os.path.basename(name), [])
    return found[0] if len(found) == 1 else None


def unit(path):
    return os.path.splitext(path)[0]


problems = []
edges = {}
for path in files:
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = include.match(line)
            if not match:
                continue
            target = resolve(path, match.group(1))
            if target is None:
                continue  # a system header or a generated file
            if unit(target) != unit(path):
                edges.setdefault(unit(path), set()).add(unit(target))
            folder = os.path.dirname(path)
            allowed = BACKEND_LAYER if path in BACKEND_FILES else BELOW.get(folder)
            if allowed is not None and os.path.dirname(target) not in allowed:
                problems.append(f"{path}:{number}: includes {target}, which is not below {folder}")

# Tarjan's strongly connected components: any with more than one unit is a cycle.
index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
sys.setrecursionlimit(10000)


def visit(node):
    index[node] = low[node] = counter[0]
    counter[0] += 1
    stack.append(node)
    on_stack.add(node)
    for successor in edges.get(node, ()):
        if successor not in index:
            visit(successor)
            low[node] = min(low[node], low[successor])
        elif successor in on_stack:
            low[node] = min(low[node], index[successor])
    if low[node] == index[node]:
        component = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            component.append(member)
            if member == node:
                break
        if len(component) > 1:
            problems.append("include cycle between units: " + ", ".join(sorted(component)))


for node in sorted(set(edges) | {u for targets in edges.values() for u in targets}):
    if node not in index:
        visit(node)

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
