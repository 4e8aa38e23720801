# Set-up and everyday commands. `make run`, `make test` and `make bench` each
# install (Debian packages, as root) only what they need before building.
RUN_PACKAGES := cmake g++ make ccache pkg-config tzdata \
	nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libbullet-dev libstb-dev \
	libhowardhinnant-date-dev libenet-dev libopus-dev libtinygltf-dev libglm-dev fonts-dejavu-core \
	libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev \
	libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
# The test suites, the real browser of the host-page test, and a display with
# scripted keys (and Xlib to read the window's pixels) for the window's tests.
TEST_PACKAGES := libgtest-dev libgmock-dev chromium xvfb xdotool libx11-dev
# The benchmarks, and the reference server the room-server benchmark compares with.
BENCH_PACKAGES := libbenchmark-dev nats-server
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES) $(BENCH_PACKAGES)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# Executions per fuzz target for `make fuzz`; FUZZ_JOBS targets run at once.
FUZZ_RUNS ?= 10000000
FUZZ_JOBS ?= 4
JOBS ?= $(shell nproc)
APT := $(if $(filter 0,$(shell id -u)),,sudo) apt-get
# What `deps` installs and which parts `configure` builds; the targets below set them.
NEEDED ?= $(PACKAGES)
WITH_TESTS ?= ON
WITH_BENCH ?= ON

.PHONY: deps configure build run test test-sanitize fuzz bench format clean

deps:
	@missing=$$(for p in $(NEEDED); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(APT) update -qq && DEBIAN_FRONTEND=noninteractive $(APT) install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_BUILD_TESTS=$(WITH_TESTS) -DVQ_BUILD_BENCH=$(WITH_BENCH)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run:
	$(MAKE) build NEEDED="$(RUN_PACKAGES)" WITH_TESTS=OFF WITH_BENCH=OFF
	./$(BUILD)/apps/virtualquandor $(ARGS)

test:
	$(MAKE) build NEEDED="$(RUN_PACKAGES) $(TEST_PACKAGES)" WITH_TESTS=ON WITH_BENCH=OFF
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --timeout 300 || { tests/print-failures $(BUILD); exit 8; }

# The libraries and tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# in their own folder; any report fails the test that raised it.
test-sanitize:
	$(MAKE) deps NEEDED="$(RUN_PACKAGES) $(TEST_PACKAGES)"
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_SANITIZE=ON -DVQ_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	# The leak checker's own record of dynamic TLS blocks (Mesa's, for the
	# offscreen renderer) can hold a bogus range that crashes its scan; the
	# blocks are heap chunks it reaches anyway, so it does without the record.
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	ctest --test-dir $(SANITIZE_BUILD) -j$(JOBS) --output-on-failure --timeout 600 || { tests/print-failures $(SANITIZE_BUILD); exit 8; }

# libFuzzer targets (tests/fuzz), built with clang and AddressSanitizer, each run
# for FUZZ_RUNS executions from its seed corpus; any crash, hang or leak fails.
FUZZ_PACKAGES := clang libclang-rt-14-dev
fuzz:
	$(MAKE) deps NEEDED="$(RUN_PACKAGES) $(FUZZ_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_FUZZ=ON \
		-DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_JOBS)

bench:
	$(MAKE) build NEEDED="$(RUN_PACKAGES) $(BENCH_PACKAGES)" WITH_TESTS=OFF WITH_BENCH=ON
	for b in $(BUILD)/bench/bench_*; do $$b; done

format:
	find engine core planning venue avatar tracking interaction multiplayer apps tests bench \
		-name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
