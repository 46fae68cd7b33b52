# Void Haul: `make run` builds and starts the game, `make test` builds and runs every test.
# Both install what is missing first (scripts/bootstrap).

BUILD ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
RUN_SECONDS ?= 20
RESOLUTION ?= 1280x1024
CMAKE_FLAGS ?=
# Warnings stay warnings unless asked for otherwise (.ci/run: WARNINGS_AS_ERRORS=ON). The choice is
# named on every configure, ahead of CMAKE_FLAGS, so that one run's choice does not stay in a tree's
# cache for the next.
WARNINGS_AS_ERRORS ?= OFF
override CMAKE_FLAGS := -DZENGINE_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) $(CMAKE_FLAGS)

# Tests and the game need a display; without one they run under a virtual X server. By default the
# server resets whenever its last client leaves, and drops the connections that arrive meanwhile: a
# window test that starts just as the one before it ends then cannot reach the display
# ("x11 not available"). -noreset keeps it serving for the whole run.
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
export SDL_VIDEODRIVER ?= x11
export SDL_AUDIODRIVER ?= dummy
# The software GL driver keeps a cache of the shaders it compiled in the user's own ~/.cache unless
# told otherwise; nothing started here writes there.
export MESA_SHADER_CACHE_DISABLE ?= true
# What starts the game or the tests has a cache of the driver's compiled shaders kept in its build
# tree instead. The game: a player's driver keeps such a cache, so that every start after the first
# finds its shaders compiled; without one, every start compiles them again before its first frames.
# The tests: their windows compile the same few shaders again and again, in one program after
# another and in both trees, about half of what a GL test program spends. The start-up benchmark
# keeps its own beside it (bench/startup_bench.cpp), to time a first-ever start and a usual one.
SHADER_CACHE = MESA_SHADER_CACHE_DISABLE=false MESA_SHADER_CACHE_DIR=$(abspath $(1))/mesa-shader-cache
# The software GL driver starts a rendering thread per core for every context; the test windows are
# small, and on a busy machine the threads cost more than they draw.
export LP_NUM_THREADS ?= 2
# The game's window is not: `make run` and the program's start-up and frame benchmark give the
# driver a thread per core, as a player's machine runs it.
RUN_THREADS ?= $(shell nproc)

.PHONY: all bootstrap configure build data check-layers test run play bench test-sanitize fuzz hostile clean

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The sample data root VoidResources/ is the generator's output, not committed (README): written
# when it is missing or older than the generator.
DATAGEN = $(BUILD)/bin/voidhaul-datagen

data: build
	@bash scripts/sample-data $(DATAGEN) VoidResources

# Every include and library dependency in src/ points to its own folder or an earlier one.
check-layers: bootstrap
	@python3 scripts/check-layers

test: check-layers build
	@bash scripts/sample-data $(DATAGEN) VoidResources
	cd $(BUILD) && $(XVFB) ctest -j $(JOBS) -LE gl --output-on-failure --timeout 300
	cd $(BUILD) && $(call SHADER_CACHE,$(BUILD)) $(XVFB) ctest -j $(JOBS) -L gl --output-on-failure --timeout 300

run: data
	@RUN_SECONDS=$(RUN_SECONDS) RESOLUTION=$(RESOLUTION) LP_NUM_THREADS=$(RUN_THREADS) $(call SHADER_CACHE,$(BUILD)) \
	  bash scripts/run $(BUILD)/bin/voidhaul

# The game for a player: in a window on the desktop, or under Xvfb for RUN_SECONDS without one.
play: data
	@LP_NUM_THREADS=$(RUN_THREADS) RUN_SECONDS=$(RUN_SECONDS) RESOLUTION=$(RESOLUTION) $(call SHADER_CACHE,$(BUILD)) \
	  bash scripts/run $(BUILD)/bin/voidhaul

# A second build, with clang, AddressSanitizer and UndefinedBehaviorSanitizer; the engine heap is
# routed to malloc there so that the sanitizer sees heap errors. The same tree builds the fuzz
# targets, its engine code carrying the fuzzer's coverage hooks (the tests' own files do not), so
# that `make fuzz` and CI's short fuzz pass need no third build. The GL tests run there too, on
# the software driver: their windows are small enough that the pass stays short. The leak checker looks at the tests without a window only: at a window
# test's exit it must stop a process whose software driver holds threads and dynamic thread storage,
# and its tracer crashed there on some machines every time; the address and undefined-behaviour
# checks stay on for the window tests. The driver draws on the calling thread (LP_NUM_THREADS=0).
SANITIZE_CONFIGURE = cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZENGINE_FUZZ=ON $(CMAKE_FLAGS) > /dev/null
SANITIZE_TREE = $(SANITIZE_CONFIGURE) && cmake --build $(BUILD_ASAN) -j $(JOBS)
# The tests need the programs, the one fuzz target a test runs and the data generator (the sample
# data step asks it for its folders), not the other fuzz targets: each instrumented program carries
# the whole engine, so CI frees the tests' programs before it builds the rest (.ci/run) and the tree
# never holds both. Nor the game's own program, which no test starts: the test tree builds it.
SANITIZE_TEST_TARGETS = tests/all fuzz_workbook voidhaul-datagen
# A freed block stays poisoned in the quarantine until that many megabytes were freed after it. The
# default 256 MB is sized for long-lived servers: every test process then grew to about 700 MB of
# fresh pages and their shadow, which made the kernel's page-fault work a third of the pass's CPU
# time. 64 MB still outlasts any use of a freed block that a test reaches (flow_tests: 290k page
# faults down to 150k, a sixth less CPU).
SANITIZE_ASAN = quarantine_size_mb=64
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:$(SANITIZE_ASAN) LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1 LP_NUM_THREADS=0

test-sanitize: bootstrap
	@$(SANITIZE_CONFIGURE) && cmake --build $(BUILD_ASAN) -j $(JOBS) --target $(SANITIZE_TEST_TARGETS)
	@bash scripts/sample-data $(BUILD_ASAN)/bin/voidhaul-datagen VoidResources --if-missing
	cd $(BUILD_ASAN) && $(SANITIZE_ENV) $(XVFB) ctest -j $(JOBS) -LE gl --output-on-failure --timeout 600
	cd $(BUILD_ASAN) && $(SANITIZE_ENV) ASAN_OPTIONS=detect_leaks=0:$(SANITIZE_ASAN) $(call SHADER_CACHE,$(BUILD_ASAN)) $(XVFB) ctest -j $(JOBS) -L gl --output-on-failure --timeout 600

# The benchmarks, in a Release tree of their own; the window benchmark needs a display as the tests
# do. A summary of every benchmark's ratio against its named alternative ends the output.
bench: bootstrap
	@cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENGINE_BUILD_BENCH=ON $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@bash scripts/sample-data $(BUILD_BENCH)/bin/voidhaul-datagen VoidResources --if-missing
	@RUN_THREADS=$(RUN_THREADS) $(XVFB) bash scripts/bench $(BUILD_BENCH)

# The sanitizer tree's fuzz targets, each run for FUZZ_SECONDS from its seeds; scripts/fuzz prints one
# line per target.
fuzz: bootstrap
	@$(SANITIZE_TREE)
	@bash scripts/fuzz $(BUILD_ASAN) $(FUZZ_SECONDS)

# The program for a few seconds on each of some fifty damaged copies of the sample data root
# (scripts/hostile-data): it fails on a crash, a hang, a write outside the root and the save
# folder, a line printed twice or a line naming a host path.
hostile: data
	bash scripts/hostile-data $(BUILD)/bin/voidhaul VoidResources

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH)
