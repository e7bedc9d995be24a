#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(cmake ninja-build ccache g++ mold pkg-config libgtest-dev libgmock-dev python3 zip unzip tzdata
          libzip-dev zlib1g-dev libxml2-dev libxml2-utils qt6-base-dev python3-stdnum catdoc nodejs
          qt6-pdf-dev poppler-utils qpdf fonts-liberation fonts-dejavu-core
          qt6-webengine-dev qt6-translations-l10n xvfb xauth libplist-utils python3-icalendar
          nlohmann-json3-dev libsecret-1-dev libcurl4-openssl-dev libsecret-tools gnome-keyring ofx
          libfinance-qif-perl aqbanking-tools libudev-dev libusb-1.0-0-dev
          desktop-file-utils appstream shared-mime-info lintian xdg-utils dpkg-dev fakeroot file x11-utils
          libglib2.0-bin xdotool python3-aiosmtpd libical-dev python3-vobject
          libecal2.0-dev libebook1.2-dev evolution-data-server dbus-daemon at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# npm is its own Debian package unless the installed nodejs carries it.
if ! command -v npm > /dev/null; then
  $sudo apt-get install -y -qq --no-install-recommends npm
fi
