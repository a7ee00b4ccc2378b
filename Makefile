# make run    builds (Release) and starts the program
# make test   builds and runs every test: unit, screen and end-to-end
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build tools bench fuzz asan install clean web serve-web test-web bench-web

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

# The web edition: build-web/heatsink.html, one self-contained file.
# Debian's emcc wants its own node modules when node is not Debian's.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web:
	@./tools/ensure-tools.sh --web
	$(WEB_ENV) emcmake cmake -S . -B build-web -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_TESTS=OFF
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

serve-web: web
	@echo "heatsink: http://127.0.0.1:8437/heatsink.html"
	python3 -m http.server 8437 --bind 127.0.0.1 --directory build-web

# The web edition in headless Chromium, against the terminal edition's screens and files.
test-web: web build
	rm -rf build-web/terminal-edition
	python3 tests/web/terminal_edition.py $(BUILD)/heatsink build-web/terminal-edition
	node tests/web/test_web.js build-web/heatsink.html build-web/terminal-edition build-web/web-screenshot.png
	node bench/web_bench.js build-web/heatsink.html --quick

bench-web: web
	node bench/web_bench.js build-web/heatsink.html

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build build-asan build-bench build-fuzz build-web
