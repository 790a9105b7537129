#!/usr/bin/env bash
# Runs zerandi-calc on every line of inputs.txt (the words of a line are its
# arguments) and compares what it printed, byte for byte, with expected.txt:
# the whole standard output, the first line of the error output (the message;
# the usage that follows a usage error lists every command and is not part of
# a report) and the exit status.
#
#   check.sh ZERANDI_CALC           compare
#   check.sh ZERANDI_CALC --write   rewrite expected.txt from this build
set -euo pipefail
set -f  # the words of an input line are arguments, never patterns
here=$(cd "$(dirname "$0")" && pwd)
calc=$1
mode=${2:-}

run_all() {
    local line status
    while IFS= read -r line || [[ -n $line ]]; do
        printf '$ %s\n' "$line"
        status=0
        # shellcheck disable=SC2086  # split the line into its arguments
        "$calc" $line >"$output" 2>"$errors" || status=$?
        # The output as it came, then a line feed of our own: a missing or
        # extra final line feed of the output shows as a difference.
        cat "$output"
        printf '\n[exit %d] stderr: ' "$status"
        head -n 1 "$errors"
        printf '\n'
    done <"$here/inputs.txt"
}

[[ -x $calc ]] || { echo "no program at $calc" >&2; exit 2; }
output=$(mktemp)
errors=$(mktemp)
actual=$(mktemp)
trap 'rm -f "$output" "$errors" "$actual"' EXIT
run_all >"$actual"

if [[ $mode == --write ]]; then
    cp "$actual" "$here/expected.txt"
    echo "wrote $here/expected.txt"
    exit 0
fi
if ! cmp -s "$actual" "$here/expected.txt"; then
    echo "zerandi-calc output differs from expected.txt:"
    diff -u "$here/expected.txt" "$actual" | head -n 60
    exit 1
fi
echo "$(wc -l <"$here/inputs.txt") inputs: output unchanged"
