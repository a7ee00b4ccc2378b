# make         builds the programs, build/heatsink and build/selector (Release)
# make run     builds the programs alone and starts heatsink (installing only
#              what that needs)
# make test    builds and runs every test: unit, screen and end-to-end
# make help    lists every target
BUILD ?= build
# The package's build tree (make package PACKAGE_BUILD=... builds it elsewhere).
PACKAGE_BUILD ?= build-package
# The generator of each build tree is asked for when its recipe runs (after
# the tools are installed), and a tree keeps the one it was made with.
GENERATOR = ./tools/cmake-generator.sh
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CLANG_FORMAT ?= clang-format
# Warnings are errors in every build made from here (and so in CI); a plain
# cmake build leaves them warnings, and CXXFLAGS=-Wno-error always wins.
WERROR := -DHEATSINK_WERROR=ON
# The package is built with the distribution's own flags (hardening included:
# fortify, stack protector, PIE, full RELRO) and the build type None, so that
# nothing of ours overrides them.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# The compiler runs in the package's build tree, whose path would reach the
# debugging notes and so the build ID: it is named "." instead, as
# dpkg-buildflags names the source tree, wherever the tree is.
PACKAGE_PATH_MAP = -ffile-prefix-map=$(abspath $(PACKAGE_BUILD))=.
FORMAT_FILES = $(shell find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
# The JavaScript is checked by ESLint (tests/web/eslint.config.js), the Python by pyflakes.
PYTHON_FILES = $(shell find src tests tools bench fuzz packaging -name '*.py' -not -path '*/node_modules/*' | sort)
ESLINT = tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.js src/web tests/web bench/web_bench.js

# Every recipe runs a parallel build of its own (cmake --build -j); two of
# them in one build tree at once would trip over each other, so under make -j
# the targets still run one after the other, in the order of their
# prerequisites.
.NOTPARALLEL:

.PHONY: run test build tools bench fuzz clang asan install clean
.PHONY: all program help package format format-check tools-run tools-package tools-format
.PHONY: web serve-web test-web bench-web bench-sizing bench-quick

all: program

tools:
	@./tools/ensure-tools.sh

# What building and running need, without the test tools.
tools-run:
	@./tools/ensure-tools.sh --run

tools-package:
	@./tools/ensure-tools.sh --package

tools-format:
	@./tools/ensure-tools.sh --format

# Configures only after the tools are there; again when this file changes.
# (A stamp of our own: cmake leaves an unchanged CMakeCache.txt as it was.)
# A new tree starts without the tests, so that make run needs no GoogleTest;
# the tests' stamp turns them on, and a tree keeps them from then on.
$(BUILD)/configured.stamp: Makefile | tools-run
	cmake -S . -B $(BUILD) -G "$$($(GENERATOR) $(BUILD))" -DCMAKE_BUILD_TYPE=Release $(WERROR) \
	  $$([ -f $(BUILD)/CMakeCache.txt ] || echo -DHEATSINK_TESTS=OFF)
	@touch $@

$(BUILD)/tests-configured.stamp: $(BUILD)/configured.stamp | tools
	cmake -S . -B $(BUILD) -DHEATSINK_TESTS=ON
	@touch $@

program: tools-run $(BUILD)/configured.stamp
	cmake --build $(BUILD) -j $(JOBS) --target heatsink selector

build: tools $(BUILD)/tests-configured.stamp
	cmake --build $(BUILD) -j $(JOBS)

run: program
	./$(BUILD)/heatsink

# ctest lists skipped tests without their reasons; show-skips prints them.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	  status=$$?; ./tools/show-skips.sh $(BUILD); exit $$status

# The unit, screen and random-key tests under AddressSanitizer and UBSan.
asan: tools
	cmake -S . -B build-asan -G "$$($(GENERATOR) build-asan)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEATSINK_SANITIZE=ON $(WERROR)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) -E '^e2e\.'

bench:
	@./tools/ensure-tools.sh --bench
	cmake -S . -B build-bench -G "$$($(GENERATOR) build-bench)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_BENCH=ON -DHEATSINK_TESTS=OFF $(WERROR)
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run-benchmarks

# The benchmarks built, and those whose figures are bytes or the sizing
# engine's run once each, with their targets (CI runs this); every stream
# painted for the byte figures, ours and ncurses's, is played on the model
# terminal. The timing figures want a quiet machine (make bench).
bench-quick:
	@./tools/ensure-tools.sh --bench
	cmake -S . -B build-bench -G "$$($(GENERATOR) build-bench)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_BENCH=ON -DHEATSINK_TESTS=OFF $(WERROR)
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/heatsink_bench --benchmark_filter='BM_TypedKeys'
	./build-bench/bench/sizing_bench --benchmark_min_time=0.05
	cmake --build build-bench --target run-paint-checks

# The sizing engine's figures alone: one rating, whole-grid searches.
bench-sizing:
	@./tools/ensure-tools.sh --bench
	cmake -S . -B build-bench -G "$$($(GENERATOR) build-bench)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_BENCH=ON -DHEATSINK_TESTS=OFF $(WERROR)
	cmake --build build-bench -j $(JOBS) --target sizing_bench
	cmake --build build-bench --target run-sizing-benchmark

# Each fuzz target for FUZZ_SECONDS on a copy of its seeds.
FUZZ_SECONDS ?= 30
fuzz: tools
	CXX=clang++ cmake -S . -B build-fuzz -G "$$($(GENERATOR) build-fuzz)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEATSINK_FUZZ=ON -DHEATSINK_TESTS=OFF $(WERROR) -DFUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-fuzz -j $(JOBS)
	cmake --build build-fuzz --target run-fuzzers

# Everything, tests included, built with clang (warnings are errors there too).
clang: tools
	CXX=clang++ cmake -S . -B build-clang -G "$$($(GENERATOR) build-clang)" -DCMAKE_BUILD_TYPE=Release $(WERROR)
	cmake --build build-clang -j $(JOBS)

# The web edition: build-web/heatsink.html, one self-contained file.
# Debian's emcc wants its own node modules when node is not Debian's.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web:
	@./tools/ensure-tools.sh --web
	$(WEB_ENV) emcmake cmake -S . -B build-web -G "$$($(GENERATOR) build-web)" -DCMAKE_BUILD_TYPE=Release -DHEATSINK_TESTS=OFF
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

serve-web: web
	@echo "heatsink: http://127.0.0.1:8437/heatsink.html"
	python3 -m http.server 8437 --bind 127.0.0.1 --directory build-web

# The web edition in headless Chromium and Firefox ESR, against the terminal
# edition's screens and files; the page's own JavaScript under node; the
# check of the rewrite for waiting against a program made to fail it.
test-web: web build
	rm -rf build-web/terminal-edition
	python3 tests/web/terminal_edition.py $(BUILD)/heatsink build-web/terminal-edition
	node --test tests/web/*.test.js
	$(WEB_ENV) python3 tests/web/check_asyncify_test.py
	node tests/web/test_web.js build-web/heatsink.html build-web/terminal-edition build-web/web-screenshot.png
	node tests/web/test_store.js build-web/heatsink.html
	node tests/web/test_page.js build-web/heatsink.html
	HEATSINK_BROWSER=firefox node tests/web/test_web.js build-web/heatsink.html build-web/terminal-edition
	HEATSINK_BROWSER=firefox node tests/web/test_page.js build-web/heatsink.html
	HEATSINK_BROWSER=firefox node tests/web/test_store.js build-web/heatsink.html
	node bench/web_bench.js build-web/heatsink.html --quick

bench-web: web
	node bench/web_bench.js build-web/heatsink.html

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

# build-package/heatsink_<version>_<arch>.deb, checked with lintian by CI.
# Its files, its changelog and the .deb itself carry the time of the last
# commit, not of the build (SOURCE_DATE_EPOCH, which CMake, CPack and dpkg
# honour; a time given from outside wins), so that the same source always
# gives the same bytes.
package: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
package: tools-package
	cmake -S . -B $(PACKAGE_BUILD) -G "$$($(GENERATOR) $(PACKAGE_BUILD))" -DCMAKE_BUILD_TYPE=None -DHEATSINK_TESTS=OFF $(WERROR) \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS) $(PACKAGE_PATH_MAP)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

format-check: tools-format
	$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_FILES)
	$(ESLINT)
	pyflakes3 $(PYTHON_FILES)

format: tools-format
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

help:
	@echo "make               build the programs, $(BUILD)/heatsink and $(BUILD)/selector"
	@echo "make run           build the programs alone and start heatsink"
	@echo "make test          build everything and run every test"
	@echo "make asan          the tests under AddressSanitizer and UBSan"
	@echo "make bench         benchmarks with their targets"
	@echo "make bench-sizing  the sizing engine's figures alone (rating, search)"
	@echo "make bench-quick   the benchmarks built; their byte and sizing figures run once"
	@echo "make fuzz          libFuzzer targets (clang), FUZZ_SECONDS each"
	@echo "make clang         everything built with clang"
	@echo "make package       Debian package in $(PACKAGE_BUILD)/"
	@echo "make format-check  fail on any difference from .clang-format"
	@echo "make format        apply .clang-format to every source file"
	@echo "make web           the web edition, build-web/heatsink.html"
	@echo "make serve-web     serve the web edition on 127.0.0.1:8437"
	@echo "make test-web      the web edition's tests in headless Chromium and Firefox"
	@echo "make bench-web     the web edition's figures with their targets"
	@echo "make install       install under PREFIX (default /usr/local)"
	@echo "make clean         remove the build trees"

clean:
	rm -rf build build-asan build-bench build-clang build-fuzz build-package build-web
