#!/usr/bin/python3
"""The processes a command leaves behind: the command runs under this one, made a child subreaper
(PR_SET_CHILD_SUBREAPER), so that every process it starts that outlives its parent (a daemon that
forks away, a child of a program that has ended) comes back to this one instead of to init, however
many other programs run on the machine. Once the command has ended, those still running are given
a while to end; the ones that run on are said as FAULT lines, then ended.

Run it inside the X server the command uses (xserver.sh ... leftovers.py command...): a process that
watches the display, as an autolaunched session bus does, lives as long as the display does.

Usage: leftovers.py <command> [arguments...]; its status is the command's.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# What a process that is ending anyway (the web engine's helpers, once the program's socket closes)
# is given to end on a loaded machine.
PATIENCE_S = 20


def children():
    """The pids of this process's children still running, with their command lines."""
    found = {}
    me = os.getpid()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            if int(fields[1]) != me or fields[0] == b"Z":
                continue
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                words = cmdline.read().split(b"\0")
            found[int(entry)] = " ".join(w.decode(errors="replace") for w in words if w)
        except (OSError, IndexError, ValueError):
            continue
    return found


def reap():
    """Collects every child that has ended."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print(f"FAULT: leftovers.py becomes a child subreaper (errno {ctypes.get_errno()})", flush=True)
        return 1
    status = subprocess.call(sys.argv[1:])
    until = time.monotonic() + PATIENCE_S
    while True:
        reap()
        left = children()
        if not left or time.monotonic() >= until:
            break
        time.sleep(0.1)
    for pid, command in sorted(left.items()):
        print(f"FAULT: a process the program started runs after it quits: {pid} {command}", flush=True)
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    if not left:
        print("ok: no process the program started runs after it quits", flush=True)
    deadline = time.monotonic() + 5
    while children() and time.monotonic() < deadline:
        reap()
        time.sleep(0.1)
    reap()
    return status


if __name__ == "__main__":
    sys.exit(main())
