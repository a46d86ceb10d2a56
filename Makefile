# The two commands of the README: `make demo` (the main job) and `make test` (every test level).
BUILD   ?= build
HOST    := $(BUILD)/host
WIN     := $(BUILD)/win64
WIN32B  := $(BUILD)/win32
FUZZB   := $(BUILD)/fuzz
JOBS    ?= $(shell nproc)

.PHONY: all deps host win win32 fuzz dist demo test clean

all: dist

deps:
	@scripts/install-deps.sh

host: deps
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(HOST) -j$(JOBS)

win: deps
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	cmake --build $(WIN) -j$(JOBS)

# The 32-bit build is an option that must keep compiling.
win32: deps
	cmake -S . -B $(WIN32B) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DSETUP_TESTS=OFF >/dev/null
	cmake --build $(WIN32B) -j$(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZB) -DSETUP_FUZZ=ON -DSETUP_TESTS=OFF -DSETUP_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZB) -j$(JOBS) --target ini_fuzz inflate_fuzz unpack_fuzz uninstall_fuzz bundle_fuzz

dist: win
	cmake --install $(WIN) --prefix dist --strip >/dev/null
	@ls -l dist

demo: dist
	@scripts/demo.sh

test: host win win32 fuzz
	@scripts/test-all.sh

clean:
	rm -rf $(BUILD) dist
