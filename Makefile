# pixmill: `make run` builds and starts the program, `make install` installs it under
# PREFIX (DESTDIR honoured), `make test` builds and runs every test.
# Each installs the missing Debian packages it needs first (as root): building
# and running need fewer than the tests do.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
ARM64_BUILD ?= build-arm64
# The page: its static folder and the emscripten build tree that makes it.
WEB_BUILD ?= build-web
WEB_TREE ?= build-web-cmake
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 3600
SAMPLE_DIR ?= $(BUILD)/sample
PREFIX ?= /usr/local
# The package set `deps` installs: run, or test for the targets below that test or measure.
DEPS_SET ?= run

.PHONY: run install test test-tsan test-arm64 test-web web web-run deps build build-asan build-tsan build-arm64 bench bench-process quality fuzz sample format clean

deps:
	@tools/install-deps.sh $(DEPS_SET)

test test-tsan test-arm64 test-web build-asan build-tsan build-arm64 bench quality bench-process fuzz: DEPS_SET = test

# The two programs, the man page, the message catalogues, the desktop entry and
# the icons under PREFIX; `make install DESTDIR=/tmp/stage` stages them.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXMILL_WINDOW=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXMILL_SANITIZE=ON -DPIXMILL_WINDOW=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The core and its tests under ThreadSanitizer (no window).
build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXMILL_TSAN=ON -DPIXMILL_WINDOW=OFF \
	  -DPIXMILL_BENCH=OFF -DPIXMILL_CORE_TESTS_ONLY=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)

# The tests whose conversions run on several threads, two conversions at once
# among them, and batch runs converting files side by side.
TSAN_TESTS = Concurrent|YjkFast|SixteenFast\.(TilesAndAssignment|Screen6SmallPictures)|SideBySide
test-tsan: build-tsan
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# The core, the command line and the core tests cross-built for 64-bit ARM and
# run under qemu-user-static, the conformance cases with them.
build-arm64: deps
	cmake -S . -B $(ARM64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DPIXMILL_WINDOW=OFF -DPIXMILL_BENCH=OFF
	cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: build-arm64
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow

# The page: the core compiled to WebAssembly with the page's files, one static
# folder for any web server. emcc's JavaScript tools need Debian's node modules.
web:
	@tools/install-deps.sh web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_TREE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DPIXMILL_WEB_OUTPUT=$(abspath $(WEB_BUILD)) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_TREE) -j $(JOBS)
	@echo "The page: $(WEB_BUILD)/ (make web-run serves it)"

web-run: web
	@echo "pixmill in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	cd $(WEB_BUILD) && exec python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The page in chromium headless against the command line of $(BUILD).
test-web: build web
	node web/tests/browser-test.mjs $(WEB_BUILD) $(BUILD)/pixmill-cli

# Converts a sample picture with the command line and says where the output is.
sample: build
	tools/sample-picture.sh $(SAMPLE_DIR)/wizard.bmp 256x212
	$(BUILD)/pixmill-cli -s 5 --mid-color --test-bmp $(SAMPLE_DIR)/wizard.bmp
	@echo "Sample output: $$(ls $(SAMPLE_DIR)/wizard.S05 $(SAMPLE_DIR)/TEST_wizard.bmp)"

run: build
	@if [[ ! -x $(BUILD)/pixmill ]]; then \
	  $(MAKE) --no-print-directory sample; \
	elif [[ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]]; then \
	  echo "No display to open the window on. Run it under a virtual display with: xvfb-run -a $(BUILD)/pixmill"; \
	  echo "Meanwhile, the command line:"; \
	  $(MAKE) --no-print-directory sample; \
	else \
	  exec $(BUILD)/pixmill; \
	fi

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-tsan
	$(MAKE) --no-print-directory test-arm64
	$(MAKE) --no-print-directory test-web
	@if [[ -x fuzz/run.sh ]]; then fuzz/run.sh $(FUZZ_SECONDS); fi

bench: build
	$(BUILD)/bench/pixmill-bench

# How close each mode's results come to their pictures, classic and new option
# sets side by side (bench/quality/run.sh; ten to twenty minutes).
quality: build
	bench/quality/run.sh $(BUILD)

# The command line as a whole process: start-up, page faults and peak memory
# of one conversion per mode, each mode's best set against its default (paired
# runs, with the limits), and a 200-file batch with -j 1 and -j <cores>.
bench-process: build
	bench/whole-process.sh $(BUILD)/pixmill-cli

fuzz: deps
	fuzz/run.sh $(FUZZ_LONG_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(ARM64_BUILD) build-fuzz $(WEB_BUILD) $(WEB_TREE)
