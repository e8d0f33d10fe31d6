BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
# `make fuzz-search`: seconds each fuzz target searches, and libFuzzer's seed (0: a new one on every run).
FUZZ_SECONDS ?= 120
FUZZ_SEED ?= 0
# CI debugs nothing in its builds: the gcc build there goes without debug info, which saves about a third of its
# compile time (stack traces in CI come from the sanitizer build's line tables).
ifeq ($(CI),true)
BUILD_CONFIG = -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
endif

# The sanitizer builds use clang. One AddressSanitizer + UndefinedBehaviorSanitizer build serves both the whole
# test suite and the fuzz targets: its code also carries libFuzzer's coverage hooks (fuzzer-no-link), and only
# the fuzz targets link libFuzzer itself. Line tables are all the sanitizers' stack traces need.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
CLANG_CONFIG = -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BENCH=OFF \
	-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
# Its programs are the same wherever the clone stands, and its reports name files by their path from the root
# ("platform/Gbk.cpp:12"): scripts/compile-in-place compiles from the root with every project file named from
# there and the root's own path mapped out of the line tables. The fuzz check's fixed inputs depend on where each
# function of a target lies, which every path kept in the program would shift.
SANITIZE_CONFIG = $(CLANG_CONFIG) -DTAVRIN_FUZZ=ON -DCMAKE_CXX_COMPILER_LAUNCHER=$(CURDIR)/scripts/compile-in-place \
	-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) -fsanitize=fuzzer-no-link" \
	-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"
TSAN_FLAGS = -fsanitize=thread -fno-omit-frame-pointer
TSAN_CONFIG = $(CLANG_CONFIG) -DTAVRIN_THREADED_TESTS_ONLY=ON -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" \
	-DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(TSAN_FLAGS)"

.PHONY: all deps test-deps clang-deps bench-deps configure build program run test test-slow-connect \
	sanitize-configure test-sanitize fuzz fuzz-search test-tsan bench clean

all: build

# The Debian packages each target needs, installed when missing: building and running the program (deps), and
# on top of that what the tests (test-deps), the clang builds (clang-deps) and the benchmarks (bench-deps) need.
deps:
	@scripts/install-deps program
test-deps:
	@scripts/install-deps program test
clang-deps:
	@scripts/install-deps program clang
bench-deps:
	@scripts/install-deps program bench

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(BUILD_CONFIG)

# Everything but the benchmarks: the program folder, the tests and the build's tools.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Just the program folder: Tavrin, YarvUpdate, the pictures and the databases.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target Tavrin YarvUpdate

run: program
	$(BUILD)/Tavrin/Tavrin

test: test-deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The suite again with every connect() of its processes delayed by 300 ms (tests/support/slowConnect.c), as a
# loaded machine can delay one: a verdict that rests on a connection being quick fails here. SLOW_CONNECT_LABEL
# narrows it to the tests of a ctest label, SLOW_CONNECT_EXCLUDE leaves out those whose names match.
SLOW_CONNECT_LABEL ?=
SLOW_CONNECT_EXCLUDE ?=
test-slow-connect: test-deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen LD_PRELOAD=$(abspath $(BUILD))/tests/libslowconnect.so \
		ctest --output-on-failure -j $(JOBS) $(if $(SLOW_CONNECT_LABEL),-L '$(SLOW_CONNECT_LABEL)') \
		$(if $(SLOW_CONNECT_EXCLUDE),-E '$(SLOW_CONNECT_EXCLUDE)')

# Every benchmark program bench/bench_*.cpp, one after the other so that they do not disturb each other's
# figures, then the start-up measure against its bare reference window.
BENCHES := $(sort $(basename $(notdir $(wildcard bench/bench_*.cpp))))

bench: bench-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target Tavrin bare_window $(BENCHES)
	@set -e; for b in $(BENCHES); do echo "== $$b"; $(BUILD)/bench/$$b; done
	@echo "== startup"
	xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.py $(BUILD)

sanitize-configure: clang-deps
	@test -f $(SANITIZE_BUILD)/build.ninja || cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_CONFIG)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer; any report ends the test that
# made it, and so fails the run. The window-stacking test is left out here: it runs on the X11 platform plugin,
# whose system libraries (xkbcommon, xcb) trip the strict string checks and the leak report without any fault of
# ours; every window it opens is also run offscreen by the other tests.
test-sanitize: sanitize-configure
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -E '^app_ui_tst_WindowStacking$$'

# Every fuzz target of fuzz/ from its seeds, two at a time, in the sanitizer build. `make fuzz` is the check
# (.ci/run): a fixed number of inputs per target with a fixed seed, so that a commit gets the same verdict on
# every run. `make fuzz-search` looks further for people: FUZZ_SECONDS per target from FUZZ_SEED, other inputs
# each time; what it finds is mended and kept as a seed (fuzz/corpus/<target>/), so that the check tries it too.
# fuzz/check-paths.sh first makes sure that the targets keep no path into the clone, on which that verdict
# would depend, and name their files from the root.
fuzz: sanitize-configure
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/check-paths.sh $(SANITIZE_BUILD)
	fuzz/run.sh $(SANITIZE_BUILD)

fuzz-search: sanitize-configure
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh --search $(FUZZ_SECONDS) --seed $(FUZZ_SEED) $(SANITIZE_BUILD)

# The tests that start threads (label "threads" in tests/CMakeLists.txt) under ThreadSanitizer: its build makes
# only those (TAVRIN_THREADED_TESTS_ONLY). Reports go to files as well, so that a race in a child process (the
# program started by a test) fails the run too.
test-tsan: clang-deps
	@test -f $(TSAN_BUILD)/build.ninja || cmake -S . -B $(TSAN_BUILD) $(TSAN_CONFIG)
	# The build runs tools of its own (the ball pictures); they are built with the thread checker too, but they
	# are not what this target checks, and Qt's image scaling threads inside them trip it without a fault of ours.
	TSAN_OPTIONS=report_bugs=0 cmake --build $(TSAN_BUILD) -j $(JOBS) --target threaded_tests
	rm -rf $(TSAN_BUILD)/tsan-reports && mkdir -p $(TSAN_BUILD)/tsan-reports
	# A test the checker stops fails with exit code 66; its report is in tsan-reports, printed after the run.
	@cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt log_path=$(abspath $(TSAN_BUILD))/tsan-reports/report" \
		ctest --output-on-failure -j $(JOBS) -L threads; status=$$?; \
		if ls tsan-reports/report* >/dev/null 2>&1; then \
			cat tsan-reports/report*; echo "test-tsan: ThreadSanitizer reports above" >&2; exit 1; fi; \
		exit $$status

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
