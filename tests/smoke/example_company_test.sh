#!/bin/sh
# The program given a temporary copy of the example company: its documents
# list shows the group and its accounts.
# Usage: example_company_test.sh <xserver.sh> <test_smoke> <data folder>
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$3/Exemples" "$dir/Exemples"
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export QLM_SMOKE_COMPTES="Compte courant;Caisse"
sh "$1" "$2" -platform xcb "$dir/Exemples/Pelvarion.soc"
