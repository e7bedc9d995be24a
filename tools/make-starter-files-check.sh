#!/bin/sh
# The starter and example files are the same on every run: two runs of the
# tool into the same folder, a second apart, write the same bytes. (The files
# name each other by path, so the runs share the folder.)
# Usage: make-starter-files-check.sh <make-starter-files>
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" "$dir/data"
mv "$dir/data" "$dir/first"
sleep 1
"$1" "$dir/data"
diff -r "$dir/first" "$dir/data"
echo "same files"
