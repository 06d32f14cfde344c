# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
WINDOWS_DIR ?= build-windows
PACKAGE_DIR ?= build-package
FUZZ_DIR  ?= build-fuzz
JOBS      ?= $(shell nproc)
# How long `make fuzz` runs each fuzz target; `make test` runs each for FUZZ_TEST_SECONDS.
FUZZ_SECONDS      ?= 180
FUZZ_TEST_SECONDS ?= 20

.PHONY: all deps configure build run test test-asan test-windows package bench format clean
.PHONY: fuzz-build fuzz test-fuzz

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDROVAN_WERROR=ON

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/Drovan

# Every test runs a second time under AddressSanitizer and UndefinedBehaviorSanitizer; the core
# tests a third time built for Windows and run under Wine when the cross tools are installed; and
# each fuzz target runs briefly so that a regression shows.
test: build test-asan test-fuzz
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@if scripts/windows-tools-present; then \
		$(MAKE) --no-print-directory test-windows; \
	else \
		echo "Skipping the Windows tests: MinGW-w64, Wine or the GoogleTest sources are missing."; \
	fi

# The core, the Simple MAPI transport and the version resource, cross-compiled with MinGW-w64 and
# tested under Wine in a fresh Wine prefix.
test-windows: deps
	@[ -f $(WINDOWS_DIR)/build.ninja ] || cmake -S . -B $(WINDOWS_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Debug -DDROVAN_WERROR=ON -DDROVAN_CORE_ONLY=ON \
		-DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

# The Debian package, from a Release build of the program alone.
package: deps
	@[ -f $(PACKAGE_DIR)/build.ninja ] || cmake -S . -B $(PACKAGE_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DDROVAN_WERROR=ON -DDROVAN_TESTS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package
	@ls $(PACKAGE_DIR)/*.deb

# The window tests run there too. The configuration is given every time, so that a sanitizer
# folder made when it held only the core gains the windows.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DDROVAN_WERROR=ON -DDROVAN_SANITIZE=ON -DDROVAN_CORE_ONLY=OFF > /dev/null
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# libFuzzer needs clang; the targets run under both sanitizers.
fuzz-build: deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || cmake -S . -B $(FUZZ_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DDROVAN_WERROR=ON \
		-DDROVAN_SANITIZE=ON -DDROVAN_CORE_ONLY=ON -DDROVAN_TESTS=OFF -DDROVAN_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	DROVAN_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_DIR) --output-on-failure -V -j $(JOBS)

test-fuzz: fuzz-build
	DROVAN_FUZZ_SECONDS=$(FUZZ_TEST_SECONDS) ctest --test-dir $(FUZZ_DIR) --output-on-failure -j $(JOBS)

bench: deps
	@[ -f build-release/build.ninja ] || cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target drovan_bench
	build-release/bench/drovan_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WINDOWS_DIR) $(PACKAGE_DIR) build-release
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) build-release
