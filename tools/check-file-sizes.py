#!/usr/bin/env python3
"""Fails when a source file (C++, shell, Python), tests and tools included, is over 2,000 lines.

A file past that size holds more than one thing to read at once: it is split where its parts
divide (one class family, one family of scenarios a file).
Usage: check-file-sizes.py [ROOT]   (ROOT defaults to the checkout)
       check-file-sizes.py --self-test
"""
import os
import sys

import tree_check
import tempfile

LIMIT = 2000
SOURCES = (".cpp", ".cc", ".c", ".h", ".hpp", ".sh", ".py")
# Build folders, the version control's, the SQL checker's downloaded packages.
SKIPPED = {"build", ".git", "node_modules"}


def too_long(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as text:
                lines = sum(1 for _ in text)
            if lines > LIMIT:
                found.append((os.path.relpath(path, root), lines))
    return found


def check(root):
    found = too_long(root)
    for path, lines in found:
        print(f"{path} has {lines} lines, over {LIMIT}")
    return 1 if found else 0


def self_test():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tests", "smoke"))
        os.makedirs(os.path.join(root, "build", "test"))
        with open(os.path.join(root, "tests", "smoke", "Short.cpp"), "w") as f:
            f.write("x\n" * LIMIT)
        with open(os.path.join(root, "build", "test", "Generated.cpp"), "w") as f:
            f.write("x\n" * (LIMIT + 1))
        with open(os.path.join(root, "tests", "smoke", "table.txt"), "w") as f:
            f.write("x\n" * (LIMIT + 1))
        if check(root) != 0:
            print("self-test: a file of the limit, a built file or a data file was refused")
            return 1
        with open(os.path.join(root, "tests", "smoke", "long_test.sh"), "w") as f:
            f.write("x\n" * (LIMIT + 1))
        if check(root) != 1:
            print("self-test: a script over the limit was not found")
            return 1
    print("self-test passed")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(check, self_test))
