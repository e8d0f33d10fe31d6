BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: all deps configure build run test test-sanitize bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Tavrin/Tavrin

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every benchmark program bench/bench_*.cpp, one after the other so that they do not disturb each other's
# figures, then the start-up measure against its bare reference window.
BENCHES := $(sort $(basename $(notdir $(wildcard bench/bench_*.cpp))))

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target Tavrin bare_window $(BENCHES)
	@set -e; for b in $(BENCHES); do echo "== $$b"; $(BUILD)/bench/$$b; done
	@echo "== startup"
	xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.py $(BUILD)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own;
# any report ends the test that made it, and so fails the run. The window-stacking test is left out here: it runs
# on the X11 platform plugin, whose system libraries (xkbcommon, xcb) trip the strict string checks and the leak
# report without any fault of ours; every window it opens is also run offscreen by the other tests.
test-sanitize: deps
	@test -f $(SANITIZE_BUILD)/build.ninja || cmake -S . -B $(SANITIZE_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -E '^app_ui_tst_WindowStacking$$'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
