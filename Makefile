# Set-up, build, run and test on Debian 12.  Every target first installs what is missing.
BUILD      ?= build
GENERATOR  ?= Ninja
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)

PACKAGES := g++ cmake ninja-build pkg-config \
            qt6-base-dev qt6-svg-dev qt6-multimedia-dev libqt6svg6 \
            libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-liberation2 fonts-leckerli-one \
            pulseaudio pulseaudio-utils
BENCH_PACKAGES := hyperfine xvfb xauth x11-utils time
DESKTOP_PACKAGES := xvfb openbox x11-utils xdotool imagemagick
FUZZ_PACKAGES  := clang libclang-rt-14-dev
PACKAGE_PACKAGES := dpkg-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs only the packages dpkg does not already have, so a ready machine needs no network.
define ensure
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:" $$missing; \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

.PHONY: all setup configure build run test bench bench-startup check-sound check-desktop fuzz check-sanitize install package clean

all: build

setup:
	$(call ensure,$(PACKAGES))

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINTOR_WERROR=ON

configure: setup $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The high-score files live in the directory the game is started from.
run: build
	./$(BUILD)/ui/quintor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

bench-startup: build
	$(call ensure,$(BENCH_PACKAGES))
	bench/startup.sh $(BUILD)

# The cues heard through a private audio server, and how soon they start.
check-sound: build
	bench/cues.sh $(BUILD)

# The window under a real window manager on a private X server, at one and two screen pixels
# to a pixel: centred by its outer frame and still once it is up.  Skips where no X server can
# be started.
check-desktop: build
	$(call ensure,$(DESKTOP_PACKAGES))
	bench/desktop.sh $(BUILD)
	QT_SCALE_FACTOR=2 bench/desktop.sh $(BUILD)

fuzz: setup
	$(call ensure,$(FUZZ_PACKAGES))
	fuzz/run.sh

check-sanitize: setup
	cmake -S . -B build-sanitize -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUINTOR_BUILD_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD)

package: build
	$(call ensure,$(PACKAGE_PACKAGES))
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-*
