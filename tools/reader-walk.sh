#!/usr/bin/env bash
# Runs the screen reader's walk: an AT-SPI client reading the whole accessible tree without pause
# while the program opens every display of the example company and chooses every item of the menus
# of "Liste des comptes" and of a register, and while a user goes the main road and the road from the
# welcome page by keys alone, the reader hearing the focus at each step
# (tests/smoke/program/reader-parts.txt), under the sanitizers, in the test build configured with
# QLM_READER_WALK. Each part prints its walks, nodes, table cells and null children; the roads alone:
# bash tools/reader-walk.sh -R 'quillmont_program_(179|326|316|43)$'. Every part of the file is run, the file alone
# saying which.
# Usage: bash tools/reader-walk.sh [ctest arguments]
exec bash "$(dirname "$0")/run-walk.sh" QLM_READER_WALK tests/smoke/program/reader-parts.txt '[a-z]*' \
    'reader:' "$@"
