#!/usr/bin/env python3
"""Fails when two headers define a class of the same name.

Two definitions of one class in one program break the one-definition rule:
whichever the linker keeps, the other's callers run code built for a
different class. Class templates are left out (their name differs by their
arguments). Usage: check-class-names.py [ROOT]   (ROOT defaults to the checkout)
                   check-class-names.py --self-test
"""
import collections
import os
import re
import sys

import tree_check
import tempfile

SKIPPED = {"build", "tests", "bench", ".git"}
DEFINITION = re.compile(r"^(?:class|struct)\s+([A-Za-z_]\w*)(?:\s+final)?\s*(?::[^;]*)?\{?\s*$")


def definitions(root):
    found = collections.defaultdict(set)
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
        for name in files:
            if not name.endswith(".h"):
                continue
            path = os.path.join(folder, name)
            previous = ""
            with open(path, encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = DEFINITION.match(line.rstrip())
                    if match and not previous.lstrip().startswith("template"):
                        found[match.group(1)].add(os.path.relpath(path, root))
                    previous = line
    return found


def check(root):
    twice = {name: files for name, files in definitions(root).items() if len(files) > 1}
    for name in sorted(twice):
        print(f"class {name} is defined in {', '.join(sorted(twice[name]))}")
    return 1 if twice else 0


def self_test():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "ui"))
        os.makedirs(os.path.join(root, "storage"))
        with open(os.path.join(root, "ui", "A.h"), "w") as f:
            f.write("class CPChooser : public CPBase {\n};\ntemplate <int N>\nstruct CPText {\n};\n")
        with open(os.path.join(root, "storage", "B.h"), "w") as f:
            f.write("class CPChooser;\nclass CPText {\n};\nstruct CPOther {\n};\n")
        if check(root) != 0:
            print("self-test: a declaration or a template was taken for a second definition")
            return 1
        with open(os.path.join(root, "storage", "C.h"), "w") as f:
            f.write("class CPChooser {\npublic:\n};\n")
        if check(root) != 1:
            print("self-test: the second definition was not found")
            return 1
    print("self-test passed")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(check, self_test))
