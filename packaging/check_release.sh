#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tree on a fresh machine of a Debian release: in a fresh root made by debootstrap, with
# exactly the packages of the README's build list, it builds and every test passes, those of the
# project's own scripts too, as root, which they want; so does the README's `make test`; then
# `make check-install` runs there, installing the tools it names itself, so that the package is
# built, linted, rebuilt and installed on that release too.  The root is a plain chroot: no
# systemd, and its / is no mount point.
#   packaging/check_release.sh RELEASE
# Needs root, debootstrap and the Debian mirror.  The tree is copied as it stands.
set -euo pipefail
. "$(dirname "$0")/fresh_root.sh"

release=${1:?usage: packaging/check_release.sh RELEASE}
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
[ "$(id -u)" = 0 ] || { echo "check_release: needs root, for the fresh root" >&2; exit 1; }
own_mounts "$@"
jobs=${JOBS:-$(nproc)}
trap end_fresh_root EXIT

packages=$(readme_packages "$source_dir")
[ -n "$packages" ] || { echo "check_release: no package list in the README" >&2; exit 1; }
debian_base "$release" || { echo "check_release: no Debian $release root without the mirror" >&2; exit 1; }
base=$fresh_base
fresh_root
root=$fresh_dir
echo "== fresh Debian $release root $root"
in_root()
{
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
in_root apt-get update -q >/dev/null
echo "== apt-get install" $packages
in_root apt-get install -y -q --no-install-recommends $packages >"$root/tmp/apt.log" 2>&1 ||
    { tail "$root/tmp/apt.log" >&2; exit 1; }

mkdir "$root/root/src"
tar -C "$source_dir" -c --exclude-vcs --exclude=./build --exclude='./build-*' \
    --exclude=./scores.dat --exclude=./names.dat . | tar -x -C "$root/root/src"
echo "== build and every test, as root, on Debian $(cat "$root/etc/debian_version")"
in_root sh -ec "cd /root/src && cmake -S . -B build && cmake --build build -j $jobs &&
    cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $jobs" >"$root/tmp/test.log" 2>&1 ||
    { grep -v '^ *[0-9]*/[0-9]* Test .*Passed' "$root/tmp/test.log" | tail -60 >&2;
      echo "check_release: the build or its tests failed on Debian $release" >&2; exit 1; }
grep -E '^[0-9]+% tests passed' "$root/tmp/test.log"
# Then the README's own command, as a newcomer runs it: it installs what else it wants, and
# builds with the benchmarks and with warnings as errors, as CI does.
echo "== make test on Debian $release"
in_root make -C /root/src test BUILD=build-make WERROR=ON JOBS="$jobs" >"$root/tmp/make-test.log" 2>&1 ||
    { grep -v '^ *[0-9]*/[0-9]* Test .*Passed' "$root/tmp/make-test.log" | tail -60 >&2;
      echo "check_release: make test failed on Debian $release" >&2; exit 1; }
grep -E '^[0-9]+% tests passed' "$root/tmp/make-test.log"

# The same build's tests, the game's start and the package in French and German, then every
# test under the sanitizers, with this release's compiler, Qt and libraries.
for check in check-locales check-sanitize; do
    echo "== make $check on Debian $release"
    in_root make -C /root/src "$check" BUILD=build-make JOBS="$jobs" >"$root/tmp/$check.log" 2>&1 ||
        { grep -v '^ *[0-9]*/[0-9]* Test .*Passed' "$root/tmp/$check.log" | tail -200 >&2;
          echo "check_release: make $check failed on Debian $release" >&2; exit 1; }
    grep -E '^(== |[0-9]+% tests passed)' "$root/tmp/$check.log"
done

# The install check makes its fresh roots from the same base, read-only, where it looks for it.
inner_base=$root/var/tmp/quintor-$release-base
mkdir -p "$inner_base"
mount --bind "$base" "$inner_base"
mount -o remount,bind,ro "$inner_base"
echo "== make check-install on Debian $release"
in_root make -C /root/src check-install JOBS="$jobs" || {
    echo "check_release: make check-install failed on Debian $release" >&2
    exit 1
}

# A build without its tests, in a root of its own from the same base with build-essential and
# only the Build-Depends not marked <!nocheck>, gives the very packages the full build above
# gave.  That root lies inside the first one, which takes it along when it goes.
full_root=$root
TMPDIR=$full_root/var/tmp fresh_root
nocheck_root=$fresh_dir
fresh_dir=$full_root
in_nocheck_root()
{
    chroot "$nocheck_root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
mkdir "$nocheck_root/root/src"
tar -C "$source_dir" -c --exclude-vcs --exclude=./build --exclude='./build-*' \
    --exclude=./scores.dat --exclude=./names.dat . | tar -x -C "$nocheck_root/root/src"
in_nocheck_root apt-get update -q >/dev/null
echo "== apt-get build-dep -P nocheck on Debian $release"
in_nocheck_root apt-get build-dep -y -q --no-install-recommends -P nocheck /root/src \
    >"$nocheck_root/tmp/apt.log" 2>&1 || { tail "$nocheck_root/tmp/apt.log" >&2; exit 1; }
# The test tools are truly missing there: a full build refuses.
! in_nocheck_root sh -c 'cd /root/src && dpkg-checkbuilddeps' >/dev/null 2>&1 ||
    { echo "check_release: the nocheck root has every Build-Depends" >&2; exit 1; }
echo "== make package with DEB_BUILD_PROFILES=nocheck on Debian $release"
in_nocheck_root env DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=nocheck \
    make -C /root/src package JOBS="$jobs" >"$nocheck_root/tmp/package.log" 2>&1 ||
    { tail -40 "$nocheck_root/tmp/package.log" >&2;
      echo "check_release: the nocheck build failed on Debian $release" >&2; exit 1; }
for deb in "$full_root"/root/src/build-deb/*.deb; do
    if cmp "$deb" "$nocheck_root/root/src/build-deb/${deb##*/}"; then
        echo "   ${deb##*/}: the same as the full build's"
    else
        echo "check_release: the nocheck build's ${deb##*/} differs from the full build's" >&2
        exit 1
    fi
done
echo "check_release: built, tested and packaged on Debian $(cat "$root/etc/debian_version")"
