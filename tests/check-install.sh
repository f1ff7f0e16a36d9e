#!/usr/bin/env bash
# Installs a build tree under a staging folder with `make install DESTDIR=`
# (which runs cmake --install) and checks what an installed copy needs: every
# file in its place, the programs run from there and find their message
# catalogue beside them under each way of asking for Japanese, the manual page
# formats without a warning, the desktop entry is valid.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/usr/local
# -o build: the tree is built already; make installs it as it stands.
make -s -C "$source_dir" -o build install BUILD="$build" DESTDIR="$stage" PREFIX="$prefix" >/dev/null
root=$stage$prefix
status=0
fail() { echo "$*" >&2; status=1; }

expected=(bin/pixmill-cli share/man/man1/pixmill-cli.1 share/locale/ja/LC_MESSAGES/pixmill.mo)
if [[ -x $build/pixmill ]]; then
  expected+=(bin/pixmill share/applications/pixmill.desktop share/icons/hicolor/scalable/apps/pixmill.svg)
  for size in 16 32 48 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/pixmill.png"); done
fi
for file in "${expected[@]}"; do
  [[ -f $root/$file ]] || fail "not installed: $prefix/$file"
done

version=$("$root/bin/pixmill-cli" --version) || fail "the installed pixmill-cli --version failed"
[[ $version == "pixmill-cli "* ]] || fail "the installed pixmill-cli --version printed: $version"

# The Japanese text comes from the installed catalogue: the build tree's is
# not beside the installed program. A file's line and a usage error.
for language in "LANG=ja_JP.UTF-8" "LC_ALL=ja_JP.UTF-8" "LANG=C.UTF-8 LANGUAGE=ja"; do
  read -r -a settings <<<"$language"
  japanese=$(cd "$stage" && env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LANG "${settings[@]}" \
    "$root/bin/pixmill-cli" nosuch.png 2>&1 || true)
  [[ $japanese == *"ファイルが見つかりません"* ]] || fail "$language: no Japanese message from the installed program: $japanese"
  usage=$(env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LANG "${settings[@]}" "$root/bin/pixmill-cli" --scren 2>&1 || true)
  [[ $usage == *"--screenのことですか"* ]] || fail "$language: the usage error is not in Japanese: $usage"
done

page=$root/share/man/man1/pixmill-cli.1
if [[ -f $page ]]; then
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns about the installed page: $warnings"
fi

if [[ -f $root/share/applications/pixmill.desktop ]]; then
  desktop-file-validate "$root/share/applications/pixmill.desktop" || fail "the desktop entry is not valid"
fi
# The PNG icons are of their folder's size (width and height in the header).
for size in 16 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/pixmill.png
  [[ -f $png ]] || continue
  read -r -a header <<<"$(od -An -tu1 -j16 -N8 "$png")"
  width=$(((header[2] << 8) | header[3]))
  height=$(((header[6] << 8) | header[7]))
  [[ $width == "$size" && $height == "$size" ]] || fail "$png is $width x $height, not $size x $size"
done
exit $status
