#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make package` in a scratch tree, with a stand-in for dpkg-buildpackage that notes where it
# runs and the SOURCE_DATE_EPOCH it sees: none, so that dpkg dates the package by debian/changelog,
# or the caller's own where it names one; and a copy of the tree to run in, without the
# builds beside it, so that the .debs land in the package's build directory.
#   package_epoch_test.sh MAKEFILE
set -u
makefile=$(realpath "${1:?usage: package_epoch_test.sh MAKEFILE}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/debian" "$scratch/tree/build/old" "$scratch/bin"
cat >"$scratch/bin/dpkg-buildpackage" <<'STUB'
#!/bin/sh
echo "${SOURCE_DATE_EPOCH-unset} $(pwd) $*" >>"$RECORD"
[ -f debian/rules ] && [ ! -e build ] && touch ../quintor_1_amd64.deb
STUB
chmod +x "$scratch/bin/dpkg-buildpackage"
cp "$makefile" "$scratch/tree/Makefile"
touch "$scratch/tree/debian/rules"

failures=0
fail()
{
    echo "FAIL [$who]: $*" >&2
    failures=$((failures + 1))
}
for case in "changelog unset" "caller 42"; do
    read -r who expected <<<"$case"
    : >"$scratch/record"
    caller=()
    [ "$who" != caller ] || caller=(SOURCE_DATE_EPOCH="$expected")
    # In an environment of its own: a make that runs this test (make test BUILD=...) hands its
    # settings on through the environment, and the make started here would take them.
    env -i HOME="$HOME" "${caller[@]}" RECORD="$scratch/record" PATH="$scratch/bin:$PATH" \
        make -s -C "$scratch/tree" package >"$scratch/make.log" 2>&1 || fail "make package: $(cat "$scratch/make.log")"
    read -r seen dir args <"$scratch/record"
    [ "$seen" = "$expected" ] || fail "dpkg-buildpackage saw SOURCE_DATE_EPOCH $seen"
    [ "$dir" = "$scratch/tree/build-deb/src" ] || fail "dpkg-buildpackage ran in $dir"
    [ "$args" = "-us -uc -b" ] || fail "dpkg-buildpackage was given '$args'"
    [ -f "$scratch/tree/build-deb/quintor_1_amd64.deb" ] || fail "no .deb in build-deb/"
done
[ "$failures" -eq 0 ]
