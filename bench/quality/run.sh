#!/usr/bin/env bash
# The quality benchmark: brings photographs and drawings from Debian packages
# (the wallpapers of gnome-backgrounds, ImageMagick's built-in pictures) and a
# few generated ones to each mode's size, then runs pixmill-quality on them,
# and pixmill-quality-msx1 for SCREEN 2 and 3.
#   bench/quality/run.sh BUILD_DIR [pixmill-quality options...]
#   bench/quality/run.sh BUILD_DIR --msx1 [pixmill-quality-msx1 options...]
set -euo pipefail
build=${1:-build}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
magick=convert-im6.q16
command -v "$magick" >/dev/null || magick=/usr/bin/convert

wallpapers=/usr/share/backgrounds/gnome
sources=()
for w in adwaita-l grid-d licorice-l pixels-l truchet-l wood-d; do
  [[ -f $wallpapers/$w.webp ]] && sources+=("$w=$wallpapers/$w.webp")
done
for b in wizard rose logo netscape granite; do sources+=("$b=$b:"); done

for size in 256x212 512x424; do
  for s in "${sources[@]}"; do
    name=${s%%=*}
    "$magick" "${s#*=}" -alpha off -resize "$size^" -gravity center -extent "$size" -type TrueColor \
      "BMP3:$work/${name}_$size.bmp"
  done
  # Generated: a grey ramp, a hue ramp over a lightness ramp, and a seeded plasma.
  "$magick" -size "$size" gradient:black-white -rotate 90 -resize "$size!" -type TrueColor "BMP3:$work/grey_$size.bmp"
  "$magick" -size "$size" gradient: -rotate 90 -resize "$size!" \( -size "$size" gradient:white-black \) \
    \( -size "$size" xc:white \) -set colorspace HSB -combine -colorspace sRGB -type TrueColor \
    "BMP3:$work/hues_$size.bmp"
  "$magick" -seed 17 -size "$size" plasma:fractal -blur 0x1 -type TrueColor "BMP3:$work/plasma_$size.bmp"
done
# The MSX1 pattern modes apart, on the same pictures at 256 x 212; --msx1
# gives the options to them alone.
if [[ ${1:-} == --msx1 ]]; then
  shift
  "$build/bench/pixmill-quality-msx1" "$work" "$@"
else
  "$build/bench/pixmill-quality" "$work" "$@"
  echo
  "$build/bench/pixmill-quality-msx1" "$work"
fi
