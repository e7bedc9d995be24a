#!/usr/bin/env python3
"""Fails when a source includes a header of a folder above its own, or a layer's library links one.

Layers only look down: core < storage < records < account < documents < group < analyses < app;
ui/ stands on core and storage; only ui/platform/ and the program's entry include Qt.
Usage: check-layers.py [ROOT]   (ROOT defaults to the checkout)
       check-layers.py --self-test
"""
import os
import re
import sys

import tree_check
import tempfile

# Folder -> the project folders its files may include (besides its own).
BELOW = {
    "core": set(),
    "storage": {"core"},
    "records": {"storage", "core"},
    "platform": {"storage", "core"},
    "account": {"records", "storage", "core", "platform", "ui"},
    "documents": {"account", "records", "storage", "core", "platform"},
    "group": {"documents", "account", "records", "storage", "core", "platform", "ui"},
    # The main window and its display factory stand on the toolkit as well.
    "app": {"group", "documents", "account", "records", "storage", "core", "platform", "ui", "definitions"},
    # The lists follow resource sets, field schemas and text streams.
    "ui": {"core", "storage"},
    "ui/platform": {"ui", "core", "storage", "platform"},
    "definitions": {"ui", "storage", "core"},
    # Detail lists, detail filters and analysis tables, on the group and the toolkit.
    "analyses": {"group", "documents", "account", "records", "storage", "core", "platform", "ui", "definitions"},
}
# Record entry dialogs, on the group's lists and the definitions.
BELOW["editors"] = {"group", "documents", "account", "records", "storage", "core", "platform", "ui", "definitions"}
BELOW["app"] = BELOW["app"] | {"analyses", "editors"}
# Folders built on the application and the toolkit may use the application, everything below it
# and the folders before them in this order (the links see the web client, the business the
# statements and the links...).
UPPER = ["net", "links", "statements", "business", "prefs", "sync", "mainwindow"]
for i, name in enumerate(UPPER):
    BELOW[name] = set(BELOW["app"]) | {"app", "ui", "definitions"} | set(UPPER[:i])
BELOW["net"] = {"ui", "storage", "core", "platform"}

# The program's entry runs the portable application on the Qt peers.
ENTRY_FILES = ("app/main.cpp",)
# Files that may include Qt: the peers and the program's entry.
QT_ALLOWED = ("ui/platform/", "tests/ui/platform/", "app/main.cpp", "bench/")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]+/.*|private/q.*)$")
HAS_INCLUDE = re.compile(r"__has_include\s*\(\s*\"")
# The calls of a folder's CMakeLists.txt that make a layer's library and its links.
CMAKE_LINKS = re.compile(r"\b(qlm_folder_library|target_link_libraries)\s*\(([^)]*)\)")
CMAKE_COMMENT = re.compile(r"#[^\n]*")


def folder_of(relative):
    parts = relative.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        parts = parts[1:]
    if parts[0] == "ui" and len(parts) > 2 and parts[1] == "platform":
        return "ui/platform"
    return parts[0] if len(parts) > 1 else None


def check(root):
    faults = []
    for directory, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for name in files:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            own = folder_of(relative)
            if own not in BELOW:
                continue
            allowed = BELOW[own] | {own}
            if own == "ui/platform":
                allowed |= {"ui"}
            if relative in ENTRY_FILES:
                # The program's entry installs the upper folders' services and may include anything.
                allowed |= set(BELOW) | {"ui/platform"}
            is_test = relative.startswith("tests/")
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if HAS_INCLUDE.search(line):
                        faults.append(f"{relative}:{number}: __has_include of a project header")
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(2)
                    if match.group(1) == "<":
                        if QT_HEADER.match(target) and not relative.startswith(QT_ALLOWED):
                            faults.append(f"{relative}:{number}: Qt header <{target}> outside ui/platform/")
                        continue
                    if "/" not in target:
                        continue
                    head = target.split("/")[0]
                    if head == "ui" and target.startswith("ui/platform/"):
                        head = "ui/platform"
                    if head == "tests" and is_test:
                        continue
                    if head not in BELOW and head not in ("tests",):
                        continue
                    if head not in allowed:
                        faults.append(f"{relative}:{number}: {own}/ includes {target} from a layer above")
    return faults


def library_folder(name):
    """The layer a library target of the project belongs to (qlm_ui_web is a peer of ui/platform)."""
    if name in ("qlm_ui_platform", "qlm_ui_web"):
        return "ui/platform"
    return name[len("qlm_"):]


def check_links(root):
    """Each layer's library links only the layers below it, and the links make no cycle."""
    faults = []
    graph = {}
    for folder in sorted(BELOW):
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            has_sources = any(n.endswith(".cpp") for _, _, names in os.walk(os.path.join(root, folder))
                              for n in names)
            if has_sources:
                faults.append(f"{folder}/: no CMakeLists.txt beside its sources")
            continue
        with open(path, encoding="utf-8") as f:
            text = CMAKE_COMMENT.sub("", f.read())
        for call, arguments in CMAKE_LINKS.findall(text):
            words = arguments.split()
            if not words:
                continue
            owner = "qlm_" + words[0] if call == "qlm_folder_library" else words[0]
            if not owner.startswith("qlm_") or owner == "qlm_test_qt_main":
                continue
            own = library_folder(owner)
            allowed = BELOW.get(own, set()) | {own} | ({"ui"} if own == "ui/platform" else set())
            for word in words[1:]:
                if not word.startswith("qlm_"):
                    continue
                graph.setdefault(owner, set()).add(word)
                if library_folder(word) not in allowed:
                    faults.append(f"{folder}/CMakeLists.txt: {owner} links {word} from a layer above")
    # A cycle in the links, found by a depth-first walk.
    state = {}

    def visit(node, trail):
        state[node] = 1
        for below in sorted(graph.get(node, ())):
            if state.get(below) == 1:
                faults.append("links make a cycle: " + " -> ".join(trail + [node, below]))
            elif below not in state:
                visit(below, trail + [node])
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [])
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "core"))
        os.makedirs(os.path.join(root, "storage"))
        with open(os.path.join(root, "storage", "A.h"), "w") as f:
            f.write('#include "core/B.h"\n')
        with open(os.path.join(root, "core", "B.h"), "w") as f:
            f.write("#pragma once\n")
        if check(root):
            print("self-test: a downward include was refused")
            return 1
        with open(os.path.join(root, "core", "C.cpp"), "w") as f:
            f.write('#include "storage/A.h"\n')
        if not check(root):
            print("self-test: a planted upward include passed")
            return 1
        os.remove(os.path.join(root, "core", "C.cpp"))
        with open(os.path.join(root, "storage", "CMakeLists.txt"), "w") as f:
            f.write("qlm_folder_library(storage qlm_core)\n")
        with open(os.path.join(root, "core", "CMakeLists.txt"), "w") as f:
            f.write("# qlm_folder_library(core qlm_storage)\nqlm_folder_library(core)\n")
        if check_links(root):
            print("self-test: a downward link was refused")
            return 1
        with open(os.path.join(root, "core", "CMakeLists.txt"), "w") as f:
            f.write("qlm_folder_library(core)\ntarget_link_libraries(qlm_core PUBLIC qlm_storage)\n")
        if not check_links(root):
            print("self-test: a planted upward link passed")
            return 1
        with open(os.path.join(root, "core", "D.cpp"), "w") as f:
            f.write("#include <QWidget>\n")
        if not check(root):
            print("self-test: a Qt include in core/ passed")
            return 1
    print("self-test: ok")
    return 0


def check_all(root):
    faults = check(root) + check_links(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) or link(s) break the layers")
        return 1
    print("layers: every include and every link looks down")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(check_all, self_test))
