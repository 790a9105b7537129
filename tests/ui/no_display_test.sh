#!/usr/bin/env bash
# Without any display the program says so in one line and exits with 1,
# whether no display is named at all or the named one cannot be reached;
# --help needs none, and an unknown option is bad usage.
set -uo pipefail
program=$1

check() {
  local what=$1; shift
  local err status
  err=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" "$program" 2>&1 >/dev/null)
  status=$?
  if [[ $status -ne 1 ]]; then echo "$what: exit status $status, expected 1"; exit 1; fi
  if [[ $(printf '%s\n' "$err" | wc -l) -ne 1 || $err != *"cannot open a display"* ]]; then
    echo "$what: expected one line about the display, got:"; printf '%s\n' "$err"; exit 1
  fi
  echo "$what: $err"
}

check "no display named" -u DISPLAY
check "unreachable display" DISPLAY=:4097

# --help needs no display: the usage and the exit statuses every program shares.
help=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY "$program" --help) || { echo "--help: exit $?"; exit 1; }
for want in "usage: zerandi" "exit status:" "2  bad usage"; do
  [[ $help == *"$want"* ]] || { echo "--help does not say \"$want\":"; printf '%s\n' "$help"; exit 1; }
done
# An unknown option is bad usage (2), on the offscreen platform.
QT_QPA_PLATFORM=offscreen "$program" --no-such-option >/dev/null 2>&1
status=$?
[[ $status -eq 2 ]] || { echo "an unknown option: exit status $status, expected 2"; exit 1; }
echo "--help and an unknown option as the table says"
