#!/usr/bin/env bash
# Installs the Debian packages pixmill needs to build, test and run, when missing.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config            # build
  libpng-dev                                       # the screen-file viewer's PNG output
  libgtest-dev libgmock-dev libbenchmark-dev       # tests and benchmarks
  clang libclang-rt-14-dev                         # fuzzing (libFuzzer)
  qt6-base-dev libgl-dev                           # the window
  fonts-ipafont-gothic                             # Japanese captions
  xvfb xauth                                       # running the window without a display
  imagemagick                                      # sample pictures
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root, or install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
