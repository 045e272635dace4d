# Set-up, build, run and test on Debian 12.  The entry points of the README (run, test and the
# targets that need tools of their own) first install what is missing; building, installing
# and packaging on a ready machine never call apt-get.
BUILD      ?= build
GENERATOR  ?= Ninja
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)

PACKAGES := g++ cmake ninja-build pkg-config dpkg-dev \
            qt6-base-dev qt6-svg-dev qt6-multimedia-dev libqt6svg6 libxcb1-dev libpulse-dev \
            libgtest-dev libgmock-dev libbenchmark-dev strace \
            fonts-liberation2 fonts-leckerli-one \
            pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber \
            desktop-file-utils appstream
BENCH_PACKAGES := hyperfine xvfb xauth x11-utils time
DESKTOP_PACKAGES := xvfb openbox x11-utils xdotool imagemagick
FUZZ_PACKAGES  := clang libclang-rt-14-dev
CHECK_INSTALL_PACKAGES := lintian desktop-file-utils appstream xvfb libglib2.0-bin file \
            debootstrap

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

.PHONY: all setup configure build run test bench bench-startup check-sound check-desktop fuzz \
        check-sanitize install package check-install clean

all: build

setup:
	$(call ensure,$(PACKAGES))

# A plain CMake build leaves the benchmarks out; this one keeps them built, so that they never
# fall behind the code.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUINTOR_WERROR=ON \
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

# A check killed half-way can leave proc, dev or sys mounted in a fresh root below a build
# directory: those are undone first, deepest first, and rm keeps to one file system.
clean:
	@findmnt -ln -o TARGET | awk -v b="$(abspath $(BUILD))" -v p="$(CURDIR)/build-" \
	    'index($$0, b "/") == 1 || $$0 == b || index($$0, p) == 1' | sort -r | \
	    while IFS= read -r dir; do $(SUDO) umount -l "$$dir" || exit 1; done
	rm -rf --one-file-system $(BUILD) build-*
