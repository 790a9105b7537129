#!/usr/bin/env bash
# Every writer of the command line (zerandi-calc --save and --spice -o,
# zerandi-report to PDF and to HTML) against every kind of target, and every
# reader against special and oversized inputs. Each case runs in a folder of
# its own under the test's temporary folder; a device node is made there only
# where the test may (as root), and a full disk is a small file system
# mounted there in a mount namespace of its own, where one can be made.
# Usage: file_targets_test.sh writers|readers <zerandi-calc> <zerandi-report> <design file>
set -uo pipefail
mode=$1 calc=$2 report=$3 source_design=$4
fail() { echo "FAILED: $*" >&2; failed=1; }
failed=0

# What a folder holds: each entry with its kind, mode, link target and contents.
snapshot() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r f; do
    printf '%s|%s|%s' "$f" "$(stat -c '%F|%a' "$f")" "$(readlink "$f")"
    if [[ -f $f && ! -L $f ]]; then printf '|%s' "$(md5sum <"$f" | cut -c1-32)"; fi
    printf '\n'
  done)
}

# A writer writes its output to $1 (with the writer's suffix); a bounded run:
# a save that waited on a FIFO would otherwise outlive the test.
write() {
  local writer=$1 target=$2
  case $writer in
    save) timeout 20 "$calc" --save "$target" 4 1 T1=2.5 ;;
    spice) timeout 20 "$calc" --spice "$design" -o "$target" ;;
    pdf | html) timeout 20 "$report" "$target" "$design" ;;
  esac
}
suffix() { case $1 in save) echo zerandi ;; spice) echo cir ;; *) echo "$1" ;; esac; }

make_socket() { python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"; }

# make_target KIND FOLDER NAME: makes the target; prints the file a save
# writes (the link's target for a link), or fails when the kind cannot be made.
make_target() {
  local kind=$1 dir=$2 name=$3 ext=${3##*.}
  case $kind in
    new) echo "$name" ;;
    regular) echo old >"$dir/$name" && echo "$name" ;;
    long-name) printf '%*s.%s\n' $((249 - ${#ext})) '' "$ext" | tr ' ' n ;;  # 250 bytes
    fifo) mkfifo "$dir/$name" ;;
    socket) (cd "$dir" && make_socket "$name") ;;
    device) ((EUID == 0)) && mknod "$dir/$name" c 1 3 ;;
    folder) mkdir "$dir/$name" ;;
    link) echo old >"$dir/real.$ext" && ln -s "real.$ext" "$dir/$name" && echo "real.$ext" ;;
    dangling-link) ln -s "absent.$ext" "$dir/$name" && echo "absent.$ext" ;;
    write-protected) echo old >"$dir/$name" && chmod 444 "$dir/$name" ;;
    read-only-folder) mkdir "$dir/ro" && echo old >"$dir/ro/$name" && chmod 555 "$dir/ro" && echo "ro/$name" ;;
  esac
}

writers() {
  design=$work/design.zerandi
  cp "$source_design" "$design"
  # kind: the message a refusal gives, or "" for a save that succeeds
  local -A refused=(
    [new]="" [regular]="" [long-name]="" [link]="" [dangling-link]=""
    [fifo]="not a regular file" [socket]="not a regular file" [device]="not a regular file"
    [folder]="not a regular file" [write-protected]="write-protected"
    [read-only-folder]="permission denied"
  )
  ((EUID == 0)) && refused[read-only-folder]=""  # the folder's mode does not stop root
  for writer in save spice pdf html; do
    for kind in new regular long-name fifo socket device folder link dangling-link write-protected read-only-folder; do
      local dir=$work/$writer-$kind name written
      mkdir "$dir"
      name=target.$(suffix "$writer")
      if ! written=$(make_target "$kind" "$dir" "$name"); then
        echo "skipped: $writer over $kind (cannot be made here)"
        continue
      fi
      [[ $kind == long-name ]] && name=$written
      [[ $kind == read-only-folder ]] && name=$written
      local before after status=0
      before=$(snapshot "$dir")
      write "$writer" "$dir/$name" 2>"$work/err" >/dev/null || status=$?
      after=$(snapshot "$dir")
      local case="$writer over $kind"
      if [[ -n ${refused[$kind]} ]]; then
        ((status == 1)) || fail "$case: exit $status, not 1"
        grep -qF -- "${refused[$kind]}" "$work/err" || fail "$case: the message does not say \"${refused[$kind]}\": $(cat "$work/err")"
        grep -qF -- "$name" "$work/err" || fail "$case: the message does not name the file: $(cat "$work/err")"
        [[ $before == "$after" ]] || fail "$case: the folder changed: $(diff <(echo "$before") <(echo "$after"))"
      else
        ((status == 0)) || fail "$case: exit $status: $(cat "$work/err")"
        [[ -s $dir/$written && ! -L $dir/$written ]] || fail "$case: $written is not written"
        # Nothing else changed: a link stays a link, no temporary file is left.
        local others_before others_after
        others_before=$(grep -vF "./$written|" <<<"$before")
        others_after=$(grep -vF "./$written|" <<<"$after")
        [[ $others_before == "$others_after" ]] || fail "$case: more than $written changed: $(diff <(echo "$others_before") <(echo "$others_after"))"
      fi
      chmod -R u+w "$dir" 2>/dev/null
    done
  done
  # An output never replaces an input, by whatever name it is given.
  ln -s design.zerandi "$work/alias.zerandi"
  cp "$design" "$work/alias.html"
  for line in "--save $work/alias.zerandi $design" "--spice $design -o $work/alias.zerandi" \
              "--save $work/./design.zerandi $work/alias.zerandi"; do
    local before status=0
    before=$(md5sum <"$design")
    timeout 20 "$calc" $line 2>"$work/err" >/dev/null || status=$?
    ((status == 2)) || fail "zerandi-calc $line: exit $status, not 2"
    grep -qF "over the design file" "$work/err" || fail "zerandi-calc $line: $(cat "$work/err")"
    [[ $(md5sum <"$design") == "$before" ]] || fail "zerandi-calc $line replaced its input"
  done
  status=0
  timeout 20 "$report" "$work/alias.html" "$work/alias.html" 2>"$work/err" || status=$?
  ((status == 2)) || fail "zerandi-report d.html d.html: exit $status, not 2"
  cmp -s "$work/alias.html" "$design" || fail "zerandi-report d.html d.html replaced its input"
  full_disk
}

# On a full disk every writer fails with "no space left", keeps the old file
# whole and leaves no temporary file; the disk is a small file system mounted
# in the test's folder inside a mount namespace of this script's own.
full_disk() {
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: full disk (no mount namespace here)"
    return
  fi
  mkdir "$work/full"
  unshare -m --propagation private bash "$0" full-disk "$calc" "$report" "$source_design" "$work" || failed=1
}

full_disk_inside() {
  local disk=$work/full
  if ! mount -t tmpfs -o size=128k tmpfs "$disk" 2>/dev/null; then
    echo "skipped: full disk (cannot mount a small file system here)"
    return
  fi
  design=$work/design.zerandi
  for writer in save spice pdf html; do
    local name=$disk/target.$(suffix "$writer") status=0 before
    echo old >"$name"
    printf '%*s' 204800 '' >"$disk/filler" 2>/dev/null
    before=$(snapshot "$disk")
    write "$writer" "$name" 2>"$work/err" >/dev/null || status=$?
    ((status == 1)) || fail "$writer on a full disk: exit $status, not 1"
    grep -qF "no space left" "$work/err" || fail "$writer on a full disk: $(cat "$work/err")"
    [[ $(snapshot "$disk") == "$before" ]] || fail "$writer on a full disk changed the disk"
    rm -f "$disk/filler" "$name"
  done
  umount "$disk"
}

# Every reader refuses a special or oversized input at once with its message.
readers() {
  local dir=$work/inputs
  mkdir "$dir"
  mkfifo "$dir/fifo.zerandi"
  (cd "$dir" && make_socket socket.zerandi)
  ((EUID == 0)) && mknod "$dir/device.zerandi" c 1 3
  mkdir "$dir/folder.zerandi"
  truncate -s 5M "$dir/oversized.zerandi"
  truncate -s 1G "$dir/sparse.zerandi"
  ln -s fifo.zerandi "$dir/link-to-fifo.zerandi"
  for input in fifo socket device folder oversized sparse link-to-fifo; do
    local file=$dir/$input.zerandi
    [[ -e $file || -L $file ]] || { echo "skipped: $input (cannot be made here)"; continue; }
    local want="not a regular file"
    [[ $input == oversized || $input == sparse ]] && want="too large"
    for reader in "$calc $file" "$calc --analyze $file" "$calc --solve $file 5" "$calc --spice $file" \
                  "$calc --save $work/out.zerandi $file" "$report $work/out.pdf $file"; do
      local status=0
      timeout 20 $reader >/dev/null 2>"$work/err" || status=$?
      ((status == 2)) || fail "$reader: exit $status, not 2"
      grep -qF "$want" "$work/err" || fail "$reader: the message does not say \"$want\": $(cat "$work/err")"
      grep -qF "$file" "$work/err" || fail "$reader: the message does not name the file"
      [[ ! -e $work/out.zerandi && ! -e $work/out.pdf ]] || fail "$reader: wrote an output"
    done
  done
}

if [[ $mode == full-disk ]]; then
  work=$5
  full_disk_inside
  exit $failed
fi
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
case $mode in
  writers) writers ;;
  readers) readers ;;
esac
((failed == 0)) && echo "$mode: every case as expected"
exit $failed
