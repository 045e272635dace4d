# Set-up, build, run and test on Debian 12 or 13.  The entry points of the README (run, test and
# the targets that need tools of their own) first install what is missing; building, installing
# and packaging on a ready machine never call apt-get.
BUILD      ?= build
GENERATOR  ?= Ninja
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
# A user's build never stops on a warning from a newer compiler or library; CI asks for ON.
WERROR     ?= OFF

PACKAGES := build-essential debhelper cmake ninja-build pkgconf \
            qt6-base-dev qt6-svg-dev libqt6svg6 libxcb1-dev libpulse-dev \
            libgtest-dev libgmock-dev libbenchmark-dev strace \
            fonts-liberation2 fonts-leckerli-one \
            pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber \
            desktop-file-utils appstream xvfb x11-utils man-db \
            dbus-daemon dbus-bin dbus-x11 at-spi2-core python3-pyatspi xdotool weston qt6-wayland
BENCH_PACKAGES := hyperfine xvfb xauth x11-utils time
SPEECH_BENCH_PACKAGES := python3-xlib
DESKTOP_PACKAGES := xvfb openbox fluxbox x11-utils xdotool imagemagick
FUZZ_PACKAGES  := clang libclang-rt-dev
CHECK_INSTALL_PACKAGES := debhelper lintian desktop-file-utils appstream xvfb libglib2.0-bin file \
            debootstrap tzdata
CHECK_CLEAN_BUILD_PACKAGES := debootstrap git
CHECK_RELEASE_PACKAGES := debootstrap
LOCALE_PACKAGES := locales
# Languages whose words differ from the English that the tests read from other programs.
CHECK_LOCALES := fr_FR.UTF-8 de_DE.UTF-8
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

.PHONY: all setup configure build run test bench bench-startup bench-speech bench-speech-orca \
        check-sound check-desktop check-orca fuzz check-sanitize check-locales install package \
        check-install \
        check-clean-build check-debian13 clean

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

# From a key to the game's message on the accessibility bus, for each kind of action, and for a
# roll from its dice drawn; fails naming each key that brought no message or the wrong one.
bench-speech: build
	$(call ensure,$(SPEECH_BENCH_PACKAGES))
	tests/ui_a11y.sh /usr/bin/python3 bench/speech_latency.py $(abspath $(BUILD))/ui/quintor

# The same keys heard through the Orca screen reader: from each key to the first line it says.
bench-speech-orca: build
	$(call ensure,$(SPEECH_BENCH_PACKAGES) $(ORCA_PACKAGES))
	bench/orca_speech.sh $(BUILD)/ui/quintor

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

# Every test, the sound cues' among them (built with the benchmarks), under AddressSanitizer,
# LeakSanitizer and UBSan; tests/lsan.supp names the libraries whose own leaks are let pass.
check-sanitize: setup
	cmake -S . -B build-sanitize -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUINTOR_BUILD_BENCH=ON \
	    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

# The README's commands and the package in other languages: each locale is made where the
# system lacks it, then with LC_ALL and LANGUAGE set for the whole run, `make test` passes,
# `make run` builds and starts the game, still running when it is ended after a while, and
# `make package` builds and tests the package.  Every test that reads another program's words
# must have that program speak in the C locale itself.
check-locales: setup
	$(call ensure,$(LOCALE_PACKAGES))
	@for locale in $(CHECK_LOCALES); do \
	    [ "$$(LC_ALL=$$locale locale charmap 2>/dev/null)" = UTF-8 ] || \
	        $(SUDO) localedef -i "$${locale%%.*}" -c -f UTF-8 "$$locale" || exit 1; \
	done
	@for locale in $(CHECK_LOCALES); do \
	    export LC_ALL=$$locale LANGUAGE=$${locale%%_*}; \
	    [ "$$(locale charmap 2>/dev/null)" = UTF-8 ] || { echo "check-locales: no locale $$locale"; exit 1; }; \
	    echo "== make test, LC_ALL=$$LC_ALL LANGUAGE=$$LANGUAGE"; \
	    $(MAKE) test || exit 1; \
	    echo "== make run, LC_ALL=$$LC_ALL LANGUAGE=$$LANGUAGE"; \
	    status=0; QT_QPA_PLATFORM=offscreen timeout 20 $(MAKE) run || status=$$?; \
	    [ $$status = 124 ] || { echo "check-locales: make run ended with status $$status"; exit 1; }; \
	    echo "check-locales: the game was still running after 20 s"; \
	    echo "== make package, LC_ALL=$$LC_ALL LANGUAGE=$$LANGUAGE"; \
	    $(MAKE) package DEB_BUILD=$(BUILD)-deb-$$locale || exit 1; \
	    rm -rf $(BUILD)-deb-$$locale; \
	done

install: build
	cmake --install $(BUILD)

# The package is built the Debian way, by debhelper from debian/, for the release this machine
# runs, and dated by the newest entry of debian/changelog unless SOURCE_DATE_EPOCH says
# otherwise.  It is built in a copy of the tree, $(DEB_BUILD)/src, so that dpkg-buildpackage
# leaves the .debs in $(DEB_BUILD) and nothing in the tree's parent.  Needs the build's packages
# (debhelper among them: the README's list); never calls apt-get.
DEB_BUILD ?= $(BUILD)-deb
package:
	rm -rf "$(DEB_BUILD)"
	mkdir -p "$(DEB_BUILD)/src"
	tar -c --exclude-vcs --exclude='./$(BUILD)' --exclude='./build-*' --exclude=./scores.dat \
	    --exclude=./names.dat . | tar -x -C "$(DEB_BUILD)/src"
	cd "$(DEB_BUILD)/src" && DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" \
	    dpkg-buildpackage -us -uc -b

# Lints the package, checks that it rebuilds byte for byte under other umasks, paths, time
# zones and locales, installs, starts, removes and purges it in a fresh root of this machine's
# Debian release, and starts the installed menu entry the way a desktop does.  Needs root;
# without the Debian mirror the install checks run in a scratch root that only dpkg manages.
# check_deb.sh reads what file, dpkg-deb and ldd print: in the C locale, whatever the user's.
check-install: setup
	$(call ensure,$(CHECK_INSTALL_PACKAGES))
	$(MAKE) package
	$(SUDO) env LC_ALL=C packaging/check_deb.sh $(DEB_BUILD)
	packaging/check_rebuild.sh $(DEB_BUILD)

# In a fresh Debian 13 root, with exactly the packages the README names: builds and runs every
# test as root, then runs check-install there.  Needs root and the Debian mirror; the
# debootstrap base is kept in /var/tmp/quintor-trixie-base.
check-debian13:
	$(call ensure,$(CHECK_RELEASE_PACKAGES))
	$(SUDO) env JOBS=$(JOBS) packaging/check_release.sh trixie

# Builds the last commit and runs its tests the way a package build does: in a fresh Debian 12
# root with exactly the packages the README names, as a user of its own, with no network and
# no user namespaces, leaving out the tests of the project's own scripts.  Needs root and the
# Debian mirror.
check-clean-build:
	$(call ensure,$(CHECK_CLEAN_BUILD_PACKAGES))
	$(SUDO) packaging/check_clean_build.sh

clean:
	rm -rf $(BUILD) build-*
