#!/bin/sh
# The program as a new user meets it, on a 1024 x 768 X display: its start
# (as root too), every command of its menus and toolbar with and without a
# company, the clicks in the documents list, a new account from "Fichier",
# the window manager's close, the alerts, and the example group opened as a copy.
# Usage: program_test.sh <xvfb-run> <test_program> <data folder> [screenshots folder]
set -u
xvfb=$1 program=$2 data=$3
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
dir=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
export XDG_DOCUMENTS_DIR="$dir/Documents"
[ $# -ge 4 ] && export QLM_PROGRAM_SHOTS="$4"
# The web engine and the graphics driver keep memory allocated from modules
# they unload, which the leak checker cannot name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
faults=0
fault() { echo "FAULT: $1"; faults=$((faults + 1)); }

# run <name> <scenario> [company]: the program under its own X server.
run() {
  name=$1 scenario=$2
  shift 2
  QLM_PROGRAM_SCENARIO=$scenario timeout 120 "$xvfb" -a -s "-screen 0 1024x768x24" \
    "$program" -platform xcb "$@" > "$dir/$name.out" 2> "$dir/$name.err"
  code=$?
  cat "$dir/$name.out"
  grep FAULT "$dir/$name.out" > /dev/null && faults=$((faults + 1))
  [ $code -eq 0 ] || fault "$name ends with status $code"
  return $code
}
company() {
  rm -rf "$dir/$1"
  cp -r "$data/Exemples" "$dir/$1"
  echo "$dir/$1/Pelvarion.soc"
}

run start start
if [ "$(id -u)" -eq 0 ]; then
  said=$(grep -c "bac à sable" "$dir/start.err")
  [ "$said" -eq 1 ] || fault "as root the program says once that the web engine's sandbox is off ($said)"
fi
run walk-empty walk
run walk-company walk "$(company walk)"
run clicks clicks "$(company clicks)"
run newcompte newcompte "$(company newcompte)"
run loan loan "$(company loan)"

# Ctrl-Return in the register of "Compte courant" adds "Essence", -42.50, kept in the file.
entry=$(company entry)
run entry entry "$entry"
python3 "$tools/read-account-file.py" "$(dirname "$entry")/Compte courant.cpt" > "$dir/entry.json" &&
  python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); sys.exit(0 if f["operations"] == 6 and -42.5 in f["amounts"] else 1)' "$dir/entry.json" ||
  fault "the account file holds six operations, the new one -42.50 ($(cat "$dir/entry.json"))"

# Ctrl+V in the register of "Compte courant" adds the pasted "Café", -3,50, kept in the file.
pasted=$(company paste)
run paste paste "$pasted"
python3 "$tools/read-account-file.py" "$(dirname "$pasted")/Compte courant.cpt" > "$dir/paste.json" &&
  python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); sys.exit(0 if f["operations"] == 6 and -3.5 in f["amounts"] else 1)' "$dir/paste.json" ||
  fault "the account file holds six operations, the pasted one -3.50 ($(cat "$dir/paste.json"))"

# The window manager's close ends the program within 10 s; the company opens again.
closing=$(company close)
run close close "$closing"
grep -q "^exit: 0" "$dir/close.out" || fault "the program ended by the close with status 0"
run close-again clicks "$closing"

# Alerts on screen: a damaged company, a company another program holds.
damaged=$(company damaged)
head -c 300 /dev/urandom > "$damaged"
QLM_PROGRAM_ALERT="Problème de lecture du groupe de comptes" run damaged alert "$damaged"
held=$(company held)
QLM_PROGRAM_HOLD=25 QLM_PROGRAM_SCENARIO=hold "$xvfb" -a "$program" -platform xcb "$held" > /dev/null 2>&1 &
holder=$!
sleep 8
QLM_PROGRAM_ALERT="déjà ouvert par une autre application" run held alert "$held"

# The example opens as a copy in the documents folder; the shipped one stays as it was.
before=$(cd "$data/Exemples" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
run example example
after=$(cd "$data/Exemples" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
[ "$before" = "$after" ] || fault "the installed example was written"
[ -f "$dir/Documents/Pelvarion/Pelvarion.soc" ] || fault "the documents folder holds the example's copy"
grep -q "account: $dir/Documents/Pelvarion/" "$dir/example.out" || fault "the copy is the group that opened"

echo "faults: $faults"
[ $faults -eq 0 ]
