#!/usr/bin/env bash
# Installs what is missing, builds everything with ASan and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The SQL dialect checker the schema tests run (npm comes with nodejs or as its own package).
if ! command -v npm > /dev/null; then
  dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed" || {
    [ "$(id -u)" -eq 0 ] && s="" || s="sudo"; $s apt-get install -y -qq --no-install-recommends npm; }
fi
(cd tools/sqlcheck && npm ci --no-audit --no-fund --silent)
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQLM_SANITIZE=ON
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j"$(nproc)"
