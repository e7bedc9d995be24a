#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments are
# passed to the program (a group file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=build/app
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLM_TESTS=OFF > /dev/null
cmake --build "$build" --target quillmont -j"$(( $(nproc) > 3 ? 3 : $(nproc) ))"
# The program's data folder.
mkdir -p "${XDG_DATA_HOME:-$HOME/.local/share}/Quillmont"
exec "$build/bin/quillmont" "$@"
