#!/bin/bash
# Every catalogue of po/LINGUAS translates every text of po/kabloom.pot, and holds no other: no entry is
# missing, untranslated, left empty or fuzzy, and each compiles.
set -euo pipefail
po=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
languages=$(grep -E '^[a-z]' "$po/LINGUAS")
[ -n "$languages" ] || fail "po/LINGUAS names no language"
texts=$(grep -c '^msgid "..*"$' "$po/kabloom.pot" || true)
[ "$texts" -gt 0 ] || fail "po/kabloom.pot holds no text"
for language in $languages; do
  catalogue="$po/$language.po"
  [ -f "$catalogue" ] || fail "po/LINGUAS names $language, but there is no $catalogue"
  # msgcmp takes an untranslated entry for a missing one
  msgcmp "$catalogue" "$po/kabloom.pot" 2>&1 || fail "$language.po lacks a text of kabloom.pot"
  msgcmp --use-untranslated "$po/kabloom.pot" "$catalogue" 2>&1 || fail "$language.po holds a text kabloom.pot does not"
  statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1 | tail -1) ||
    fail "$language.po does not compile"
  [ "$statistics" = "$texts translated messages." ] || fail "$language.po: '$statistics', not $texts translated messages"
done
echo PASS
