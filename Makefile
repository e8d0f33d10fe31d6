BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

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

clean:
	rm -rf $(BUILD)
