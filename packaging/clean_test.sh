#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make clean` in a scratch tree where a killed install check left a directory bind-mounted
# inside a fresh root below it: the mount is undone first, and nothing outside is deleted.
# Runs in a mount namespace of its own, so no mount outlives it.
#   clean_test.sh MAKEFILE SCRATCH_DIR
set -u
makefile=$(realpath "${1:?usage: clean_test.sh MAKEFILE SCRATCH_DIR}")
scratch=${2:?usage: clean_test.sh MAKEFILE SCRATCH_DIR}
if [ -z "${CLEAN_TEST_UNSHARED:-}" ]; then
    if [ "$(id -u)" = 0 ]; then isolate=(unshare -m --propagation private); else isolate=(unshare -rm); fi
    exec env CLEAN_TEST_UNSHARED=1 "${isolate[@]}" bash "$0" "$@"
fi

rm -rf --one-file-system -- "$scratch"
mkdir -p -- "$scratch"
root=$(cd -- "$scratch" && pwd -P)
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The kept directory lies on the same file system, where only undoing the mount protects it.
mkdir -p "$root/kept" "$root/build" "$root/build-chroot.x1/proc" "$root/build-chroot.x1/dev"
echo keep >"$root/kept/file"
echo built >"$root/build/file"
mount --bind "$root/kept" "$root/build-chroot.x1/proc" || { echo "clean_test: cannot bind-mount" >&2; exit 1; }
mount -t tmpfs tmpfs "$root/build-chroot.x1/dev" || { echo "clean_test: cannot mount a tmpfs" >&2; exit 1; }
mkdir "$root/build-chroot.x1/dev/pts"
mount --bind "$root/kept" "$root/build-chroot.x1/dev/pts"

make -s -C "$root" -f "$makefile" clean >"$root.log" 2>&1 || fail "make clean: $(cat "$root.log")"
[ "$(cat "$root/kept/file" 2>/dev/null)" = keep ] || fail "make clean deleted a file behind a mount"
mounted=$(findmnt -ln -o TARGET | grep -F "$root/")
[ -z "$mounted" ] || fail "still mounted: $mounted"
[ ! -e "$root/build-chroot.x1" ] || fail "the fresh root's build directory is still there"
[ ! -e "$root/build" ] || fail "the build directory is still there"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
rm -rf --one-file-system -- "$scratch" "$root.log"
