#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
# dbus-x11 brings dbus-launch, which the D-Bus libraries run to autolaunch a bus where the session gives none:
# the program's test without a session bus has it, as many desktops do.
packages=(cmake ninja-build ccache g++ mold pkg-config libgtest-dev libgmock-dev python3 zip unzip tzdata
          libzip-dev zlib1g-dev libxml2-dev libxml2-utils qt6-base-dev python3-stdnum catdoc nodejs
          qt6-pdf-dev poppler-utils qpdf fonts-liberation fonts-dejavu-core
          qt6-webengine-dev qt6-translations-l10n xvfb xauth libplist-utils python3-icalendar
          nlohmann-json3-dev libsecret-1-dev libcurl4-openssl-dev libsecret-tools gnome-keyring ofx
          libfinance-qif-perl aqbanking-tools libudev-dev libusb-1.0-0-dev
          desktop-file-utils appstream shared-mime-info lintian xdg-utils dpkg-dev fakeroot file x11-utils
          libglib2.0-bin xdotool python3-aiosmtpd libical-dev python3-vobject
          libecal2.0-dev libebook1.2-dev evolution-data-server dbus-daemon dbus-x11 faketime at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another installation may hold the package manager: each apt-get step waits for its locks
# (QLM_APT_LOCK_TIMEOUT seconds, ten minutes by default), saying so, instead of stopping at once. apt-get's
# own wait covers dpkg's lock; the package lists' lock, which "update" takes, is waited for here.
lock_wait=${QLM_APT_LOCK_TIMEOUT:-600}
apt_get() {
  local log deadline=$((SECONDS + lock_wait)) said=""
  log=$(mktemp)
  while :; do
    if $sudo apt-get -qq -o "DPkg::Lock::Timeout=$lock_wait" "$@" > "$log" 2>&1; then
      cat "$log"; rm -f "$log"; return 0
    fi
    if ! grep -Eq "Could not get lock|Unable to lock|Unable to acquire the dpkg" "$log" || [ $SECONDS -ge $deadline ]; then
      cat "$log" >&2; rm -f "$log"; return 1
    fi
    if [ -z "$said" ]; then
      echo "install-deps: waiting up to $lock_wait s for the package manager, busy with another installation" \
        "($(grep -Em 1 "Could not get lock|Unable to lock|Unable to acquire" "$log"))"
      said=1
    fi
    sleep 5
  done
}
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi
# npm is its own Debian package unless the installed nodejs carries it.
if ! command -v npm > /dev/null; then
  apt_get install -y --no-install-recommends npm
fi
