#!/usr/bin/env bash
# Runs the walk of every command: in every display of the outlines that lists rows, a row chosen, and a few
# more states of the main window, each enabled item of the bar's menus, of the display's strip and of the
# message bar chosen with the X server's pointer, the accessibility bus on, each found doing something a
# user sees or listed in tests/smoke/program/command-walk-quiet.txt (its parts:
# tests/smoke/program/command-parts.txt), under the sanitizers, in the test build configured with
# QLM_COMMAND_WALK. Each part prints its state's items listed, chosen, disabled, quiet and dead.
# Usage: bash tools/command-walk.sh [ctest arguments]
exec bash "$(dirname "$0")/run-walk.sh" QLM_COMMAND_WALK tests/smoke/program/command-parts.txt \
  commandwalk 'walk:|quiet:' "$@"
