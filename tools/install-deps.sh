#!/usr/bin/env bash
# Installs the Debian packages pixmill needs, when missing: `run` the set that
# building, installing and running it need (make run, make install), `test`
# that set and what only the tests, benchmarks, fuzzing and the ARM build
# need (make test; the default), `web` what building the page needs (make web).
# Usage: install-deps.sh [run|test|web]
set -euo pipefail
set_name=${1:-test}
case $set_name in
  run | test | web) ;;
  *) echo "usage: install-deps.sh [run|test|web]" >&2; exit 2 ;;
esac

packages=(
  g++ make cmake ninja-build pkg-config            # build
  libpng-dev                                       # PNG pictures in, the screen-file viewer's PNG output
  libjpeg62-turbo-dev libgif-dev                   # JPEG and GIF pictures in
  libzimg-dev libstb-dev                           # zimg, stb_image_resize: scaling pictures to fit a mode
  gettext locales                                  # message catalogues (msgfmt, xgettext) and the Japanese locale
  qt6-base-dev libgl-dev                           # the window
  qt6-translations-l10n                            # the toolkit's own texts (file dialog) in Japanese
  fonts-ipafont-gothic                             # Japanese captions
  librsvg2-bin                                     # the window's PNG icons, drawn from its SVG
  xvfb xauth                                       # running the window without a display
  imagemagick                                      # sample pictures (make run without a window), the quality benchmark's sizes
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev       # tests and benchmarks
  man-db groff-base                                # checking that the man page renders without warnings
  desktop-file-utils                               # checking the installed desktop entry
  clang libclang-rt-14-dev                         # fuzzing (libFuzzer)
  liblcms2-dev gnome-backgrounds                   # the quality benchmark: colour measures, photographs
  linux-perf time bc                               # the whole-process benchmark (make bench-process)
  g++-aarch64-linux-gnu qemu-user-static           # the 64-bit ARM build and running its tests
)
# The page (make web): the core compiled to WebAssembly; the browser tests
# (make test-web) add chromium and the npm packages of web/tests.
web_packages=(
  make cmake ninja-build gettext libstb-dev        # build, the catalogue, the scaling header
  emscripten                                       # the core compiled to WebAssembly
)
browser_test_packages=(
  chromium                                         # the page's tests, in the browser headless
)
# 64-bit ARM libraries the cross build links (the arm64 architecture is added first).
arm64_packages=(libpng-dev:arm64 zlib1g-dev:arm64 libjpeg62-turbo-dev:arm64 libgif-dev:arm64 libzimg-dev:arm64)
if [[ $set_name == test ]]; then
  packages+=("${test_packages[@]}" "${arm64_packages[@]}" "${web_packages[@]}" "${browser_test_packages[@]}")
  # npm drives the browser tests; a Node.js from elsewhere brings its own.
  command -v npm >/dev/null || packages+=(npm)
elif [[ $set_name == web ]]; then
  packages=("${web_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root, or install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [[ $set_name == test ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
  fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Japanese locale: the tests and the conformance cases run the programs
# under it to check the Japanese texts.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  if ! grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
fi

# The browser tests' npm packages (puppeteer-core, exactly as the lock file says).
if [[ $set_name == test ]]; then
  tests=$(cd "$(dirname "$0")/../web/tests" && pwd)
  if [[ ! -d $tests/node_modules || $tests/package-lock.json -nt $tests/node_modules ]]; then
    echo "Installing the browser tests' npm packages"
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
