# Set-up and everyday commands. `make run` and `make test` install what the
# build needs (Debian packages, as root) before building.
PACKAGES := cmake g++ make ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev tzdata chromium \
	nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libbullet-dev libstb-dev \
	libhowardhinnant-date-dev libenet-dev libopus-dev libtinygltf-dev libglm-dev fonts-dejavu-core \
	libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri nats-server
BUILD ?= build
JOBS ?= $(shell nproc)
APT := $(if $(filter 0,$(shell id -u)),,sudo) apt-get

.PHONY: deps configure build run test bench format clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(APT) update -qq && DEBIAN_FRONTEND=noninteractive $(APT) install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/apps/virtualquandor $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure --timeout 300

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

format:
	find engine core planning venue avatar tracking interaction multiplayer apps tests bench \
		-name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD)
