# `make run` and `make test` are the two entry points; `make check` is the quick loop while working.
# Each installs what its work needs and is missing first (scripts/install-deps).
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
WINDOWS_DIR ?= build-windows
# The Windows program against the Windows Qt that scripts/build-qt-windows keeps in QT_WINDOWS.
WINDOWS_APP_DIR ?= build-windows-app
QT_WINDOWS ?= $(HOME)/.cache/drovan/qt6-windows-$(shell dpkg-query -W -f='$${Version}' qt6-base-dev 2>/dev/null | sed 's/[+-].*//')
PACKAGE_DIR ?= build-package
FUZZ_DIR  ?= build-fuzz
RELEASE_DIR ?= build-release
MINIMAL_DIR ?= build-minimal
JOBS      ?= $(shell nproc)
# How long `make fuzz` runs each fuzz target; `make test` runs each for FUZZ_TEST_SECONDS.
FUZZ_SECONDS      ?= 180
FUZZ_TEST_SECONDS ?= 20

.PHONY: all deps deps-run configure build run check test test-asan test-windows test-minimal
.PHONY: package bench format clean fuzz-build fuzz test-fuzz
.PHONY: qt-windows windows test-windows-core test-windows-app

all: build

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

# `make run` builds the program alone and keeps the folder's test setting as it is.
$(BUILD_DIR)/build.ninja: | deps-run
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDROVAN_WERROR=ON

configure: deps-run $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Drovan

run: build
	$(BUILD_DIR)/src/app/Drovan

# The Debug build with its tests, and their ctest; nothing else.
check:
	@scripts/install-deps check
	@grep -qx 'DROVAN_TESTS:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null || cmake -S . -B $(BUILD_DIR) \
		-G Ninja -DCMAKE_BUILD_TYPE=Debug -DDROVAN_WERROR=ON -DDROVAN_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every test runs a second time under AddressSanitizer and UndefinedBehaviorSanitizer; the core
# tests a third time built for Windows and run under Wine when the cross tools are installed; and
# each fuzz target runs briefly so that a regression shows.
# A plain configure with neither rsvg-convert nor Google Benchmark must still build the program.
test: deps check test-asan test-fuzz test-minimal
	@if scripts/windows-tools-present; then \
		$(MAKE) --no-print-directory test-windows; \
	else \
		echo "Skipping the Windows tests: MinGW-w64, Wine or the GoogleTest sources are missing."; \
	fi

# Cross-compiled with MinGW-w64 and tested under Wine in a fresh Wine prefix. With the Windows Qt
# in its cache: the whole program, its window tests and its installer; without it: the core, the
# Simple MAPI transport and the version resource.
test-windows: deps
	@if [ -f $(QT_WINDOWS)/.complete ]; then \
		$(MAKE) --no-print-directory test-windows-app; \
	else \
		echo "No Windows Qt in $(QT_WINDOWS) (scripts/build-qt-windows): the core alone."; \
		$(MAKE) --no-print-directory test-windows-core; \
	fi

test-windows-core: deps
	@[ -f $(WINDOWS_DIR)/build.ninja ] || cmake -S . -B $(WINDOWS_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Debug -DDROVAN_WERROR=ON -DDROVAN_CORE_ONLY=ON -DDROVAN_TESTS=ON \
		-DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

# The installed program is started on Qt's windows platform, which needs an X display: the run
# has its own Xvfb.
test-windows-app: deps windows
	cmake --build $(WINDOWS_APP_DIR) -j $(JOBS)
	xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --test-dir $(WINDOWS_APP_DIR) --output-on-failure -j $(JOBS)

# Qt for Windows, built from Debian's sources once (30-60 minutes on two cores), then cached.
qt-windows:
	@scripts/install-deps windows
	@scripts/build-qt-windows

# Drovan.exe, the folder dist/ to ship and the installer Drovan-<version>-setup.exe.
windows: qt-windows
	@[ -f $(WINDOWS_APP_DIR)/build.ninja ] || cmake -S . -B $(WINDOWS_APP_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DDROVAN_WERROR=ON -DDROVAN_TESTS=ON -DDROVAN_BENCH=OFF \
		-DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake -DDROVAN_MINGW_SHARED_RUNTIME=ON \
		-DCMAKE_PREFIX_PATH=$(QT_WINDOWS) -DQT_HOST_PATH=/usr \
		-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
	cmake --build $(WINDOWS_APP_DIR) -j $(JOBS) --target drovan_installer
	@ls $(WINDOWS_APP_DIR)/dist/Drovan.exe $(WINDOWS_APP_DIR)/Drovan-*-setup.exe

# The Debian package, from a Release build of the program alone.
package:
	@scripts/install-deps package
	@[ -f $(PACKAGE_DIR)/build.ninja ] || cmake -S . -B $(PACKAGE_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DDROVAN_WERROR=ON -DDROVAN_TESTS=OFF -DDROVAN_BENCH=OFF \
		-DDROVAN_PACKAGE=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package
	@ls $(PACKAGE_DIR)/*.deb

# The window tests run there too. The configuration is given every time, so that a sanitizer
# folder made when it held only the core gains the windows.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DDROVAN_WERROR=ON -DDROVAN_SANITIZE=ON -DDROVAN_CORE_ONLY=OFF -DDROVAN_TESTS=ON > /dev/null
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

bench:
	@scripts/install-deps bench
	@[ -f $(RELEASE_DIR)/build.ninja ] || cmake -S . -B $(RELEASE_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DDROVAN_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target drovan_bench
	$(RELEASE_DIR)/bench/drovan_bench

# A plain configure in a scratch folder, with rsvg-convert hidden from the PATH and Google
# Benchmark not looked for, builds the program. The folder's objects are kept between runs.
test-minimal:
	scripts/check-minimal-build $(MINIMAL_DIR) $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WINDOWS_DIR) $(WINDOWS_APP_DIR) $(PACKAGE_DIR) $(FUZZ_DIR) $(RELEASE_DIR) \
		$(MINIMAL_DIR)
