#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and makes its Debian
# package, build/package/quillmont_<version>_<arch>.deb, checked by lintian.
# Install it with: sudo apt-get install ./build/package/quillmont_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLM_TESTS=OFF > /dev/null
# What the package holds: the program with its data folder, the icons, the manual page and changelog.
cmake --build "$build" --target quillmont qlm_app_icons qlm_packaging_files -j"$(( $(nproc) > 3 ? 3 : $(nproc) ))"
rm -f "$build"/quillmont_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$build"/quillmont_*.deb)
# Errors fail the build; warnings are shown.
lintian --fail-on error "$deb" || { echo "lintian found errors in $deb" >&2; exit 1; }
echo "$deb"
