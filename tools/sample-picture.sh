#!/usr/bin/env bash
# Makes a photograph-like 24-bit BMP from ImageMagick's built-in wizard picture.
# Usage: sample-picture.sh OUT.bmp [WIDTHxHEIGHT]
set -euo pipefail
out=${1:?usage: sample-picture.sh OUT.bmp [WIDTHxHEIGHT]}
size=${2:-256x212}
convert=/usr/bin/convert
[[ -x $convert ]] || convert=convert
mkdir -p "$(dirname "$out")"
"$convert" wizard: -resize "${size}!" -type truecolor "BMP3:$out"
