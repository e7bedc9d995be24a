#!/usr/bin/env bash
# The program installed as a desktop program, from the build at hand:
# 1. `cmake --install` into a staging folder: the desktop's validators report
#    nothing on its menu entry, AppStream file and document kinds; every icon
#    size is there; the program run from there (the scenarios' build of it,
#    beside the real one) finds its help, models and example, opens the
#    example, and writes nothing under the installed folders.
# 2. As root: the Debian package of the same build installed by apt-get;
#    `quillmont Pelvarion.soc` from PATH, in the company's folder, shows
#    "Quillmont Vuvudoreve" and notes the file in the desktop's recent list;
#    xdg-mime knows the company files and their program; the purge leaves no
#    file of the package behind.
# Usage: package_check.sh <build folder> <test_program> <xserver.sh>
set -u
build=$1 scenarios=$2 xvfb=${3:-}
[ -n "$xvfb" ] && [ -f "$xvfb" ] || { echo "skipped: no X server"; exit 77; }
dir=$(mktemp -d)
held=
trap '[ -n "$held" ] && kill "$held" 2>/dev/null; rm -rf "$dir"' EXIT
faults=0
fault() { echo "FAULT: $1"; faults=$((faults + 1)); }
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
export XDG_DOCUMENTS_DIR="$dir/Documents"
# The web engine keeps memory from modules it unloads, which the leak checker cannot name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
id=org.quillmont.quillmont

# ---------------------------------------------------------------- 1. the installed tree
stage="$dir/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$dir/install.log" 2>&1 || fault "cmake --install ($(tail -3 "$dir/install.log"))"
share="$stage/usr/share"
out=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) && [ -z "$out" ] ||
  fault "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) ||
  fault "appstreamcli validate: $out"
echo "$out" | grep -q "^[EWI]:" && fault "appstreamcli reports: $out"
out=$(xmllint --noout "$share/mime/packages/$id.xml" 2>&1) && [ -z "$out" ] || fault "xmllint: $out"
# The document kinds as the desktop's MIME database reads them.
mkdir -p "$dir/mime/packages"
cp "$share/mime/packages/$id.xml" "$dir/mime/packages/"
out=$(XDG_DATA_DIRS="$dir:/usr/share" update-mime-database "$dir/mime" 2>&1) && [ -z "$out" ] || fault "update-mime-database: $out"
grep -q "^application/x-quillmont-groupe:\*\.soc$" "$dir/mime/globs" &&
  grep -q "^application/x-quillmont-compte:\*\.cpt$" "$dir/mime/globs" || fault "the globs of the two kinds"
for size in 16 22 24 32 48 64 128 256 512; do
  for icon in apps/$id mimetypes/application-x-quillmont-groupe mimetypes/application-x-quillmont-compte; do
    file "$share/icons/hicolor/${size}x$size/$icon.png" | grep -q "PNG image data, $size x $size" ||
      fault "the icon $icon at $size pixels"
  done
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fault "the scalable icon"
for path in bin/quillmont share/quillmont/help/accueil.html share/quillmont/Exemples/Pelvarion.soc \
            share/quillmont/translations/qtbase_fr.qm share/man/man1/quillmont.1.gz \
            share/doc/quillmont/copyright; do
  [ -e "$stage/usr/$path" ] || fault "installed: $path"
done
[ -n "$(ls "$share/quillmont/Modèles")" ] || fault "installed: the models"

# The program from the installed place: the scenarios' build of it beside the real one.
cp "$scenarios" "$stage/usr/bin/quillmont-scenarios"
(cd "$stage" && find . -print0 | sort -z | xargs -0 stat -c '%n %s %Y' > "$dir/before")
QLM_PROGRAM_SCENARIO=example timeout 120 sh "$xvfb" -s "-screen 0 1024x768x24" \
  "$stage/usr/bin/quillmont-scenarios" -platform xcb > "$dir/example.out" 2> "$dir/example.err" ||
  fault "the example from the installed place ends with status $? ($(tail -3 "$dir/example.err"))"
grep FAULT "$dir/example.out" && fault "the example scenario"
grep -q "account: $dir/Documents/Pelvarion/" "$dir/example.out" ||
  fault "the example's copy opened ($(tail -3 "$dir/example.out"))"
(cd "$stage" && find . -print0 | sort -z | xargs -0 stat -c '%n %s %Y' > "$dir/after")
diff "$dir/before" "$dir/after" > "$dir/written" || fault "written under the installed folders: $(head -5 "$dir/written")"

echo "installed tree checked in ${SECONDS} s"
# ---------------------------------------------------------------- 2. the Debian package
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null; then
  echo "skipped: installing the package needs root and apt-get"
  echo "faults: $faults"
  [ $faults -eq 0 ]
  exit
fi
# The sanitized build's libraries are its own; dpkg-shlibdeps reads the
# relocations of this unoptimised program for half a minute, so the release
# package alone (tools/package.sh) takes its dependencies from it. Compressed
# with zstd, which Debian 12's dpkg reads, in a fourth of gzip's processor time.
(cd "$build" && cpack -G DEB -B "$dir/package" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
   -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd > "$dir/cpack.log" 2>&1) || fault "cpack ($(tail -3 "$dir/cpack.log"))"
deb=$(ls "$dir"/package/quillmont_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "faults: $((faults + 1))"; exit 1; }
if dpkg-query -W -f='${Status}' quillmont 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a quillmont package is installed here already, and stays"
  echo "faults: $faults"
  [ $faults -eq 0 ]
  exit
fi
export DEBIAN_FRONTEND=noninteractive
# A test's packages need not survive a power cut: dpkg and the MIME database's
# trigger skip their syncs, a third of the time.
export PKGSYSTEM_ENABLE_FSYNC=0
. "$(dirname "$0")/apt_step.sh"
apt_step "$dir/apt.log" install install --no-install-recommends "$deb"
dpkg -L quillmont > "$dir/files"
[ "$(command -v quillmont)" = /usr/bin/quillmont ] || fault "quillmont on PATH"

# The company opened by its name from its folder, as a file manager or a terminal does;
# the desktop's tools answer as under a desktop that reads the MIME database (xdg-mime
# alone asks file(1), which knows nothing of the freedesktop kinds).
cp -r /usr/share/quillmont/Exemples "$dir/Livres"
company="$dir/Livres/Pelvarion.soc"
export XDG_CURRENT_DESKTOP=GNOME
[ "$(xdg-mime query filetype "$company")" = application/x-quillmont-groupe ] ||
  fault "xdg-mime query filetype: $(xdg-mime query filetype "$company")"
[ "$(xdg-mime query default application/x-quillmont-groupe)" = $id.desktop ] ||
  fault "xdg-mime query default: $(xdg-mime query default application/x-quillmont-groupe)"
# Until its window shows and the desktop's list names the company. Then the
# desktop's own opening of another copy: the program it starts, through PATH,
# notes its pid first.
cp -r /usr/share/quillmont/Exemples "$dir/Ouvert"
mkdir "$dir/bin"
printf '#!/bin/sh\necho $$ > "%s/opened.pid"\nexec /usr/bin/quillmont "$@"\n' "$dir" > "$dir/bin/quillmont"
chmod +x "$dir/bin/quillmont"
(cd "$dir/Livres" && exec sh "$xvfb" -s "-screen 0 1024x768x24" sh -c '
  listed() { grep -q "$1" "$0/data/recently-used.xbel" 2> /dev/null; }
  quillmont Pelvarion.soc > "$0/run.out" 2>&1 & program=$!
  for _ in $(seq 60); do
    xwininfo -root -tree > "$0/windows" 2>&1
    grep -q "\"Quillmont Vuvudoreve" "$0/windows" && listed Livres/Pelvarion && break
    sleep 1
  done
  kill $program; wait $program 2> /dev/null
  PATH="$0/bin:$PATH" gio open "$0/Ouvert/Pelvarion.soc" > "$0/gio.out" 2>&1
  for _ in $(seq 60); do
    listed Ouvert/Pelvarion && break
    sleep 1
  done
  [ -s "$0/opened.pid" ] && kill "$(cat "$0/opened.pid")"' "$dir") &
held=$!
wait $held
held=
grep -q '"Quillmont Vuvudoreve' "$dir/windows" || fault "the window titled Quillmont Vuvudoreve ($(tail -3 "$dir/run.out"))"
for opened in "$company" "$dir/Ouvert/Pelvarion.soc"; do
  python3 - "$dir/data/recently-used.xbel" "$opened" $id << 'EOF' || fault "$opened in the desktop's recent files"
import sys, urllib.parse, xml.etree.ElementTree as ET
B = "{http://www.freedesktop.org/standards/desktop-bookmarks}"
root = ET.parse(sys.argv[1]).getroot()
found = [b for b in root.iter("bookmark") if urllib.parse.unquote(b.get("href")) == "file://" + sys.argv[2]]
assert found, [b.get("href") for b in root.iter("bookmark")]
assert sys.argv[3] in [a.get("name") for a in found[0].iter(B + "application")]
EOF
done
[ -s "$dir/opened.pid" ] || fault "gio open started no quillmont ($(cat "$dir/gio.out"))"

echo "package installed and run in ${SECONDS} s"
apt_step "$dir/purge.log" purge purge quillmont
# A folder the package shared with others stays: dpkg names its owners, all in one call.
shared=()
while IFS= read -r path; do
  [ -e "$path" ] && [ "$path" != /. ] || continue
  if [ -d "$path" ]; then shared+=("$path"); else fault "left after the purge: $path"; fi
done < "$dir/files"
owned=$(dpkg -S "${shared[@]}" 2> /dev/null | sed 's/.*: //')
for path in "${shared[@]}"; do
  printf '%s\n' "$owned" | grep -qxF "$path" || fault "left after the purge: $path"
done
echo "faults: $faults"
[ $faults -eq 0 ]
