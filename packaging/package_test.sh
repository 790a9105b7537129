#!/usr/bin/env bash
# Builds the Debian package and tries it as a newcomer would on a fresh
# Debian 12: installs it with apt-get, runs the calculator, validates the
# desktop entry and starts the desktop program. Run it as root in a throwaway
# Debian 12 root: it installs packages. Inside a chroot it first removes the
# build's packages again, so that apt-get must bring every run-time
# dependency the package names.
# Usage: bash packaging/package_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive
fail() { echo "package test: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "building the package"
deb=$("$root/scripts/package")
[[ -f $deb ]] || fail "no package built"
work=$(mktemp -d)
cp "$deb" "$work/"
deb=$work/$(basename "$deb")
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
[[ $(dpkg-deb -f "$deb" Package) == zerandi ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-noto-cjk libqt6sql6-sqlite qt6-translations-l10n libqt6widgets6 libqt6charts6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed"
done

if ischroot; then
  step "removing the build's packages"
  mapfile -t built < <(sed -n '/^packages=(/,/^)/p' "$root/scripts/setup" | sed '1d;$d' | tr ' ' '\n' | sed '/^$/d')
  apt-get purge -y -q --auto-remove "${built[@]}" >/dev/null
fi

step "installing $(basename "$deb")"
apt-get install -y -q --no-install-recommends "$deb" desktop-file-utils shared-mime-info >/dev/null
version=$(dpkg-query -W -f='${Version}' zerandi)

step "zerandi-calc"
zerandi-calc --version
[[ $(zerandi-calc --version) == "zerandi-calc $version" ]] || fail "zerandi-calc --version is not the package version $version"
report=$(zerandi-calc 1 2 T1=2.5 U1=1) || fail "zerandi-calc 1 2 failed"
echo "$report"
[[ -n $report ]] || fail "zerandi-calc printed no report"

step "zerandi-report"
[[ $(zerandi-report --version) == "zerandi-report $version" ]] || fail "zerandi-report --version is not the package version $version"
zerandi-calc --save "$work/psu.zerandi" 1 2 T1=2.495 || fail "zerandi-calc --save failed"
QT_QPA_PLATFORM= zerandi-report "$work/psu.pdf" "$work/psu.zerandi" || fail "zerandi-report wrote no report without a display"
[[ $(head -c 4 "$work/psu.pdf") == %PDF ]] || fail "zerandi-report did not write a PDF"

step "installed files"
desktop-file-validate /usr/share/applications/zerandi.desktop || fail "desktop entry"
# The package's triggers registered the design files' type for file managers.
grep -q "^[0-9]*:application/x-zerandi-design:\*\.zerandi$" /usr/share/mime/globs2 || fail "*.zerandi is not registered"
grep -q "application/x-zerandi-design=zerandi.desktop" /usr/share/applications/mimeinfo.cache || fail "no program for design files"
for icon in scalable/apps/zerandi.svg 16x16/apps/zerandi.png 48x48/apps/zerandi.png 256x256/apps/zerandi.png; do
  [[ -s /usr/share/icons/hicolor/$icon ]] || fail "no icon $icon"
done
for k in $(seq 23); do
  [[ -s /usr/share/zerandi/pictures/a$k.jpg && -s /usr/share/zerandi/pictures/b$k.jpg ]] || fail "picture $k missing"
done
[[ -s /usr/share/zerandi/REZO.mdb ]] || fail "no device database"

step "zerandi, started from an empty folder by a user without data"
export HOME=$work/home QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME
mkdir -p "$HOME" "$work/empty"
cd "$work/empty"
zerandi >"$work/zerandi.log" 2>&1 &
pid=$!
sleep 5
kill -0 "$pid" 2>/dev/null || { cat "$work/zerandi.log"; fail "zerandi ended by itself"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "still running after 5 s, then ended"
cmp /usr/share/zerandi/REZO.mdb "$HOME/.local/share/zerandi/REZO.mdb" || fail "the user's database was not seeded"
[[ -z $(ls -A "$work/empty") ]] || fail "zerandi wrote into the working folder"

echo "package test: passed"
