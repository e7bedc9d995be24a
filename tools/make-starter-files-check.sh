#!/bin/sh
# The starter and example files are the same on every run: a fresh run of the
# tool gives the bytes of the build's data folder.
# Usage: make-starter-files-check.sh <make-starter-files> <data folder>
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" "$dir"
for folder in "Modèles" "Exemples"; do
    diff -r "$dir/$folder" "$2/$folder"
done
echo "same files"
