#!/bin/sh
# SPDX-License-Identifier: MIT
# The tree's habits, checked: every C++ file laid out as .clang-format says,
# every shell script clean under shellcheck, every source file naming its
# licence, every link between the Markdown pages leading somewhere, and the
# layers' includes pointing one way with no cycle and no system or toolkit
# header in the toolkit-free layers (scripts/check-layers.py, which first
# checks itself on small trees of its own).
# Prints what is off and fails; changes nothing.
set -eu
cd "$(dirname "$0")/.."
git rev-parse --git-dir >/dev/null 2>&1 || { echo "lint: not a git checkout, nothing to check against"; exit 0; }
status=0

# shellcheck disable=SC2046 # one word per file; no tracked name holds a blank
clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h' '*.c') || {
    echo "lint: the files above are not laid out as .clang-format says (clang-format -i fixes them)"
    status=1
}

scripts=$(git ls-files '*.sh' .ci/run 'debian/tests/*' ':!debian/tests/control')
# shellcheck disable=SC2086 # one word per file
shellcheck -x $scripts || {
    echo "lint: shellcheck finds the above"
    status=1
}

# Source files say under which licence they are; data, pictures and prose need not.
missing=$(git ls-files | grep -vE '\.(json|md|png|jpg|ico)$|^(LICENSE|THIRD-PARTY-NOTICES|\.gitignore|\.clang-format)$|^debian/(changelog|copyright|source/format)$|README-Windows\.txt$' |
    while read -r file; do
        head -n 5 "$file" | grep -q 'SPDX-License-Identifier: MIT' || echo "$file"
    done)
if [ -n "$missing" ]; then
    echo "lint: no SPDX-License-Identifier line in:"
    echo "$missing"
    status=1
fi

# A page that moved or a heading that was renamed leaves links to nowhere.
# shellcheck disable=SC2046 # one word per file
python3 scripts/check-links.py $(git ls-files '*.md') || {
    echo "lint: the links above lead nowhere"
    status=1
}

scripts/check-layers.py --self-test || {
    echo "lint: the layers check misjudges the cases above"
    status=1
}
scripts/check-layers.py || {
    echo "lint: the includes above break the layering"
    status=1
}

[ $status -eq 0 ] && echo "lint: clang-format, shellcheck, licence lines, links and layers are clean"
exit $status
