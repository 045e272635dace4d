# Set-up, build, run and test on Debian 12.  The entry points of the README (run, test and the
# targets that need tools of their own) first install what is missing; building, installing
# and packaging on a ready machine never call apt-get.
BUILD      ?= build
GENERATOR  ?= Ninja
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
# A user's build never stops on a warning from a newer compiler or library; CI asks for ON.
WERROR     ?= OFF

PACKAGES := g++ cmake ninja-build pkg-config dpkg-dev \
            qt6-base-dev qt6-svg-dev libqt6svg6 libxcb1-dev libpulse-dev \
            libgtest-dev libgmock-dev libbenchmark-dev strace \
            fonts-liberation2 fonts-leckerli-one \
            pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber \
            desktop-file-utils appstream xvfb x11-utils \
            dbus-daemon dbus-bin at-spi2-core python3-pyatspi xdotool
BENCH_PACKAGES := hyperfine xvfb xauth x11-utils time
DESKTOP_PACKAGES := xvfb openbox fluxbox x11-utils xdotool imagemagick
FUZZ_PACKAGES  := clang libclang-rt-14-dev
CHECK_INSTALL_PACKAGES := lintian desktop-file-utils appstream xvfb libglib2.0-bin file \
            debootstrap
CHECK_CLEAN_BUILD_PACKAGES := debootstrap git
ORCA_PACKAGES := orca speech-dispatcher speech-dispatcher-espeak-ng \
            speech-dispatcher-audio-plugins xvfb dbus-daemon dbus-bin at-spi2-core xdotool \
            util-linux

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

.PHONY: all setup configure build run test bench bench-startup bench-speech check-sound check-desktop \
        check-orca fuzz check-sanitize install package check-install check-clean-build clean

all: build

setup:
	$(call ensure,$(PACKAGES))

# A plain CMake build leaves the benchmarks out; this one keeps them built, so that they never
# fall behind the code.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINTOR_WERROR=$(WERROR) \
	    -DQUINTOR_BUILD_BENCH=ON

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The high-score files live in the directory the game is started from.
run: setup
	$(MAKE) build
	./$(BUILD)/ui/quintor

test: setup
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A build directory that plain CMake made has the benchmarks off: they are turned on here.
bench: setup
	$(MAKE) configure
	cmake -S . -B $(BUILD) -DQUINTOR_BUILD_BENCH=ON
	$(MAKE) build
	@for b in $(BUILD)/bench/bench_*; do [ ! -f "$$b" ] || [ ! -x "$$b" ] || "$$b" || exit 1; done

bench-startup: setup
	$(call ensure,$(BENCH_PACKAGES))
	$(MAKE) configure
	cmake -S . -B $(BUILD) -DQUINTOR_BUILD_BENCH=ON
	$(MAKE) build
	bench/startup.sh $(BUILD)
	bench/accessibility_startup.sh $(BUILD)

# From a key to the game's message on the accessibility bus, for each kind of action.
bench-speech: build
	tests/ui_a11y.sh /usr/bin/python3 bench/speech_latency.py $(abspath $(BUILD))/ui/quintor

# The cues heard through a private audio server, and how soon they start.
check-sound: build
	bench/cues.sh $(BUILD)

# The window under two window managers on a private X server, at one and two screen pixels
# to a pixel: centred by its outer frame and still once it is up.  Skips where no X server can
# be started.
check-desktop: build
	$(call ensure,$(DESKTOP_PACKAGES))
	for manager in openbox fluxbox; do \
	    bench/desktop.sh $(BUILD) $$manager && QT_SCALE_FACTOR=2 bench/desktop.sh $(BUILD) $$manager || exit 1; \
	done

# What the screen reader says for one turn played by keys: a roll, a die to the cup, a score,
# the score taken back and a refused box, heard headless on Xvfb as an unprivileged user.
check-orca: setup
	$(call ensure,$(ORCA_PACKAGES))
	$(MAKE) build
	tests/ui_orca_check.sh $(BUILD)/ui/quintor

fuzz: setup
	$(call ensure,$(FUZZ_PACKAGES))
	GENERATOR=$(GENERATOR) fuzz/run.sh

check-sanitize: setup
	cmake -S . -B build-sanitize -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD)

# Debian puts games in /usr/games; the package is built apart, so that `make install` keeps the
# usual layout, and with Debian's hardening flags.  dpkg-dev comes with the set-up; without it
# (dpkg-shlibdeps, dpkg-buildflags) the Qt dependencies carry no versions and the flags are
# CMake's own.
DEB_BUILD := $(BUILD)-deb
DEB_FLAGS = $(shell command -v dpkg-buildflags >/dev/null && \
                DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
# The package carries the time of the last commit, so that it rebuilds byte for byte; a caller
# may name another.  Outside a clone there is none, and the tools take the time of the build.
SOURCE_DATE_EPOCH ?= $(shell git -C "$(CURDIR)" log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
package: export SOURCE_DATE_EPOCH := $(SOURCE_DATE_EPOCH)
endif
package:
	CXXFLAGS="$(call DEB_FLAGS,CPPFLAGS) $(call DEB_FLAGS,CXXFLAGS)" LDFLAGS="$(call DEB_FLAGS,LDFLAGS)" \
	cmake -S . -B $(DEB_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DBUILD_TESTING=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# Lints the package, installs, starts, removes and purges it in a fresh Debian 12 root, and
# starts the installed menu entry the way a desktop does.  Needs root; without the Debian
# mirror the install checks run in a scratch root that only dpkg manages.
check-install: setup
	$(call ensure,$(CHECK_INSTALL_PACKAGES))
	$(MAKE) package
	$(SUDO) packaging/check_deb.sh $(DEB_BUILD)

# Builds the last commit and runs its tests the way a package build does: in a fresh Debian 12
# root with exactly the packages the README names, as a user of its own, with no network and
# no user namespaces, leaving out the tests of the project's own scripts.  Needs root and the
# Debian mirror.
check-clean-build:
	$(call ensure,$(CHECK_CLEAN_BUILD_PACKAGES))
	$(SUDO) packaging/check_clean_build.sh

clean:
	rm -rf $(BUILD) build-*
