# pixmill: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install missing Debian packages first (as root).
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 3600
SAMPLE_DIR ?= $(BUILD)/sample

.PHONY: run test deps build build-asan bench fuzz sample format clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXMILL_WINDOW=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXMILL_SANITIZE=ON -DPIXMILL_WINDOW=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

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
	@if [[ -x fuzz/run.sh ]]; then fuzz/run.sh $(FUZZ_SECONDS); fi

bench: build
	$(BUILD)/bench/pixmill-bench

fuzz: deps
	fuzz/run.sh $(FUZZ_LONG_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
