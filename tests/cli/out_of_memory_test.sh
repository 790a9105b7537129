#!/usr/bin/env bash
# Short of memory, the command-line programs end with a message and exit
# status 1, never an abort or a crash: each runs under a range of
# address-space limits from the least it starts with (its --version) upward,
# and every run either succeeds or ends so.
# Usage: out_of_memory_test.sh <zerandi-calc> <zerandi-report> <design file>
set -uo pipefail
calc=$1 report=$2 design=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
command -v prlimit >/dev/null || { echo "skipped: no prlimit"; exit 0; }

# Font look-ups short of memory must not write the system's font cache: the
# programs read and write a cache of their own in the work folder.
mkdir "$work/font-cache"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>$work/font-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf
command -v fc-cache >/dev/null && fc-cache >/dev/null 2>&1

limited() { prlimit --as=$(($1 * 1024)) "${@:2}"; }

# The least address space (KiB, in steps of STEP) that PROGRAM starts in.
start_limit() {
  local program=$1 step=$2 limit=$2
  until limited "$limit" "$program" --version >/dev/null 2>&1; do ((limit += step)); done
  echo "$limit"
}

# check NAME STEP COUNT COMMAND...: COUNT runs from the start limit up by STEP.
check() {
  local name=$1 step=$2 count=$3 short=0 base
  shift 3
  base=$(start_limit "$1" "$step")
  for ((i = 1; i <= count; ++i)); do
    local limit=$((base + i * step)) status=0
    limited "$limit" "$@" >/dev/null 2>"$work/err" || status=$?
    case $status in
      0) ;;
      1) grep -qF "not enough memory" "$work/err" && short=1
         [[ -s $work/err ]] || fail "$name at $limit KiB: exit 1 without a message" ;;
      *) fail "$name at $limit KiB: exit $status: $(head -c 300 "$work/err")" ;;
    esac
  done
  ((short)) || echo "note: $name did not run short of memory from $base KiB up"
}

note=$(printf '%*s' 120000 '' | tr ' ' x)  # copied a few times on its way into the file
check "zerandi-calc --save" 250 24 "$calc" --save "$work/n.zerandi" 4 1 --note "$note"
check "zerandi-calc --analyze" 250 24 "$calc" --analyze "$design" --samples 20000
check "zerandi-report" 8000 14 "$report" "$work/r.pdf" "$design"
((failed == 0)) && echo "out of memory: every run succeeded or said so with exit 1"
exit $failed
