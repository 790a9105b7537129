#!/usr/bin/env bash
# Installs the build into a scratch folder (DESTDIR) and checks what lands
# where: the three programs, the 46 pictures and the device database under
# share/zerandi, the desktop entry with the MIME type of design files, and the
# icons. The installed program must
# look for its pictures in the installed folder.
# Usage: install_layout_test.sh <build folder> <install prefix>
set -euo pipefail
build=$1 prefix=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" >/dev/null
top=$dest$prefix
expected=(bin/zerandi bin/zerandi-calc bin/zerandi-report share/zerandi/REZO.mdb share/applications/zerandi.desktop
          share/mime/packages/zerandi.xml share/icons/hicolor/scalable/apps/zerandi.svg share/doc/zerandi/copyright)
for k in $(seq 23); do expected+=(share/zerandi/pictures/a$k.jpg share/zerandi/pictures/b$k.jpg); done
for f in "${expected[@]}"; do [[ -s $top/$f ]] || fail "$f not installed"; done
[[ -x $top/bin/zerandi && -x $top/bin/zerandi-calc && -x $top/bin/zerandi-report ]] || fail "programs not executable"

grep -qF "$prefix/share/zerandi/pictures/" "$top/bin/zerandi" || fail "bin/zerandi does not read the installed pictures"
grep -qF "$prefix/share/zerandi/REZO.mdb" "$top/bin/zerandi" || fail "bin/zerandi does not know the installed database"

desktop-file-validate "$top/share/applications/zerandi.desktop" || fail "desktop entry"
# A double-click on a design file: the entry takes the file and names the type,
# which the MIME database knows by the suffix.
grep -qx "Exec=zerandi %f" "$top/share/applications/zerandi.desktop" || fail "the desktop entry does not take a file"
grep -qx "MimeType=application/x-zerandi-design;" "$top/share/applications/zerandi.desktop" || fail "no MimeType"
update-mime-database "$top/share/mime" || fail "the MIME type file is not accepted"
grep -qx "50:application/x-zerandi-design:\*.zerandi" "$top/share/mime/globs2" || fail "*.zerandi is not a design file"
sizes=0
for png in "$top"/share/icons/hicolor/*x*/apps/zerandi.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG: $(file -b "$png")"
  sizes=$((sizes + 1))
done
((sizes >= 4)) || fail "only $sizes PNG icon sizes"

"$top/bin/zerandi-calc" 1 2 T1=2.5 U1=1 >/dev/null || fail "installed zerandi-calc"
[[ $("$top/bin/zerandi-report" --version) == zerandi-report\ * ]] || fail "installed zerandi-report"
echo "installed ${#expected[@]} checked files and $sizes icon sizes under $prefix"
