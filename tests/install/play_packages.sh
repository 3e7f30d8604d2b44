#!/bin/bash
# scripts/play on a machine with nothing installed asks apt for what the game needs to build and
# run, and for none of the test tools; scripts/test asks for those as well. Package tools, the build
# and the game itself are stand-ins that only note what they were asked.
set -euo pipefail
source_root=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-packages-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$work/root/scripts" "$work/bin" "$work/root/build-release"
cp "$source_root/scripts/deps" "$source_root/scripts/play" "$work/root/scripts/"
for tool in dpkg cmake; do
  printf '#!/bin/bash\n[ "$(basename "$0")" = dpkg ] && exit 1\nexit 0\n' >"$work/bin/$tool"
done
printf '#!/bin/bash\necho "$*" >>"%s/apt.txt"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/bash\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/bash\necho played >"%s/played.txt"\n' "$work" >"$work/root/build-release/kabloom"
chmod +x "$work/bin/"* "$work/root/build-release/kabloom"

PATH="$work/bin:$PATH" bash "$work/root/scripts/play" >/dev/null
[ -f "$work/played.txt" ] || fail "scripts/play did not start the game"
asked=$(grep -E '(^| )install ' "$work/apt.txt") || fail "scripts/play installed nothing"
for needed in build-essential cmake ninja-build libsdl2-dev libsdl2-ttf-dev libpugixml-dev fonts-wqy-microhei xfonts-base gettext; do
  grep -qw -- "$needed" <<<"$asked" || fail "scripts/play does not install $needed"
done
for test_tool in clang libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps; do
  ! grep -qw -- "$test_tool" <<<"$asked" || fail "scripts/play installs the test tool $test_tool"
done

source "$source_root/scripts/deps"
for test_tool in clang libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps xfonts-base; do
  printf '%s\n' "${KABLOOM_TEST_PACKAGES[@]}" | grep -qx -- "$test_tool" || fail "scripts/test does not install $test_tool"
done
echo PASS
