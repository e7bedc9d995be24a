#!/bin/sh
# The program as a new user meets it, on X displays of its own: the parts of program/parts.txt, each a
# list of steps, a step a run of the program on a scenario (program/README.md).
# Usage: program_test.sh <test_program> <data folder> [screenshots folder]
# QLM_PROGRAM_PART=N runs the steps of part N alone (ctest runs the parts at once), none every part.
set -u
program=$1 data=$2
# Each program on an X server of its own.
xserver="$(dirname "$0")/xserver.sh"
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
dir=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
export XDG_DOCUMENTS_DIR="$dir/Documents"
# A desktop of the test's own: the system's data folders (types, settings' schemas, icons) without their
# applications, no handler for any kind of file and no desktop named, so that no step depends on the
# applications the machine has, nor starts one of them.
mkdir -p "$dir/share/applications" "$dir/xdg"
for system in /usr/local/share /usr/share; do
  for entry in "$system"/*; do
    [ "${entry##*/}" = applications ] || [ -e "$dir/share/${entry##*/}" ] || ln -s "$entry" "$dir/share/${entry##*/}"
  done
done
export XDG_DATA_DIRS="$dir/share" XDG_CONFIG_DIRS="$dir/xdg"
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION \
  KDE_SESSION_VERSION
# The desktop asks for reduced motion (its settings in a file of their own): the panes' slides of
# two seconds go at once, and the steps keep their pace.
export GSETTINGS_BACKEND=keyfile
reduced_motion() {
  mkdir -p "$1/glib-2.0/settings"
  printf '[org/gnome/desktop/interface]\nenable-animations=false\n' > "$1/glib-2.0/settings/keyfile"
}
reduced_motion "$XDG_CONFIG_HOME"
# No session bus: the program keeps to its calendar file and vCard folder and never meets the
# user's own calendars; the desktop's store runs in a session of its own (step_desktopcalendar).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
session=
[ $# -ge 3 ] && export QLM_PROGRAM_SHOTS="$3"
# The web engine and the graphics driver keep memory allocated from modules
# they unload, which the leak checker cannot name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
faults=0
fault() { echo "FAULT: $1"; faults=$((faults + 1)); }
# The programs the program may start (a calculator; xdg-open for a page, a PDF or a mail; the office
# suite to print a document) are stubs that write their start in the file QLM_PROGRAM_STARTED names,
# which State() reads: a start is an act, and the verdicts are the same whatever the machine has
# installed. The print system has no printer: its server is a socket that is not there.
export CUPS_SERVER="$dir/no-print-server.sock"
mkdir -p "$dir/bin"
for stub in gnome-calculator kcalc mate-calc galculator qalculate-gtk xcalc xdg-open xdg-email soffice libreoffice; do
  printf '#!/bin/sh\n[ -z "${QLM_PROGRAM_STARTED:-}" ] || echo "%s $*" >> "$QLM_PROGRAM_STARTED"\n' "$stub" \
    > "$dir/bin/$stub"
  chmod +x "$dir/bin/$stub"
done
# xdg-open answers as it does on the test's desktop: a file manager shows a folder (none does with
# QLM_PROGRAM_NO_OPENER set), and no application takes a document ("no method available", status 3).
cat >> "$dir/bin/xdg-open" <<'STUB'
path=$(printf '%s' "${1#file://}" | awk 'BEGIN { for (i = 1; i < 256; i++) byte[sprintf("%02X", i)] = sprintf("%c", i) }
  { out = ""; while ((k = index($0, "%")) > 0) { out = out substr($0, 1, k - 1) byte[toupper(substr($0, k + 1, 2))]
    $0 = substr($0, k + 3) } print out $0 }')
case "$1" in
  file://*) [ -z "${QLM_PROGRAM_NO_OPENER:-}" ] && [ -d "$path" ] && exit 0 ;;
  *) [ -z "${QLM_PROGRAM_NO_OPENER:-}" ] && exit 0 ;;
esac
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
STUB
export PATH="$dir/bin:$PATH"

# run <name> <scenario> [company]: the program under its own X server; $session wraps the server, $within
# the program inside it.
within=
run() {
  name=$1 scenario=$2
  shift 2
  # A hang ends at the limit; a loaded machine's slow run does not.
  QLM_PROGRAM_SCENARIO=$scenario QLM_PROGRAM_STARTED="$dir/$name.started" $session timeout 110 sh "$xserver" \
    $within "$program" -platform xcb "$@" > "$dir/$name.out" 2> "$dir/$name.err"
  code=$?
  cat "$dir/$name.out"
  grep FAULT "$dir/$name.out" > /dev/null && faults=$((faults + 1))
  [ $code -eq 0 ] || { tail -n 5 "$dir/$name.err"; fault "$name ends with status $code"; }
  return $code
}
# run_killed <name> <scenario> [arguments]: the scenario run as run does, killed by kill -9 once the program has said
# its pid in the file QLM_PROGRAM_PIDFILE names; a run that ends otherwise is a fault.
run_killed() {
  name=$1 scenario=$2
  shift 2
  pidfile="$dir/$name.pid"
  QLM_PROGRAM_SCENARIO=$scenario QLM_PROGRAM_PIDFILE="$pidfile" QLM_PROGRAM_STARTED="$dir/$name.started" \
    timeout 110 sh "$xserver" "$program" -platform xcb "$@" > "$dir/$name.out" 2> "$dir/$name.err" &
  runner=$!
  while [ ! -s "$pidfile" ] && kill -0 "$runner" 2> /dev/null; do sleep 0.2; done
  [ -s "$pidfile" ] && kill -9 "$(cat "$pidfile")"
  wait "$runner"
  code=$?
  cat "$dir/$name.out"
  grep FAULT "$dir/$name.out" > /dev/null && faults=$((faults + 1))
  [ $code -eq 137 ] || { tail -n 5 "$dir/$name.err"; fault "$name ends killed (status $code)"; }
}
company() {
  rm -rf "$dir/$1"
  cp -r "$data/Exemples" "$dir/$1"
  echo "$dir/$1/Pelvarion.soc"
}

# resource_of <resource fork> <type> <id>: that resource of the company file's resource fork, as hex.
resource_of() {
  python3 - "$1" "$2" "$3" <<'EOF'
import struct, sys
data, kind_wanted, wanted = open(sys.argv[1], "rb").read(), sys.argv[2].encode(), int(sys.argv[3])
start, at = struct.unpack_from(">II", data, 0)
types = at + struct.unpack_from(">H", data, at + 24)[0]
for t in range(struct.unpack_from(">H", data, types)[0] + 1):
    kind, count, refs = struct.unpack_from(">4sHH", data, types + 2 + 8 * t)
    for r in range(count + 1):
        rid, _name, offset = struct.unpack_from(">hhI", data, types + refs + 12 * r)
        if kind == kind_wanted and rid == wanted:
            size = struct.unpack_from(">I", data, start + (offset & 0xFFFFFF))[0]
            print(data[start + (offset & 0xFFFFFF) + 4:][:size].hex())
EOF
}
# 'MODD' <id>: its first six bytes.
modd_of() { resource_of "$1" MODD "$2" | cut -c1-12; }

# Every item of every menu chosen with the X server's pointer (xdotool), without a company and from
# each display of "Compte courant"'s outline, in walks of their own: the register's "Groupe", its
# "Quillmont", "Fichier" and "Édition", its other menus, the other displays' own menus (rows of the
# outline, in shares).
# step_mouse <walk>: "empty", "groupe", "register", "registerrest" or a share of the outline's rows from
# the second, "a-b", that counts the items of the rows before it as tried; "groupe:k/n" and "register:k/n", the
# k-th of n shares of the items of "Groupe" and of the register's "Quillmont", "Fichier" and "Édition".
step_mouse() {
  if ! command -v xdotool > /dev/null; then
    fault "xdotool is installed (tools/install-deps.sh)"
    return
  fi
  slice=""
  case $1 in
    empty) rows="" menus="" soc="" seen="" ;;
    groupe) rows=1-1 menus=Groupe soc=$(company mouse-groupe) seen="" ;;
    groupe:*/*) rows=1-1 menus=Groupe slice=${1#groupe:} soc=$(company "mouse-groupe-${slice%/*}") seen="" ;;
    register) rows=1-1 menus='Quillmont,Fichier,Édition' soc=$(company mouse-register) seen="" ;;
    register:*/*) rows=1-1 menus='Quillmont,Fichier,Édition' slice=${1#register:} soc=$(company "mouse-register-${slice%/*}")
      seen="" ;;
    registerrest) rows=1-1 menus='!Groupe,!Quillmont,!Fichier,!Édition' soc=$(company mouse-registerrest) seen="" ;;
    *) rows=$1 menus="" soc=$(company "mouse-$1") seen=2-$((${1%%-*} - 1)) ;;
  esac
  walk=mouse-$(echo "$1" | tr ':/' '--')
  (
    # Each its own settings, as the walks run at once.
    export XDG_CONFIG_HOME="$dir/$walk/config" XDG_DATA_HOME="$dir/$walk/data" XDG_CACHE_HOME="$dir/$walk/cache"
    reduced_motion "$XDG_CONFIG_HOME"
    QLM_PROGRAM_ROWS=$rows QLM_PROGRAM_MENUS=$menus QLM_PROGRAM_SEEN=$seen QLM_PROGRAM_SLICE=$slice QLM_PROGRAM_SCENARIO=mouse \
      QLM_PROGRAM_STARTED="$dir/$walk.started" timeout 110 sh "$xserver" "$program" -platform xcb ${soc:+"$soc"} \
      > "$dir/$walk.out" 2> "$dir/$walk.err"
    echo $? > "$dir/$walk.code"
  )
  cat "$dir/$walk.out"
  grep FAULT "$dir/$walk.out" > /dev/null && faults=$((faults + 1))
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/$walk.err" && fault "$walk: a sanitizer report"
  [ "$(cat "$dir/$walk.code")" -eq 0 ] || fault "$walk ends with status $(cat "$dir/$walk.code")"
}

# A screen reader's queries without pause beside the program (reader_session.sh, screen_reader.py) while it opens
# every display of the example company and chooses every item of the menus of "Liste des comptes" and of a
# register, what each opens read whole and closed by Escape (the scenario screenreader, its share k/n): no crash,
# no sanitizer report, no node that claims a child it does not give.
step_screenreader() {
  share=$(echo "$1" | tr / -)
  report="$dir/reader-$share.report"
  session="sh $(dirname "$0")/reader_session.sh $report"
  QLM_PROGRAM_SLICE=$1 run "reader-$share" screenreader "$(company "reader-$share")"
  session=
  cat "$report" 2> /dev/null
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/reader-$share.err" && fault "reader-$share: a sanitizer report"
  grep -q "^reader: walks [1-9][0-9]* .* nulls 0 " "$report" 2> /dev/null ||
    fault "reader-$share: the reader walks the tree and meets no null child ($(head -n 1 "$report" 2> /dev/null))"
}

# The main road by keys alone (the scenario keyboardroad) beside the screen reader: at each step the reader hears
# the focus on one of the objects the program reads as focused; no crash, no sanitizer report, no null child.
step_readerroad() { beside_reader reader-road keyboardroad "$(company reader-road)"; }
# The choices of the road by keys alone (a key typed in each choice box, a pop-up's highlight, the tab bars),
# beside the reader.
step_readerchoices() { beside_reader reader-choices keyboardchoices "$(company reader-choices)"; }
# beside_reader <name> <scenario> [document]: the scenario run beside the reader, which hears the focus at each
# step, on the document given or on none.
beside_reader() {
  name=$1
  report="$dir/$name.report"
  session="sh $(dirname "$0")/reader_session.sh $report"
  run "$@"
  session=
  cat "$report" 2> /dev/null
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/$name.err" && fault "$name: a sanitizer report"
  grep -q "^reader: walks [1-9][0-9]* .* nulls 0 " "$report" 2> /dev/null ||
    fault "$name: the reader walks the tree and meets no null child ($(head -n 1 "$report" 2> /dev/null))"
}

# The road from the welcome page by keys alone beside the screen reader: the company made by its assistants, a
# client (the scenario welcomeroad, without a company), then an article, an invoice of it, its statement read and
# its VAT return declared and read as cells (vatroad, on the company made): at each step the reader hears the focus on one of the
# objects the program reads as focused; no crash, no sanitizer report, no null child.
step_readerwelcome() { beside_reader reader-welcomeroad welcomeroad; }
# The VAT road beside the reader, on the company the welcome road makes without one: each road a part of its own,
# the two beside the reader taking near the two minutes a part keeps to.
step_readervat() {
  # The welcome road reads the welcome page's links: the bus on, no reader walking.
  session="sh $(dirname "$0")/reader_session.sh -"
  run welcomeroad welcomeroad
  session=
  beside_reader reader-vatroad vatroad "$XDG_DOCUMENTS_DIR/Atelier Clavier/Atelier Clavier.soc"
}

# Every segment bar walked with the arrows beside the screen reader (the scenario segmentarrows): no window opened by
# a move, the reader hearing each segment; no crash, no sanitizer report, no null child.
step_readersegments() { beside_reader reader-segments segmentarrows "$(company reader-segments)"; }

# ---- Steps that are more than their scenario on a fresh copy of the example company

# The window, its menus and dialogs; as root, one word that the web engine's sandbox is off. What reaches the
# terminal is the web engine's and Qt's own: no line the program's sources log (each Qt line says the file it
# comes from, "unknown" for Qt's own libraries); the program's tracing shows only when asked, as its start shows.
own_lines() { grep -E '^[^|]*\.(cpp|h)\|' "$1" | grep -v '^/usr/'; }
step_start() {
  QT_MESSAGE_PATTERN='%{file}|%{message}' run start start
  if [ "$(id -u)" -eq 0 ]; then
    said=$(grep -c "bac à sable" "$dir/start.err")
    [ "$said" -eq 1 ] || fault "as root the program says once that the web engine's sandbox is off ($said)"
  fi
  own=$(own_lines "$dir/start.err")
  [ -z "$own" ] || fault "the start logs no line of the program's own unless asked: $own"
  QT_MESSAGE_PATTERN='%{file}|%{message}' QT_LOGGING_RULES='quillmont.trace=true' run start-traced close
  own_lines "$dir/start-traced.err" | grep -q "CocoaWebViewController.cpp|web view: loading file://.*/accueil.html" ||
    fault "the tracing asked says the welcome page's loading ($(own_lines "$dir/start-traced.err" | head -n 3))"
}

# Every command of the menus and the toolbar over the example company.
step_walk_company() {
  QLM_PROGRAM_SLICE=$1 run walk-company walk "$(company walk)"
}

# The walk of the group's treasury curve's own commands, from "Trésorerie globale" chosen first: a share's
# path meets them only when the items before it are still disabled at their turn, and the zoom commands
# change nothing but the curve's picture.
step_walk_treasury() {
  QLM_PROGRAM_FIRST="Groupe > Trésorerie > Trésorerie globale" QLM_PROGRAM_ONLY="Trésorerie globale > " \
    run walk-treasury walk "$(company walk-treasury)"
}

# The walk without a company hides the side pane, which its settings keep: the clicks show it again.
step_walk_empty() {
  run walk-empty walk
}

# "Liste des comptes" worked with the mouse on a day of the example's year, whose January the summary shows,
# then found as it was left after a restart; then the program started on "Caisse.cpt" of that company, the
# one opened last.
step_comptes() {
  comptes=$(company comptes)
  QLM_PROGRAM_TODAY=15/06/2026 run comptes comptes "$comptes"
  QLM_PROGRAM_AGAIN=1 run comptes-again comptes "$comptes"
  run comptefile comptefile "$(dirname "$comptes")/Caisse.cpt"
}

# damaged_step <scenario>: the example company whose "Compte courant.cpt" has a slot of a type no account
# file holds (its 517th byte, the first slot's type, made 5), handed to the program; the damaged file as it
# was.
damaged_step() {
  damaged=$(company "$1")
  compte="$(dirname "$damaged")/Compte courant.cpt"
  printf '\005' | dd of="$compte" bs=1 seek=516 count=1 conv=notrunc 2> /dev/null
  before=$(sha256sum < "$compte")
  QLM_PROGRAM_TODAY=15/06/2026 QLM_PROGRAM_COMPANY=$damaged run "$1" "$1"
  [ "$(sha256sum < "$compte")" = "$before" ] || fault "the damaged account file is left as it was ($1)"
  # Not the program's file any more: the check of every account file at the end leaves it out.
  rm -f "$compte"
}
# One message, the account left closed and nothing shown from it.
step_damagedaccount() {
  damaged_step damagedaccount
}
# "Résultat" and "Recettes" shown twice each: one message each time.
step_damageddisplays() {
  damaged_step damageddisplays
}

# The example company whose "Compte courant.cpt" carries forward a cleared amount that is no number (a NaN
# at its 295th byte, the header's cleared report): the repair question once, answered "OK"; the figures of
# "Liste des comptes" without it; the file holds 0 in its place once the program has quit.
step_repairedreport() {
  repaired=$(company repairedreport)
  compte="$(dirname "$repaired")/Compte courant.cpt"
  printf '\177\370\000\000\000\000\000\000' | dd of="$compte" bs=1 seek=294 count=8 conv=notrunc 2> /dev/null
  QLM_PROGRAM_TODAY=15/06/2026 QLM_PROGRAM_COMPANY=$repaired run repairedreport repairedreport
  [ "$(od -An -tx1 -j294 -N8 "$compte" | tr -d ' \n')" = 0000000000000000 ] ||
    fault "the repaired report holds 0 in the file ($(od -An -tx1 -j294 -N8 "$compte"))"
}

# A category typed in the entry dialog ("A" completed to "Achats") is kept in the file: after a
# restart on the same copy the register lists "Essence" in "Achats".
step_kept() {
  kept=$(company kept)
  run kept-entry entry "$kept"
  run kept-again entrykept "$kept"
}

# The group's tree and its payment modes; a header expanded before quitting is expanded after.
step_groupe() {
  groupe=$(company groupe)
  run groupe groupe "$groupe"
  QLM_PROGRAM_AGAIN=1 run groupe-again groupe "$groupe"
}

# Ctrl-Return in the register of "Compte courant" adds "Essence", -42.50, kept in the file.
step_entry() {
  entry=$(company entry)
  run entry entry "$entry"
  python3 "$tools/read-account-file.py" "$(dirname "$entry")/Compte courant.cpt" > "$dir/entry.json" &&
    python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); sys.exit(0 if f["operations"] == 6 and -42.5 in f["amounts"] else 1)' "$dir/entry.json" ||
    fault "the account file holds six operations, the new one -42.50 ($(cat "$dir/entry.json"))"
}

# The internet reconciliation of "Compte courant" imports the statement waiting in its folder, which
# leaves it; Return points the first line; after quitting the list file holds the two other lines.
step_reconcile() {
  reconcile=$(company reconcile)
  statements="$(dirname "$reconcile")/Compte courant.cpt (Relevés)/Relevés Internet"
  mkdir -p "$statements"
  printf '%s\n' OFXHEADER:100 DATA:OFXSGML VERSION:102 SECURITY:NONE ENCODING:USASCII CHARSET:1252 \
    COMPRESSION:NONE OLDFILEUID:NONE NEWFILEUID:NONE '' '<OFX>' '<SIGNONMSGSRSV1>' '<SONRS>' '<STATUS>' '<CODE>0' \
    '<SEVERITY>INFO' '</STATUS>' '<DTSERVER>20260205120000' '<LANGUAGE>FRA' '</SONRS>' '</SIGNONMSGSRSV1>' \
    '<BANKMSGSRSV1>' '<STMTTRNRS>' '<TRNUID>1' '<STATUS>' '<CODE>0' '<SEVERITY>INFO' '</STATUS>' \
    '<STMTRS>' '<CURDEF>EUR' '<BANKACCTFROM>' '<BANKID>30004' '<BRANCHID>00123' '<ACCTID>00012345678' \
    '<ACCTTYPE>CHECKING' '</BANKACCTFROM>' '<BANKTRANLIST>' '<DTSTART>20260131' '<DTEND>20260205' \
    '<STMTTRN>' '<TRNTYPE>OTHER' '<DTPOSTED>20260131120000' '<TRNAMT>-12.50' '<FITID>1' '<NAME>FRAIS TENUE COMPTE' '</STMTTRN>' \
    '<STMTTRN>' '<TRNTYPE>OTHER' '<DTPOSTED>20260203120000' '<TRNAMT>860.00' '<FITID>2' '<NAME>VIREMENT RECU' '</STMTTRN>' \
    '<STMTTRN>' '<TRNTYPE>OTHER' '<DTPOSTED>20260205120000' '<TRNAMT>-7.80' '<FITID>3' '<NAME>CARTE BOULANGERIE' '</STMTTRN>' \
    '</BANKTRANLIST>' '<LEDGERBAL>' '<BALAMT>3804.80' '<DTASOF>20260205' '</LEDGERBAL>' '</STMTRS>' '</STMTTRNRS>' \
    '</BANKMSGSRSV1>' '</OFX>' > "$statements/Relevé principal 1.ofx"
  run reconcile reconcile "$reconcile"
  [ ! -e "$statements/Relevé principal 1.ofx" ] || fault "the imported statement left its folder"
  tel="$(dirname "$reconcile")/Compte courant.cpt (Tel)"
  kept=$(tr '\r' '\n' < "$tel" 2>/dev/null | grep -c '^OPER')
  { [ "$kept" -eq 2 ] && tr '\r' '\n' < "$tel" | grep -q '860,00' && tr '\r' '\n' < "$tel" | grep -q -- '-7,80' &&
    ! tr '\r' '\n' < "$tel" | grep -q -- '-12,50'; } ||
    fault "the list file holds the two lines not pointed ($(tr '\r' '|' < "$tel" 2>/dev/null))"
}

# Ctrl+V in the register of "Compte courant" adds the pasted "Café", -3,50, kept in the file and
# listed when the company opens again.
step_paste() {
  pasted=$(company paste)
  run paste paste "$pasted"
  python3 "$tools/read-account-file.py" "$(dirname "$pasted")/Compte courant.cpt" > "$dir/paste.json" &&
    python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); sys.exit(0 if f["operations"] == 6 and -3.5 in f["amounts"] else 1)' "$dir/paste.json" ||
    fault "the account file holds six operations, the pasted one -3.50 ($(cat "$dir/paste.json"))"
  QLM_PROGRAM_AGAIN=1 run paste-again paste "$pasted"
}

# Text dropped on the register of "Compte courant" adds "Thé", -2,00, in March, kept in the file.
step_drop() {
  dropped=$(company drop)
  run drop drop "$dropped"
  python3 "$tools/read-account-file.py" "$(dirname "$dropped")/Compte courant.cpt" > "$dir/drop.json" &&
    python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); sys.exit(0 if f["operations"] == 6 and -2.0 in f["amounts"] else 1)' "$dir/drop.json" ||
    fault "the account file holds six operations, the dropped one -2.00 ($(cat "$dir/drop.json"))"
}

# "Régler…" on three payments of "Compte courant" writes a transfer file that the schema and the
# banks' rules take; a payee's BIC of 7 characters is refused with the check's alert.
step_settle() {
  settled=$(company settle)
  run settle settle "$settled"
  transfers="$(dirname "$settled")/Virements.xml"
  /usr/bin/python3 "$tools/check-payment-files.py" "$transfers" || fault "the transfer file passes the banks' rules"
  xmllint --noout --schema "$(dirname "$0")/../data/pain.001.001.03.xsd" "$transfers" ||
    fault "the transfer file passes the pain.001.001.03 schema"
  [ "$(grep -c '<CdtTrfTxInf>' "$transfers")" -eq 3 ] || fault "the transfer file pays three operations"
}

# The window manager's close ends the program within 10 s; the company opens again.
step_close() {
  closing=$(company close)
  run close close "$closing"
  grep -q "^exit: 0" "$dir/close.out" || fault "the program ended by the close with status 0"
  run close-again clicks "$closing"
}

# Alerts on screen: a damaged company, a company another program holds.
step_alerts() {
  damaged=$(company damaged)
  head -c 300 /dev/urandom > "$damaged"
  QLM_PROGRAM_ALERT="Problème de lecture du groupe de comptes" run damaged alert "$damaged"
  held=$(company held)
  QLM_PROGRAM_HOLD="$dir/held.end" QLM_PROGRAM_SCENARIO=hold sh "$xserver" "$program" -platform xcb "$held" \
    > "$dir/holder.out" 2>&1 &
  holder=$!
  # The other program opens the company once the holder says it holds it.
  for _ in $(seq 600); do grep -q "^holding:" "$dir/holder.out" && break; sleep 0.1; done
  grep -q "^holding:" "$dir/holder.out" || fault "waited 60 s for the holder to open the company"
  QLM_PROGRAM_ALERT="déjà ouvert par une autre application" run held alert "$held"
  touch "$dir/held.end"
  wait "$holder"
  holder=
}

# The example opens as a copy in the documents folder; the shipped one stays as it was.
step_example() {
  before=$(cd "$data/Exemples" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
  run example example
  after=$(cd "$data/Exemples" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
  [ "$before" = "$after" ] || fault "the installed example was written"
  [ -f "$dir/Documents/Pelvarion/Pelvarion.soc" ] || fault "the documents folder holds the example's copy"
  grep -q "account: $dir/Documents/Pelvarion/" "$dir/example.out" || fault "the copy is the group that opened"
}

# "Export comptable…" of the register of "Compte courant", then of the group's "Extras": the FEC
# it writes follows article A47 A-1.
step_export() {
  run export export "$(company export)"
  fec=$(sed -n 's/^fec: //p' "$dir/export.out")
  [ -n "$fec" ] && [ -s "$fec" ] && python3 "$tools/check-fec.py" "$fec" || fault "the FEC follows article A47 A-1 ($fec)"
  # The register's "CCMX Winner" file, read by Python's csv: 17 fields a line, its debits equal to its credits.
  python3 - "$dir/Documents/export-compte.txt" <<'EOF_CCMX' || fault "the register's CCMX Winner file reads back balanced"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="cp1252", newline=""), delimiter=";"))
amount = lambda t: round(float(t.replace(",", ".")) * 100) if t else 0
assert rows and all(len(r) == 17 for r in rows), [len(r) for r in rows]
assert sum(amount(r[5]) for r in rows) == sum(amount(r[6]) for r in rows) > 0, rows[:3]
EOF_CCMX
}

# "Régler…" with the notices' box on three payments of "Compte courant": the compose dialog, its
# "Réglages" given a loopback SMTP server (aiosmtpd), "Envoyer": one message a payee, read back by
# Python's email package; the sender gets a copy of each.
step_notices() {
  smtp="$dir/smtp"
  mkdir -p "$smtp"
  /usr/bin/python3 "$(dirname "$0")/../platform/stub/smtp_stub.py" "$smtp" plain 2> "$smtp/server.log" &
  smtp_server=$!
  for i in $(seq 1 100); do [ -f "$smtp/port" ] && break; sleep 0.1; done
  if [ -f "$smtp/port" ]; then
    QLM_PROGRAM_SMTP_PORT=$(cat "$smtp/port") run notices notices "$(company notices)"
    count=$(ls "$smtp/messages" 2>/dev/null | grep -c '\.eml$')
    # One a payee and, the compose dialog's copy being ticked, the same one to the sender.
    [ "$count" -eq 6 ] || fault "six messages reach the SMTP server ($count)"
    to=$(for m in "$smtp"/messages/*.eml; do /usr/bin/python3 "$(dirname "$0")/../platform/stub/read_mail.py" "$m"; done)
    copies=$(echo "$to" | grep -c '"to": "[^"]*compta@pelvarion.test')
    [ "$copies" -eq 3 ] || fault "three copies go to the sender ($to)"
    echo "$to" | grep -q '"to": "Jean Dupont <jean@example.test>"' || fault "a message goes to Jean Dupont ($to)"
    echo "$to" | grep -q '"subject": "Avis de r\\u00e8glement"' || fault "the subject reads back decoded ($to)"
  else
    fault "the loopback SMTP server starts (python3-aiosmtpd)"
  fi
  kill "$smtp_server" 2>/dev/null
}

# "Rudavar" ▸ "Envoyer les soldes…" of the example company: the balances by e-mail to a loopback SMTP
# server on a port above 32767, one "B=… R=… F=… E=…" line an account, then the to-do of the
# group's calendar file, read back by python3-icalendar.
step_sendsoldes() {
  smtp="$dir/smtp-soldes"
  mkdir -p "$smtp"
  QLM_SMTP_STUB_MIN_PORT=40000 /usr/bin/python3 "$(dirname "$0")/../platform/stub/smtp_stub.py" "$smtp" plain 2> "$smtp/server.log" &
  smtp_server=$!
  for i in $(seq 1 100); do [ -f "$smtp/port" ] && break; sleep 0.1; done
  if [ -f "$smtp/port" ]; then
    soc=$(company sendsoldes)
    QLM_PROGRAM_SMTP_PORT=$(cat "$smtp/port") run sendsoldes sendsoldes "$soc"
    count=$(ls "$smtp/messages" 2>/dev/null | grep -c '\.eml$')
    [ "$count" -eq 1 ] || fault "one message of balances reaches the SMTP server ($count)"
    if [ "$count" -ge 1 ]; then
      mail=$(/usr/bin/python3 "$(dirname "$0")/../platform/stub/read_mail.py" "$smtp/messages/1.eml")
      lines=$(printf "%s\n" "$mail" | /usr/bin/python3 -c 'import json,re,sys; t=json.load(sys.stdin)["text"]; l=t.splitlines(); print(sum(1 for x in l if re.fullmatch(r"B=\S+, R=\S+, F=\S+, E=\S+", x)), "Compte courant:" in l and "Caisse:" in l)')
      [ "$lines" = "2 True" ] || fault "one balances line under the name of each of the two accounts ($mail)"
      printf "%s\n" "$mail" | grep -q '"to": "Pelvarion <compta@pelvarion.test>"' || fault "the balances go to the address typed ($mail)"
    fi
    todo=$(/usr/bin/python3 -c 'import icalendar,sys
c = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
t = [x for x in c.walk("VTODO") if str(x["SUMMARY"]) == "Soldes"]
print(len(t), bool(t and t[0].get("X-QLMID")))' "$soc.ics" 2>&1)
    [ "$todo" = "1 True" ] || fault "the group's calendar holds one to-do \"Soldes\" with its X-QLMID ($todo)"
    # The automatic update ticked: quitting wrote the task again, a second after the assistant had.
    stamps=$(/usr/bin/python3 -c 'import icalendar,sys
def stamp(path):
    c = icalendar.Calendar.from_ical(open(path, "rb").read())
    t = [x for x in c.walk("VTODO") if str(x["SUMMARY"]) == "Soldes"]
    return max(x.get(p).dt for x in t for p in ("DTSTAMP", "LAST-MODIFIED") if x.get(p))
print(stamp(sys.argv[2]) > stamp(sys.argv[1]))' "$soc.ics.avant" "$soc.ics" 2>&1)
    [ "$stamps" = "True" ] || fault "closing the company updates the calendar's task ($stamps)"
    # The e-mail's automatic sending, its date come: quitting sends it, the next start finds the date moved on.
    QLM_PROGRAM_SMTP_PORT=$(cat "$smtp/port") run autosoldesmail autosoldesmail "$soc"
    count=$(ls "$smtp/messages" 2>/dev/null | grep -c '\.eml$')
    [ "$count" -eq 2 ] || fault "closing the company sends the balances by e-mail at their date ($count messages)"
    run autosoldesnext autosoldesnext "$soc"
  else
    fault "the loopback SMTP server starts (python3-aiosmtpd)"
  fi
  kill "$smtp_server" 2>/dev/null
}

# With the desktop's calendar store running in a session bus of its own: the balances' task and the schedule's
# events in the store's task list and calendar named after the company, read back by python3-icalendar from the
# store's own files (one task "Soldes" due today, the program's mark on it), and no calendar file beside the company.
step_desktopcalendar() {
  soc=$(company desktopcalendar)
  rm -rf "$dir/desktop-store"
  session="$tools/desktop-session.sh"
  QLM_DESKTOP_KEEP="$dir/desktop-store"
  export QLM_DESKTOP_KEEP
  run desktopcalendar desktopcalendar "$soc"
  session=
  unset QLM_DESKTOP_KEEP
  [ -e "$soc.ics" ] && fault "no calendar file beside the company file ($soc.ics)"
  reader="$(dirname "$0")/../platform/readers/read_store_ics.py"
  tasks=$(for f in "$dir"/desktop-store/tasks/*/tasks.ics; do /usr/bin/python3 "$reader" "$f"; done 2>&1)
  today=$(date +%Y-%m-%d)
  count=$(printf "%s\n" "$tasks" | grep -c "^VTODO|Soldes|")
  [ "$count" -eq 1 ] || fault "the store's task list holds one task \"Soldes\" ($tasks)"
  printf "%s\n" "$tasks" | grep -q "^VTODO|Soldes|.*Compte courant.*|\([^|]*\)|\1|||$today" ||
    fault "the task is due today ($today), marked by its UID, the balances as its notes ($tasks)"
  events=$(for f in "$dir"/desktop-store/calendar/*/calendar.ics; do /usr/bin/python3 "$reader" "$f"; done 2>&1)
  printf "desktop task: %s\n" "$tasks"
  echo "desktop events: $(printf "%s\n" "$events" | grep -c "^VEVENT|")"
  printf "%s\n" "$events" | grep -q "ERROR" && fault "the store's calendar reads back ($events)"
}

# On a session bus whose calendar store never answers, of two kinds (its registry takes its name and swallows
# every call; it never takes its name): the schedule and the balances sent to the calendar twice each, each use
# within 3 s with the window painting meanwhile, into the calendar file beside the company.
step_silentcalendar() {
  for kind in owner absent; do
    soc=$(company "silentcalendar-$kind")
    session="$tools/desktop-session.sh"
    QLM_DESKTOP_SILENT=$kind run "silentcalendar-$kind" silentcalendar "$soc"
    session=
    grep -q "^BEGIN:VTODO" "$soc.ics" 2> /dev/null && grep -q "^BEGIN:VEVENT" "$soc.ics" ||
      fault "the calendar file beside the company holds the schedule and the balances ($soc.ics)"
  done
}

# With no session bus given (no address, no bus in the runtime folder) and dbus-launch installed, as on a desktop
# started without one, where a library's first use of the bus would autolaunch one: the schedule goes to the
# calendar file beside the company, and once the program has quit, while its display still runs, nothing it
# started runs on (leftovers.py: whatever outlives its parent comes back to it, whatever else runs on the machine).
step_nosessionbus() {
  if ! command -v dbus-launch > /dev/null; then
    fault "dbus-launch is installed (dbus-x11, tools/install-deps.sh)"
    return
  fi
  soc=$(company nosessionbus)
  mkdir -p "$dir/nosessionbus-runtime"
  chmod 700 "$dir/nosessionbus-runtime"
  bus=$DBUS_SESSION_BUS_ADDRESS runtime=${XDG_RUNTIME_DIR-}
  unset DBUS_SESSION_BUS_ADDRESS
  export XDG_RUNTIME_DIR="$dir/nosessionbus-runtime"
  within="/usr/bin/python3 $(dirname "$0")/leftovers.py"
  run nosessionbus nosessionbus "$soc"
  within=
  export DBUS_SESSION_BUS_ADDRESS="$bus"
  if [ -n "$runtime" ]; then export XDG_RUNTIME_DIR="$runtime"; else unset XDG_RUNTIME_DIR; fi
  grep -q "^BEGIN:VEVENT" "$soc.ics" 2> /dev/null || fault "the calendar file beside the company holds the schedule ($soc.ics)"
}

# screens <scenario> <screen>...: the scenario at each screen's size (<width>x<height>), each on a fresh company.
screens() {
  scenario=$1
  shift
  for screen in "$@"; do
    QLM_PROGRAM_SCENARIO=$scenario QLM_PROGRAM_STARTED="$dir/$scenario-$screen.started" timeout 110 \
      sh "$xserver" -s "-screen 0 ${screen}x24" "$program" -platform xcb \
      "$(company "$scenario-$screen")" > "$dir/$scenario-$screen.out" 2> "$dir/$scenario-$screen.err"
    code=$?
    cat "$dir/$scenario-$screen.out"
    grep FAULT "$dir/$scenario-$screen.out" > /dev/null && faults=$((faults + 1))
    [ $code -eq 0 ] || fault "$scenario-$screen ends with status $code"
  done
}
# two_screens <scenario>: the scenario at 1024 x 768 and at 1920 x 1080.
two_screens() { screens "$1" 1024x768 1920x1080; }

# The displays of "Compte courant" cut no text and its treasury curve fills its pane; the register's printout,
# read back by pdftotext, holds its dates, labels and amounts whole.
step_whole() { two_screens whole; }

# The displays whose texts stood crowded: the lists' titles clear of one another, a column of swatches under
# its title, the pop-ups' items whole, no text cut.
step_crowded() { two_screens crowded; }

# Texts a user reads whole: the pop-up lists opened with the pointer, a sales line's rate and unit price, the setup
# assistant's pages, the figures of "Dépenses".
step_wholelists() { two_screens wholelists; }
step_wholeassistant() { two_screens wholeassistant; }
step_wholefigures() { two_screens wholefigures; }
# The figures of "Liste des comptes", its summary and the register with an expense of 15 digits, whole or marked.
step_wholeamounts() { screens wholeamounts 1024x768 1400x900; }
# Every display's strip inside the window, the treasury curve's header on today and its currency pop-up.
step_stripsinside() { screens stripsinside 1024x768 1400x900; }
# What the screen draws is what is there: the schedule's figure beside its picture, the period selector after each
# press, the rule's labels in dollars; every list's titles; the chart's series in their colours.
step_figuresdrawn() { screens figuresdrawn 1024x768 1400x900; }
step_titlesdrawn() { screens titlesdrawn 1024x768 1400x900; }
step_chartsdrawn() { screens chartsdrawn 1024x768 1400x900; }
# The strips' items and captions with the side lists at their widest: <screen>:<k>/<n>, a share of the displays at a
# screen's size.
step_captionswide() { QLM_PROGRAM_SLICE=${1#*:} screens captionswide "${1%%:*}"; }

# The toolkit's file panel in French whatever the system's locale: the program with no locale named (LANG unset, as
# a bare session starts it) and with the machine's default C.UTF-8.
step_frenchpanels() {
  unnamed="env -u LANG -u LC_ALL -u LC_MESSAGES -u LC_TIME -u LC_NUMERIC -u LANGUAGE"
  within="$unnamed" run frenchpanel-nolang frenchpanel "$(company frenchpanel-nolang)"
  within="$unnamed LANG=C.UTF-8" run frenchpanel-c frenchpanel "$(company frenchpanel-c)"
  within=
}

# layout <width>x<height> [k/n]: the windows a user fills in, opened at that screen's size (the k-th share).
layout() {
  QLM_PROGRAM_SCENARIO=layout QLM_PROGRAM_SLICE=${2:-} timeout 110 sh "$xserver" -s "-screen 0 ${1}x24" "$program" -platform xcb \
    "$(company "layout-$1")" > "$dir/layout-$1.out" 2> "$dir/layout-$1.err"
  code=$?
  cat "$dir/layout-$1.out"
  grep FAULT "$dir/layout-$1.out" > /dev/null && faults=$((faults + 1))
  [ $code -eq 0 ] || { tail -n 5 "$dir/layout-$1.err"; fault "layout-$1 ends with status $code"; }
}
step_layout_1024() { layout 1024x768 "${1:-}"; }
step_layout_1280() { layout 1280x800 "${1:-}"; }

# "Résultat" of "Activité" in the example company: the result by month under its bar, its strip, rows and hint,
# then January's "Ventes" cell listing "Facture 2026-001" and "Vente au comptoir" below.
step_groupresultat() {
  resultat=$(company groupresultat)
  run groupresultat groupresultat "$resultat"
  # The result's layout record ('MODD' 1008) in the company file's resource fork: shown, divider 300.
  modd=$(modd_of "$resultat.rsrc" 1008)
  [ "$modd" = "01000000012c" ] || fault "the result's layout record reads 01000000012c ($modd)"
}

# An account's detail search (2300) and bank site (2003): the site's pages from a loopback HTTP server.
step_comptedisplays() {
  web="$dir/web"
  mkdir -p "$web"
  echo '<html><head><meta charset="utf-8"><title>Banque Test</title></head><body><p>Accueil</p></body></html>' > "$web/banque.html"
  echo '<html><head><meta charset="utf-8"><title>Relevés</title></head><body><p>Relevés</p></body></html>' > "$web/releves.html"
  /usr/bin/python3 -c 'import functools, http.server, os, sys
h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), h)
open(sys.argv[1] + "/port.tmp", "w").write(str(s.server_address[1])); os.rename(sys.argv[1] + "/port.tmp", sys.argv[1] + "/port")
s.serve_forever()' "$web" 2> "$web/server.log" &
  web_server=$!
  for i in $(seq 1 100); do [ -f "$web/port" ] && break; sleep 0.1; done
  if [ -f "$web/port" ]; then
    QLM_PROGRAM_WEB_URL="http://127.0.0.1:$(cat "$web/port")/" run comptedisplays comptedisplays "$(company comptedisplays)"
  else
    fault "the loopback HTTP server starts"
  fi
  kill "$web_server" 2>/dev/null
}

# "Affectations" of "Activité" and the result's "Par affectations": the bar, strips, menus and lower panes, the
# operations of "Ventes" without allocation; then the two layout records read back from the company file.
step_groupaffectations() {
  affectations=$(company groupaffectations)
  run groupaffectations groupaffectations "$affectations"
  # The allocations' record (1034): hidden, the divider before collapsing (250); the result by allocation's (1051).
  [ "$(modd_of "$affectations.rsrc" 1034)" = "0000000000fa" ] ||
    fault "the allocations' layout record reads 0000000000fa ($(modd_of "$affectations.rsrc" 1034))"
  [ "$(modd_of "$affectations.rsrc" 1051)" = "01000000012c" ] ||
    fault "the result by allocation's layout record reads 01000000012c ($(modd_of "$affectations.rsrc" 1051))"
}

# "Recettes" and "Dépenses" of "Activité": the receipts by month with a cell's operations and a row's chart below, the
# expenses by month, their categories, cross tables and outstanding list; the shared layout record (1008) read back.
step_grouprecettes() {
  recettes=$(company grouprecettes)
  run grouprecettes grouprecettes "$recettes"
  [ "$(modd_of "$recettes.rsrc" 1008)" = "01000000012c" ] ||
    fault "the receipts' and expenses' layout record reads 01000000012c ($(modd_of "$recettes.rsrc" 1008))"
}

# Another program's export (tests/business/abc/Reprise.txt) from "Liste des comptes"'s "Fichier" > "Importer…":
# the chooser, the bordereaux question, the unknown split's alert, then its accounts listed.
step_importabc() {
  QLM_PROGRAM_ABC_FILE="$tools/../tests/business/abc/Reprise.txt" run importabc importabc "$(company importabc)"
}

# The group's business tables with an article sold on an invoice: "Tableau de bord" of the result's bar (its rows, a
# cell's operations below and by "Détail de la cellule" in a window, the invoices' figure handing over to the sales
# documents), "Affaires" of "Activité" the deals by month, "Ventes" of "Facturation" the sales by article.
step_grouptdb() {
  tdb=$(company grouptdb)
  run grouptdb grouptdb "$tdb"
  # The dashboard's layout record ('MODD' 1028), the deals' tables' (1023) and the deals list's (1037): shown, divider 300.
  for id in 1028 1023 1037; do
    [ "$(modd_of "$tdb.rsrc" $id)" = "01000000012c" ] ||
      fault "the layout record $id reads 01000000012c ($(modd_of "$tdb.rsrc" $id))"
  done
}

# "Clients" of the group: "Dupont SA"'s "Extrait de compte" shows "Situation Client" page 1, written to PDF and read
# back (qpdf --check, pdfinfo's pages, pdftotext's name and amount); the suppliers' one asks which supplier.
step_groupstatement() {
  QLM_PROGRAM_PDF="$dir/situation.pdf" run groupstatement groupstatement "$(company groupstatement)"
  pages=$(sed -n 's/^statement pages: //p' "$dir/groupstatement.out")
  qpdf --check "$dir/situation.pdf" > /dev/null 2>&1 || fault "the statement's PDF passes qpdf --check"
  [ -n "$pages" ] && [ "$(pdfinfo "$dir/situation.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" = "$pages" ] ||
    fault "the statement's PDF has the preview's $pages pages"
  text=$(pdftotext -layout "$dir/situation.pdf" - 2>/dev/null)
  case $text in *"Compte client Dupont SA"*) ;; *) fault "the statement's PDF names Dupont SA" ;; esac
  printf '%s' "$text" | grep -q '1[^0-9,]*200,00' || fault "the statement's PDF shows 1 200,00"
}

# "Justification de TVA" of the VAT bar with nothing handed over: its assistant given the second quarter of 2026; the
# record the group keeps ('PREF' 1034, "Totaux par TVA") read back from the saved company file: two dates, two bytes.
step_groupjustification() {
  justification=$(company groupjustification)
  run groupjustification groupjustification "$justification"
  wanted=$(sed -n 's/^justification record: //p' "$dir/groupjustification.out")
  kept=$(resource_of "$justification.rsrc" PREF 1034 | python3 -c '
import datetime, struct, sys
record = bytes.fromhex(sys.stdin.read().strip())
first, last, accounts, by_vat_date = struct.unpack(">IIBB", record)
day = lambda s: (datetime.datetime(1904, 1, 1) + datetime.timedelta(seconds=s)).date()
print(len(record), first, last, accounts, by_vat_date, day(first), day(last))')
  echo "record 1034: $kept (the program's: $wanted)"
  case "$kept" in "10 $wanted "*) ;; *) fault "the kept record 1034 reads as the program's ($kept; $wanted)" ;; esac
  case "$kept" in *" 1 "?" 2026-0"[34]-*" 2026-06-"[23]*) ;; *) fault "record 1034 holds Q2 2026 over accounts 1 ($kept)" ;; esac
}

# "Rapprochement Internet" of "Compte courant" over three downloaded lines: the strip, the card pop-up of a card
# mode, a colour, the lower pane's record, the history, "Voir dans la Liste" and the bank labels.
step_internetdisplay() {
  internet=$(company internetdisplay)
  printf 'OPER\t01/02/26\tFRAIS TENUE COMPTE\t-12,50\t\t\rOPER\t03/02/26\tVIREMENT RECU\t860,00\t\t\rOPER\t05/02/26\tCARTE BOULANGERIE\t-7,80\t\t\r' \
    > "$(dirname "$internet")/Compte courant.cpt (Tel)"
  run internetdisplay internetdisplay "$internet"
}

# Two copies of the example company as workstations 3 and 7 through a shared folder: the second set up first;
# a third party added in the first and "Synchronisation" pressed; the second, opened, lists it in "Tiers".
step_sync() {
  shared="$dir/partage"
  mkdir -p "$shared"
  first=$(company syncfirst)
  second=$(company syncsecond)
  QLM_PROGRAM_SYNC_SHARED="$shared" QLM_PROGRAM_SYNC_BASE=7 QLM_PROGRAM_SYNC_PEER=3 run syncsetup syncsetup "$second"
  QLM_PROGRAM_SYNC_SHARED="$shared" QLM_PROGRAM_SYNC_BASE=3 QLM_PROGRAM_SYNC_PEER=7 run syncsend syncsend "$first"
  ls "$(dirname "$first")/Synchronisation/Émission/Transmis/7/"QLMSync_03_07_*.xmd > /dev/null 2>&1 ||
    fault "the sent file is kept in \"Émission/Transmis/7\""
  QLM_PROGRAM_SYNC_SHARED="$shared" QLM_PROGRAM_SYNC_COMPANY="$second" run syncreceive syncreceive "$second"
  python3 "$tools/read-xmd.py" "$(dirname "$second")/Synchronisation/Réception/Traités/"QLMSync_03_07_*.xmd > /dev/null ||
    fault "the received file reads as XMD apart from the program"
}

# The "Synchro" page's switch of the group's preferences turned on, off and on again as workstation 3 with
# the peer 7: what is added while it is off never reaches the shared folder; what is sent reads as XMD.
step_syncswitch() {
  shared="$dir/partage-switch"
  mkdir -p "$shared"
  QLM_PROGRAM_SYNC_SHARED="$shared" QLM_PROGRAM_SYNC_BASE=3 QLM_PROGRAM_SYNC_PEER=7 \
    run syncswitch syncswitch "$(company syncswitch)"
  python3 "$tools/read-xmd.py" "$shared/7/"QLMSync_03_07_*.xmd > /dev/null ||
    fault "the files sent to the shared folder read as XMD apart from the program"
}

# A new third party of the group added to the directory "Contacts" of a loopback SOAP server: the company
# and the person created there, with their addresses, and linked; then one found there with the contact chooser.
step_directory() {
  soap="$dir/soap"
  mkdir -p "$soap/replies"
  # The server's saved entries, as it answers a creation and an address.
  printf '<AB_Answer><entry id="900" kind="company"/></AB_Answer>' > "$soap/replies/add.xml"
  printf '<AB_Answer><entry id="900"><address name="" type="office"/><address name="" type="work"/></entry></AB_Answer>' \
    > "$soap/replies/set.xml"
  python3 "$(dirname "$0")/../links/stub/soap_stub.py" "$soap" &
  soapserver=$!
  for _ in $(seq 50); do [ -f "$soap/port" ] && break; sleep 0.1; done
  QLM_PROGRAM_SOAP_PORT=$(cat "$soap/port") run tiersannuaire tiersannuaire "$(company tiersannuaire)"
  sent=$(cat "$soap"/queries/*.xml 2>/dev/null)
  for wanted in '<kind>company</kind>' '<kind>person</kind>' 'type="office"' 'type="work"' '<link action="set">'; do
    printf '%s' "$sent" | grep -q -- "$wanted" || fault "the server got $wanted"
  done
  # "Recherche dans Contacts...": the server finds one company, which the chooser gives to the third party.
  entry='<entry id="77" kind="company"><company>Durand SA</company><address name="" type="office"><city>Nantes</city></address></entry>'
  printf '<AB_Answer><entries>%s</entries></AB_Answer>' "$entry" > "$soap/replies/search.xml"
  printf '<AB_Answer>%s</AB_Answer>' "$entry" > "$soap/replies/get.xml"
  QLM_PROGRAM_SOAP_PORT=$(cat "$soap/port") run tiersrecherche tiersrecherche "$(company tiersrecherche)"
  kill "$soapserver" 2>/dev/null
  wait "$soapserver" 2>/dev/null
}


# A new company made as a new user makes it, in a fresh home folder without any company (no file of the
# example): its assistant, its first account, its first invoice, its VAT return and its year's FEC, then a rate
# numbered in the group's list and "Non" to carrying it. The test's
# desktop names no application for the made document, whose place the program then says. Killed by kill -9 once it
# has said its pid, the company started again, then after a quit, holds the VAT payment's rate numbered, and a rate
# numbered there and not carried leaves the list and the menu bar.
step_premierefacture() {
  run_killed premierefacture premierefacture
  fec=$(sed -n 's/^fec: //p' "$dir/premierefacture.out")
  [ -n "$fec" ] && [ -s "$fec" ] && python3 "$tools/check-fec.py" "$fec" || fault "the new company's FEC follows article A47 A-1 ($fec)"
  made=$(sed -n 's/^societe: //p' "$dir/premierefacture.out")
  [ -n "$made" ] || { fault "the new company's file is said"; return; }
  run premierefacture-tue premierefacturetva "$made"
  run premierefacture-quitte premierefacturetva "$made"
}

# The home summary shows the fiscal year that holds today: it runs in the example's year, whatever day it is.
step_januaryfigures() {
  QLM_PROGRAM_TODAY=15/06/2026 run januaryfigures januaryfigures "$(company januaryfigures)"
}

# The shipped invoice template as LibreOffice saves it (program/data/Facture.odt: the shipped Facture.fodt
# converted once by `soffice --headless --convert-to odt`), beside the credit note's, its content.xml deflated as
# LibreOffice writes it, then stored: "Facture…" of a new invoice fills it inside its archive, which reads whole.
# The test desktop names no application for the made document, whose place the program then says; an
# office suite, where there is one, converts the document to PDF, which shows the invoice.
step_factureodt() {
  for packing in deflated stored; do
    soc=$(company "factureodt-$packing")
    templates="$(dirname "$soc")/Documents/Modèles/Factures"
    mkdir -p "$templates"
    cp "$data/Modèles/Factures/Avoir.fodt" "$templates/"
    python3 - "$(dirname "$0")/program/data/Facture.odt" "$templates/Facture.odt" "$packing" <<'EOF2'
import sys, zipfile
source, target, packing = sys.argv[1:]
with zipfile.ZipFile(source) as a, zipfile.ZipFile(target, "w") as b:
    for info in a.infolist():
        data = a.read(info)
        if packing == "stored" and info.filename == "content.xml":
            info.compress_type = zipfile.ZIP_STORED
        b.writestr(info, data)
EOF2
    run "factureodt-$packing" factureodt "$soc"
    made=$(sed -n 's/^odt: //p' "$dir/factureodt-$packing.out")
    [ -n "$made" ] && unzip -tq "$made" > /dev/null ||
      fault "the invoice made from Facture.odt, its content.xml $packing, reads whole ($made)"
    # Where an office suite is installed (not the program's stub), it reads the document as well: its PDF
    # shows the invoice.
    suite=$(PATH=${PATH#"$dir/bin:"} command -v soffice)
    if [ -n "$made" ] && [ -n "$suite" ] && command -v pdftotext > /dev/null; then
      office="$dir/factureodt-$packing-office"
      mkdir -p "$office"
      timeout 180 "$suite" "-env:UserInstallation=file://$office/profile" --headless --convert-to pdf \
        --outdir "$office" "$made" > "$office/soffice.log" 2>&1
      text=$(pdftotext "$office/$(basename "$made" .odt).pdf" - 2> /dev/null)
      for word in "$(basename "$made" .odt)" "Dupont SA" "Prestation de conseil" "Travaux" "400,00" "70,00" "470,00"; do
        case "$text" in
          *"$word"*) ;;
          *) fault "LibreOffice's PDF of the invoice made from Facture.odt, its content.xml $packing, shows \"$word\"" ;;
        esac
      done
    fi
  done
}

# Six invoices' numbers taken on a copy of the example (numerosfactures), the program then killed by kill -9 once it
# has said its pid: the company file's counter (record 1027 of 'PREF', its 32 bits at byte 90) is the one the program
# awaited, and started again the program lists every document and takes the seventh number; quit with Ctrl+Q and
# started once more, it lists them all again and takes the eighth.
step_numerosfactures() {
  numbered=$(company numerosfactures)
  run_killed numerosfactures numerosfactures "$numbered"
  awaited=$(sed -n 's/^compteur: //p' "$dir/numerosfactures.out")
  counter=$(resource_of "$numbered.rsrc" PREF 1027 | cut -c181-188)
  [ -n "$awaited" ] && [ -n "$counter" ] && [ "$((0x$counter))" = "$awaited" ] ||
    fault "killed, the company file's invoice counter is $awaited (${counter:-none})"
  QLM_PROGRAM_NUMERO=$(sed -n 's/^septieme: //p' "$dir/numerosfactures.out") \
    run numerosfactures-tue numerosfacturesapres "$numbered"
  QLM_PROGRAM_NUMERO=$(sed -n 's/^suivant: //p' "$dir/numerosfactures-tue.out") \
    run numerosfactures-quitte numerosfacturesapres "$numbered"
}

# A statement read and the account's and the group's preferences saved, then kill -9; started again, the lines once,
# the balance and the preferences as saved, the statement read again bringing nothing; the same after Ctrl+Q.
step_reglagestues() {
  saved=$(company reglagestues)
  run_killed reglagestues reglagestues "$saved"
  lines=$(sed -n 's/^lignes: //p' "$dir/reglagestues.out")
  QLM_PROGRAM_LIGNES=$lines run reglagestues-repris reglagesrepris "$saved"
  QLM_PROGRAM_LIGNES=$lines run reglagestues-quitte reglagesrepris "$saved"
}

# A note written on a new invoice, then read back after a restart on the same copy.
step_facturenote() {
  noted=$(company facturenote)
  run facturenote facturenote "$noted"
  QLM_PROGRAM_AGAIN=1 run facturenote-again facturenote "$noted"
}

# "Compte courant" given the security ACME at its own price: the figures it shows, then the same after a
# restart on the same copy.
step_titreouverture() {
  titres=$(company titreouverture)
  run titreouverture titreouverture "$titres"
  QLM_PROGRAM_AGAIN=1 run titreouverture-again titreouverture "$titres"
}

# A scenario on the accessibility bus of a session of its own, turned on as a screen reader turns it on, a reader
# walking the tree beside it (reader_session.sh): what the program does for a reader never ends it nor reaches what
# is gone (no sanitizer report).
step_accessible() {
  report="$dir/accessible-$1.report"
  session="sh $(dirname "$0")/reader_session.sh $report"
  run "accessible-$1" "$1" "$(company "accessible-$1")"
  session=
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/accessible-$1.err" && fault "accessible-$1: a sanitizer report"
}

# The walk of every command in one state of the main window, a share of its items: "<state>:<k>/<n>"
# (QLMProgramCommandWalkTest.cpp), the accessibility bus on as a desktop with a screen reader has it
# (reader_session.sh without its reader): no item ends the program or meets a sanitizer report.
step_commandwalk() {
  name="commandwalk-${1%%:*}-$(echo "${1#*:}" | tr / -)"
  session="sh $(dirname "$0")/reader_session.sh -"
  QLM_PROGRAM_STATE=${1%%:*} QLM_PROGRAM_SLICE=${1#*:} run "$name" commandwalk "$(company "$name")"
  session=
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/$name.err" && fault "$name: a sanitizer report"
}

# "Dossier des …" of "Devis / BL / Factures": on a desktop that names a file manager, each folder made and handed to
# the desktop (the stub of xdg-open); then, on a desktop whose xdg-open finds no method, and with nothing on the
# program's PATH to show a folder with, each folder made and its place said.
step_facturesdossiers() {
  mkdir -p "$dir/filemanager/applications"
  printf '[Desktop Entry]\nType=Application\nName=Fichiers\nExec=qlm-fichiers %%U\nMimeType=inode/directory;\n' \
    > "$dir/filemanager/applications/qlm-fichiers.desktop"
  desktop=$XDG_DATA_DIRS
  XDG_DATA_DIRS="$dir/filemanager:$desktop"
  run facturesdossiers facturesdossiers "$(company facturesdossiers)"
  XDG_DATA_DIRS=$desktop
  QLM_PROGRAM_NO_OPENER=1 run facturesdossiers-nomanager facturesdossiers "$(company facturesdossiers-nomanager)"
  mkdir -p "$dir/noopener"
  ln -sf "$(command -v xdotool)" "$dir/noopener/xdotool"
  printf '#!/bin/sh\nPATH=%s exec "%s" "$@"\n' "$dir/noopener" "$program" > "$dir/noopener.sh"
  chmod +x "$dir/noopener.sh"
  shown=$program
  program=$dir/noopener.sh
  QLM_PROGRAM_NO_OPENER=1 run facturesdossiers-noopener facturesdossiers "$(company facturesdossiers-noopener)"
  program=$shown
}

# The welcome page of a first start, without a company: each link does what it says.
step_accueil() {
  run accueil accueil
}

# The welcome page by keys (the scenario welcomekeys) with the accessibility bus on as a screen reader has it
# (reader_session.sh without its reader): the engine tells its pages' nodes only then.
step_welcomekeys() {
  session="sh $(dirname "$0")/reader_session.sh -"
  run welcomekeys welcomekeys
  session=
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/welcomekeys.err" && fault "welcomekeys: a sanitizer report"
}

# ---- The parts

# step <name> [argument]: its function step_<name> given the argument, or else the scenario <name> on a
# fresh copy of the example company, the argument its share (QLM_PROGRAM_SLICE k/n) when one is given.
step() {
  if command -v "step_$1" > /dev/null; then
    "step_$1" "${2:-}"
  else
    QLM_PROGRAM_SLICE=${2:-} run "$1" "$1" "$(company "$1")"
  fi
}
parts="$(dirname "$0")/program/parts.txt"
# The screen reader's walk and the walk of every command are parts of their own choosing only
# (tools/reader-walk.sh, tools/command-walk.sh).
[ -n "${QLM_PROGRAM_PART:-}" ] &&
  parts="$parts $(dirname "$0")/program/reader-parts.txt $(dirname "$0")/program/command-parts.txt"
# shellcheck disable=SC2086
steps=$(cat $parts | sed 's/#.*//' | awk -v part="${QLM_PROGRAM_PART:-}" \
  '(NF == 2 || NF == 3) && (part == "" || $1 == part) { print $2 ":" $3 }')
[ -n "$steps" ] || fault "program/parts.txt names the steps of part ${QLM_PROGRAM_PART:-}"
for named in $steps; do
  step "${named%%:*}" "${named#*:}"
done

# Every account file the steps' programs left, read by the reader written from the file's layout alone.
refused=$(find "$dir" -name '*.cpt' -type f -exec python3 "$tools/read-account-file.py" --check {} + 2>&1) ||
  fault "every account file the program wrote follows the account file's layout: $refused"

echo "faults: $faults"
[ $faults -eq 0 ]
