# Kestrova: the two everyday commands, plus benchmarks.
#   make run    install dependencies, build and start kestrova
#   make test   install dependencies, build and run every test
#   make bench  build and run the benchmarks
#   make soak   kill the heat-file writer hundreds of times and check every file it left
#   make test-asan  the recording, header and platform tests under ASan and UBSan
#   make fuzz   build the libFuzzer programs with clang 16 and run each for FUZZ_SECONDS,
#               starting from the seed corpus the build makes (build-fuzz/fuzz/seeds/<target>)
#               and what earlier runs kept (build-fuzz/corpus/<target>); each program's
#               runs and the coverage it reached are listed at the end (build-fuzz/fuzz-runs.txt)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench soak test-asan fuzz clean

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
	./$(BUILD)/tests/kill_writer/recording_kill_soak $(BUILD)/soak-pattern.dv $(or $(KILLS),600)

# The sanitizer run: address and undefined-behaviour sanitizers over the test programs of
# the file readers and writers (recording, header, platform), in a build folder of its own.
ASAN_BUILD ?= build-asan
ASAN_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
ASAN_TESTS = tests_platform tests_header tests_recording
# Their CTest entries (named "<folder>:<suites>"); the other programs are not built here.
ASAN_ENTRIES = ^(platform|header|recording):
test-asan: deps
	@if [ ! -f $(ASAN_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Asan \
	    -DCMAKE_CXX_FLAGS_ASAN="$(ASAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
	    -DKESTROVA_TEST_TIMEOUT=900; fi
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TESTS) recording_kill_writer
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -R '$(ASAN_ENTRIES)'

# libFuzzer needs clang: Debian's clang 16 (installed by "install-deps.sh fuzz").
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = header_loader ve2_opener avi_walker raw_dv_opener settings_file \
	marathon_file_loader result_xml_loader
fuzz:
	./scripts/install-deps.sh fuzz
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	  CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
	    -DKESTROVA_FUZZ=ON -DCMAKE_CXX_FLAGS_FUZZ="-O1 -g -fno-omit-frame-pointer \
	    -fsanitize=fuzzer-no-link,address,undefined"; fi
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@rm -f $(FUZZ_BUILD)/fuzz-runs.txt; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  { ASAN_OPTIONS=detect_leaks=0 ./$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=400000 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$t \
	    $(FUZZ_BUILD)/fuzz/seeds/$$t 2>&1; \
	    echo $$? > $(FUZZ_BUILD)/fuzz.status; } | tee $(FUZZ_BUILD)/fuzz_$$t.log; \
	  echo "fuzz_$$t: $$(grep '^Done' $(FUZZ_BUILD)/fuzz_$$t.log || echo stopped);" \
	    "$$(grep -E '^#[0-9]+' $(FUZZ_BUILD)/fuzz_$$t.log | tail -1 | grep -o 'cov:.*')" \
	    >> $(FUZZ_BUILD)/fuzz-runs.txt; \
	  [ "$$(cat $(FUZZ_BUILD)/fuzz.status)" = 0 ] || { cat $(FUZZ_BUILD)/fuzz-runs.txt; exit 1; }; \
	done; cat $(FUZZ_BUILD)/fuzz-runs.txt

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
