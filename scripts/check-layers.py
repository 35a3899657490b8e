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
#   contract; the app from the core and below, never a backend;
# - the layers below the backends (base, the contract, the core) and the app
#   include no system or toolkit header (<sys/socket.h>, <windows.h>,
#   <QWidget>): only the C++ standard library's and the two libraries the
#   core reads with (nlohmann's JSON, libjpeg).
#
# Prints what is off and fails; changes nothing. "--self-test" runs the check
# on small trees of its own, in a scratch folder it removes, and fails unless
# each is judged as it should be.
import os
import re
import subprocess
import sys
import tempfile

sys.setrecursionlimit(10000)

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

# Where <...> may name only the headers below: the toolkit-free layers.
PORTABLE = {"platform/base", "platform/contract", "platform/core", "app"}
STANDARD_HEADERS = set(
    """algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
    condition_variable coroutine deque exception execution filesystem format forward_list fstream functional
    future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
    scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
    streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
    cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype""".split()
)
# The form reader's JSON and the JPEG decoder's library: plain C and C++, no system's.
LIBRARY_HEADERS = {"nlohmann/json.hpp", "jpeglib.h", "jerror.h"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
angled = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def problems_in(root):
    """What is off in the tracked sources of the git checkout at root."""
    listed = subprocess.run(
        ["git", "-C", root, "ls-files", "*.cpp", "*.h"], capture_output=True, text=True, check=True
    ).stdout.split()
    by_name = {}
    for path in listed:
        by_name.setdefault(os.path.basename(path), []).append(path)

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
    for path in listed:
        folder = os.path.dirname(path)
        with open(os.path.join(root, path), encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                system = angled.match(line)
                if system:
                    header = system.group(1)
                    if folder in PORTABLE and header not in STANDARD_HEADERS | LIBRARY_HEADERS:
                        problems.append(f"{path}:{number}: includes <{header}>, a system or toolkit header, in {folder}")
                    continue
                match = include.match(line)
                if not match:
                    continue
                target = resolve(path, match.group(1))
                if target is None:
                    continue  # a generated file
                if unit(target) != unit(path):
                    edges.setdefault(unit(path), set()).add(unit(target))
                allowed = BACKEND_LAYER if path in BACKEND_FILES else BELOW.get(folder)
                if allowed is not None and os.path.dirname(target) not in allowed:
                    problems.append(f"{path}:{number}: includes {target}, which is not below {folder}")

    # Tarjan's strongly connected components: any with more than one unit is a cycle.
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]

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
    return problems


# Each: a tree of files and their #include lines, and a text that one of the
# problems found must hold (None: the tree is clean).
SELF_TESTS = [
    ("a socket header in the core", {"platform/core/Listener.cpp": ["<sys/socket.h>"]}, "<sys/socket.h>, a system"),
    ("a toolkit header in the core", {"platform/core/Form.h": ["<QWidget>"]}, "<QWidget>, a system or toolkit"),
    ("a system header in the base", {"platform/base/Text.cpp": ["<windows.h>"]}, "<windows.h>, a system"),
    ("a toolkit header in the app", {"app/main.cpp": ["<QApplication>"]}, "<QApplication>, a system"),
    (
        "the standard library and the core's two libraries",
        {"platform/core/Reader.cpp": ["<vector>", "<cstdio>", "<nlohmann/json.hpp>", "<jpeglib.h>"]},
        None,
    ),
    ("toolkit headers in a backend", {"platform/qt/QtLabel.cpp": ["<QWidget>", "<sys/socket.h>"]}, None),
    (
        "a backend including the core",
        {"platform/qt/QtLabel.cpp": ['"Form.h"'], "platform/core/Form.h": []},
        "includes platform/core/Form.h, which is not below platform/qt",
    ),
    (
        "two units including each other",
        {"platform/core/A.h": ['"B.h"'], "platform/core/B.h": ['"A.h"']},
        "include cycle between units: platform/core/A, platform/core/B",
    ),
]


def self_test():
    failures = 0
    for name, tree, expected in SELF_TESTS:
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["git", "init", "-q", root], check=True)
            for path, includes in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                    source.write("".join(f"#include {target}\n" for target in includes))
            subprocess.run(["git", "-C", root, "add", "--", *tree], check=True)
            found = problems_in(root)
        judged = not found if expected is None else any(expected in problem for problem in found)
        if not judged:
            failures += 1
            print(f"self-test: {name}: expected {expected or 'no problem'}, found {found or 'none'}")
    return failures


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(1 if self_test() else 0)
    found = problems_in(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
