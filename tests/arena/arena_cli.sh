#!/bin/bash
# kabloom-arena as a user runs it: a bad option is told on standard error with exit code 2, and a good
# run ends with the figures line.
set -euo pipefail
arena=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for refused in "" "--rounds 2 --red idle" "--rounds 2 --red idle --green idle --bogus" \
               "--rounds 2 --red idle --green idle --map atlantis"; do
  code=0
  # shellcheck disable=SC2086  # the words of a case are its arguments
  "$arena" $refused >out.txt 2>err.txt || code=$?
  [ "$code" -eq 2 ] || fail "'$refused' exited with $code, not 2"
  grep -q '^kabloom-arena: ' err.txt || fail "'$refused' told nothing on standard error"
  [ ! -s out.txt ] || fail "'$refused' wrote to standard output"
done
"$arena" --help | grep -q '^Usage: kabloom-arena' || fail "--help shows no usage"
line=$("$arena" --rounds 2 --red bomber:hard --green idle --map classic | tail -n 1)
grep -Eqx 'rounds 2: red [0-9]+, green [0-9]+, draws [0-9]+; caught by own bomb: red [0-9]+, green [0-9]+; mean round [0-9]+\.[0-9] s; longest [0-9]+\.[0-9] s' <<<"$line" \
  || fail "last line: $line"
echo ok
