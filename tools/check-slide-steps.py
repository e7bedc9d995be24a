#!/usr/bin/env python3
"""Independent check of the sliding panels' slide: runs the ui tests' slide
(the test binary given, with QLM_LISTS_OUT set), which writes the steps of
a slide of 292 points at speed 5, and compares them with the steps this
script computes from the rule: the speed is kept in 10..50, T = s(s+1)/2;
over more than 2T the speed grows from s/3 by one a step until T points
are covered, then runs at s; within 2T it is floor(sqrt(2d + 0.25) - 1),
and within T it brakes by one a step down to 1.

    check-slide-steps.py TEST_BINARY
"""
import math
import os
import subprocess
import sys
import tempfile


def steps(distance, speed):
    s = min(max(speed, 10), 50)
    total = s * (s + 1) // 2
    x, n, out = 0, 0, []
    while x < distance:
        d = distance - x
        if d <= total:
            nxt = 1 if n == 1 else n - 1 if n > 1 else math.floor(math.sqrt(2 * d + 0.25) - 1)
        elif d <= 2 * total:
            nxt = math.floor(math.sqrt(2 * d + 0.25) - 1)
        else:
            nxt = s if x > total else (s // 3 if n == 0 else n + 1)
        by = max(nxt, 1)
        out.append(by)
        x += by
        n = nxt
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, QLM_LISTS_OUT=out)
        subprocess.run([sys.argv[1], "--gtest_filter=SlidingPanels.ASlideAcceleratesBrakesAndStopsInsideTheContent"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "slide.txt")) as f:
            written = [int(line) for line in f if line.strip()]
    expected = steps(292, 5)
    assert written == expected, (written, expected)
    assert sum(written) == 292
    print("slide steps: ok", written)
    return 0


if __name__ == "__main__":
    sys.exit(main())
