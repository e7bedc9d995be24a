#!/bin/sh
# The program's assistants, forms and dialogs at one screen size, on a copy of
# the example company.
# Usage: layout_test.sh <xvfb-run> <test_layout> <data folder> <width>x<height> [screenshots folder]
set -u
xvfb=$1 program=$2 data=$3 size=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
export XDG_DOCUMENTS_DIR="$dir/Documents"
[ $# -ge 5 ] && export QLM_LAYOUT_SHOTS="$5"
# The web engine and the graphics driver keep memory allocated from modules
# they unload, which the leak checker cannot name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cp -r "$data/Exemples" "$dir/Exemples"
timeout 600 "$xvfb" -a -s "-screen 0 ${size}x24" "$program" -platform xcb "$dir/Exemples/Pelvarion.soc"
