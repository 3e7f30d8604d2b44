#!/bin/bash
# The Debian package as a player gets it: scripts/package makes it, lintian finds no error or warning
# in it, it holds the game, its data and the desktop's files, and it installs into a scratch root
# (its own dpkg database, holding this machine's packages so that its dependencies are checked):
# there the game answers --version and, in a folder it may not write, plays and logs into the
# player's state folder; then it is removed and leaves nothing.
# Usage: package.sh SOURCE_ROOT BUILD_FOLDER
set -euo pipefail
source_root=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-package-XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

package=$("$source_root/scripts/package" "$build" | tail -n 1)
version=$(sed -n 's/^project(Kabloom VERSION \([0-9.]*\).*/\1/p' "$source_root/CMakeLists.txt")
[ "$(basename "$package")" = "kabloom_${version}_amd64.deb" ] || fail "the package is $package, not kabloom_${version}_amd64.deb"

if ! lintian --fail-on error,warning "$package" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt" >&2
  fail "lintian found errors or warnings"
fi

dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents.txt"
expected=(/usr/games/kabloom /usr/lib/kabloom/kabloom /usr/lib/kabloom/Config.xml /usr/lib/kabloom/Image/panel.bmp
  /usr/lib/kabloom/Sound/blast.wav /usr/share/applications/kabloom.desktop /usr/share/metainfo/org.kabloom.Kabloom.metainfo.xml
  /usr/share/man/man6/kabloom.6.gz /usr/share/bash-completion/completions/kabloom /usr/share/doc/kabloom/copyright
  /usr/share/doc/kabloom/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/kabloom.png")
done
for map in "$source_root"/assets/map/*.map; do
  expected+=("/usr/lib/kabloom/map/$(basename "$map")")
done
for path in "${expected[@]}"; do
  grep -qx -- "$path" "$work/contents.txt" || fail "the package holds no $path"
done

# A scratch root with a dpkg database of its own.
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
scratch_dpkg() { dpkg --root="$root" --log="$work/dpkg.log" --force-not-root --force-script-chrootless "$@"; }
scratch_dpkg -i "$package" >"$work/install.txt" 2>&1 || { cat "$work/install.txt" >&2; fail "dpkg did not install the package"; }

[ "$("$root/usr/games/kabloom" --version)" = "kabloom $version" ] || fail "the installed game answered --version with '$("$root/usr/games/kabloom" --version)'"
"$root/usr/games/kabloom" --help | grep -qF "reads  $root/usr/lib/kabloom/Config.xml" ||
  fail "the installed game does not read its data from its folder"

# The game folder may not be written, as under /usr (as root nothing is read-only, so the game is then
# played as nobody): the log goes into the player's state folder.
chmod -R a-w "$root/usr/lib/kabloom"
chmod a+rx "$work"
state="$work/state"
mkdir "$state"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$state"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
code=0
env -u XDG_CONFIG_HOME HOME=/nonexistent XDG_STATE_HOME="$state" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 3 "${as_player[@]}" "$root/usr/games/kabloom" || code=$?
[ "$code" -eq 124 ] || fail "the installed game ended with $code before it was stopped"
grep -q "Game begin" "$state/kabloom/gamelog.txt" || fail "the installed game logged nothing in $state/kabloom"
[ ! -e "$root/usr/lib/kabloom/gamelog.txt" ] || fail "the installed game wrote into its folder"
chmod -R u+w "$root/usr/lib/kabloom"

scratch_dpkg -r kabloom >"$work/remove.txt" 2>&1 || { cat "$work/remove.txt" >&2; fail "dpkg did not remove the package"; }
left=$(cd "$root" && find usr -type f 2>/dev/null || true)
[ -z "$left" ] || fail "the removed package left: $left"
echo PASS
