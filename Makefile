# Kestrova: the two everyday commands, plus benchmarks.
#   make run    install dependencies, build and start kestrova
#   make test   install dependencies, build and run every test
#   make bench  build and run the benchmarks
#   make soak   kill the heat-file writer hundreds of times and check every file it left
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench soak clean

deps:
	./scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/kestrova $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

soak: build
	ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -frames:v 10 \
	  -target pal-dv -f dv $(BUILD)/soak-pattern.dv
	./$(BUILD)/tests/kill_writer/recording_kill_soak $(BUILD)/soak-pattern.dv $(or $(KILLS),300)

clean:
	rm -rf $(BUILD)
