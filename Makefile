# The two entry points: `make run` starts TROV, `make test` runs every test;
# `make package` builds a Debian package; `make fuzz` runs the fuzz targets
# for FUZZ_SECONDS each.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: run test build deps bench package fuzz clean

run: build
	$(BUILD)/src/startup/trov $(ARGS)

test: build
	@if [ "$$(id -u)" -eq 0 ]; then scripts/start-cups; fi
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300
	@scripts/test-unprivileged $(BUILD)

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

bench: build
	bench/run-all $(BUILD)

# A Debian package of the build, in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

# A clang build of its own, in build-fuzz; what the targets find worth
# keeping stays there for the next run.
fuzz: deps
	scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
