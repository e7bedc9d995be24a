#!/usr/bin/env python3
"""Fails when a watcher of the real program's test runs the event loop from its tick.

A watcher (a QTimer's timeout handler, or gInspectModal) answers the modal windows the program
opens. The program starts a modal window's loop a moment after showing it; a tick that runs the
event loop then (Pump, WaitFor, a driver function that pumps) runs that loop inside itself, and its
timer, still in the tick, never fires again: the window waits for an answer until the run's limit.
On a loaded machine the moment is late enough for this to happen. A watcher that waits for the
window's loop before it pumps says so in its body: "once the window's own loop has started".
Usage: check-program-ticks.py [ROOT]   (ROOT defaults to the checkout; its tests/smoke/program is read)
       check-program-ticks.py --self-test
"""
import glob
import os
import re
import sys

import tree_check
import tempfile

LOOPS = {"Pump", "WaitFor", "processEvents", "qWait", "exec"}
WAITS_FOR_LOOP = "once the window's own loop has started"
WATCHER = re.compile(r"(QTimer::timeout,|gInspectModal\s*=)\s*\[[^\]]*\][^{;]*\{")
FUNCTION = re.compile(r"^[A-Za-z][\w:<>*& ,]*?\b(\w+)\([^;{]*\)\s*(?:const\s*)?\{", re.M)


def body_at(text, start):
    """The text from start (just after an opening brace) to its closing brace."""
    depth, i = 1, start
    while depth and i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1]


def waits_for_loop(body):
    return WAITS_FOR_LOOP in " ".join(body.replace("//", " ").split())


def called(text):
    return set(re.findall(r"\b(\w+)\s*\(", text))


def pumping_functions(texts):
    """The names of the functions defined in these files that run the event loop, directly or not."""
    calls = {}
    for text in texts:
        for m in FUNCTION.finditer(text):
            calls.setdefault(m.group(1), set()).update(called(body_at(text, m.end())))
    pumping = set(LOOPS)
    grown = True
    while grown:
        grown = False
        for name, names in calls.items():
            if name not in pumping and names & pumping:
                pumping.add(name)
                grown = True
    return pumping


def faults(folder):
    files = sorted(glob.glob(os.path.join(folder, "*.cpp")))
    texts = {path: open(path, encoding="utf-8").read() for path in files}
    pumping = pumping_functions(texts.values())
    found = []
    for path, text in texts.items():
        for m in WATCHER.finditer(text):
            body = body_at(text, m.end())
            loops = sorted(called(body) & pumping)
            if loops and not waits_for_loop(body):
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{os.path.basename(path)}:{line}: a watcher's tick calls {', '.join(loops)}")
    return found


def check(root):
    found = faults(os.path.join(root, "tests", "smoke", "program"))
    for fault in found:
        print(fault)
    return 1 if found else 0


def self_test():
    driver = "void Pump(int ms)\n{\n    loop.exec();\n}\n\nbool Click(QWidget* w)\n{\n    Pump(800);\n    return true;\n}\n"
    quiet = "void A()\n{\n    QObject::connect(&t, &QTimer::timeout, [&] {\n        if (x) {\n            Shot(m);\n        }\n    });\n    Pump(100);\n}\n"
    loud = "void B()\n{\n    gInspectModal = [](QWidget& m) { Click(&m); };\n}\n"
    waits = ("void C()\n{\n    QObject::connect(&t, &QTimer::timeout, [&] {\n        // Looked at once the window's\n"
             "        // own loop has started.\n        Pump(200);\n    });\n}\n")
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (("Driver.cpp", driver), ("Quiet.cpp", quiet), ("Waits.cpp", waits)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        if faults(folder):
            print("self-test: a tick that pumps nothing or waits for the loop, or a pump after the watcher, was refused")
            return 1
        with open(os.path.join(folder, "Loud.cpp"), "w") as f:
            f.write(loud)
        if faults(folder) != ["Loud.cpp:3: a watcher's tick calls Click"]:
            print(f"self-test: a watcher calling a pumping function was not found ({faults(folder)})")
            return 1
    print("self-test passed")
    return 0


if __name__ == "__main__":
    sys.exit(tree_check.run(check, self_test))
