# make run    builds (Release) and starts the program
# make test   builds and runs every test: unit, screen and end-to-end
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build tools bench fuzz asan install clean

tools:
	@./tools/ensure-tools.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release

build: tools $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/heatsink

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit, screen and random-key tests under AddressSanitizer and UBSan.
asan: tools
	cmake -S . -B build-asan -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEATSINK_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) -E '^e2e\.'

bench:
	@./tools/ensure-tools.sh --bench
	cmake -S . -B build-bench -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_BENCH=ON -DHEATSINK_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run-benchmarks

fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEATSINK_FUZZ=ON -DHEATSINK_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS)
	cmake --build build-fuzz --target run-fuzzers

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build build-asan build-bench build-fuzz
