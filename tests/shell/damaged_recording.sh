#!/bin/bash
# A copy of a recorded game with one byte flipped in the middle is refused: exit code 1 when it still
# reads as a recording whose frames went otherwise, 2 when it no longer reads as one; either way one
# line on standard error and nothing on standard output.
#   damaged_recording.sh KABLOOM RECORDING
set -euo pipefail
kabloom=$1
recording=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size=$(stat -c %s "$recording")
cp "$recording" "$work/flipped.replay"
middle=$((size / 2))
byte=$(od -An -tu1 -j "$middle" -N1 "$recording" | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 0x5a)))" | dd of="$work/flipped.replay" bs=1 seek="$middle" conv=notrunc status=none
cmp -s "$recording" "$work/flipped.replay" && { echo "FAIL: the byte at $middle was not flipped"; exit 1; }

set +e
"$kabloom" --replay "$work/flipped.replay" --verify >"$work/out" 2>"$work/err"
code=$?
set -e
cat "$work/err"
[ "$code" -eq 1 ] || [ "$code" -eq 2 ] || { echo "FAIL: exit code $code, not 1 or 2"; exit 1; }
[ ! -s "$work/out" ] || { echo "FAIL: something on standard output"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: not one line on standard error"; exit 1; }
grep -q "^kabloom: $work/flipped.replay: " "$work/err" || { echo "FAIL: the line does not name the file"; exit 1; }
echo PASS
