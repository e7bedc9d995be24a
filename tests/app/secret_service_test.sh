#!/bin/sh
# Run under dbus-run-session: an unlocked keyring of its own, the settings'
# test that stores the SMTP password, then the desktop's own tool reads it.
set -eu
test_app="$1"
HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
printf 'cle' | gnome-keyring-daemon --unlock --components=secrets > /dev/null 2>&1
QLM_SECRET_SERVICE_TEST=1 "$test_app" --gtest_filter='QLMContainerTest.SecretServiceKeepsTheSMTPPassword'
found=$(secret-tool lookup server smtp.exemple.fr login jean)
[ "$found" = "Mot-de-passe-9" ] || { echo "secret-tool found another password"; exit 1; }
