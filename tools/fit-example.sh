#!/usr/bin/env bash
# Makes docs/fit.png: a 960 x 540 picture (ImageMagick's built-in wizard on a
# gradient), then what SCREEN 5 shows of it with --fit contain and --fit cover,
# each drawn in the shape a 60 Hz screen gives its pixels (8:7).
# Usage: fit-example.sh PIXMILL-CLI OUT.png
set -euo pipefail
cli=${1:?usage: fit-example.sh PIXMILL-CLI OUT.png}
out=${2:?usage: fit-example.sh PIXMILL-CLI OUT.png}
convert=/usr/bin/convert
[[ -x $convert ]] || convert=convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$convert" -size 960x540 gradient:'#6ab0e8'-'#2f6b2a' \( wizard: -resize x500 \) -gravity center -composite \
  -type truecolor "$work/scene.png"
"$convert" "$work/scene.png" -resize x424 -depth 8 "$work/source.png"
parts=("$work/source.png")
for fit in contain cover; do
  mkdir -p "$work/$fit"
  "$cli" -q -s 5 --mid-color --fit "$fit" -d "$work/$fit" "$work/scene.png"
  "$cli" view --scale 1 -d "$work/$fit" "$work/$fit/scene.S05" >/dev/null
  # 256 x 212 screen pixels, each 8/7 as wide as tall: 585 x 424.
  "$convert" "$work/$fit/scene.png" -filter point -resize '585x424!' "$work/$fit.png"
  parts+=(-size 16x424 xc:white "$work/$fit.png")
done
"$convert" "${parts[@]}" +append +repage -depth 8 "$out"
