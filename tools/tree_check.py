"""The entry the checks of the source tree share (check-layers, check-class-names, check-file-sizes,
check-program-ticks): `--self-test` runs the check's own test on a planted tree, else the check runs
on the checkout given, by default the one this file is in."""
import os
import sys


def run(check, self_test):
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return check(root)
