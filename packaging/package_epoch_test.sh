#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make package` in a scratch clone, with stand-ins for cmake and cpack that note the
# SOURCE_DATE_EPOCH they see: the last commit's time, or the caller's own where it names one.
#   package_epoch_test.sh MAKEFILE
set -u
makefile=$(realpath "${1:?usage: package_epoch_test.sh MAKEFILE}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree" "$scratch/bin"
for tool in cmake cpack; do
    printf '#!/bin/sh\necho "%s ${SOURCE_DATE_EPOCH-unset}" >>"$RECORD"\n' "$tool" >"$scratch/bin/$tool"
    chmod +x "$scratch/bin/$tool"
done
cp "$makefile" "$scratch/tree/Makefile"
mkdir "$scratch/tree/build-deb"
git -C "$scratch/tree" init -q
git -C "$scratch/tree" add Makefile
GIT_COMMITTER_DATE='@1700000000 +0000' git -C "$scratch/tree" -c user.name=packager \
    -c user.email=packager@example.org commit -q -m 'The release'

failures=0
for case in "commit 1700000000" "caller 42"; do
    read -r who expected <<<"$case"
    : >"$scratch/record"
    if [ "$who" = caller ]; then caller=(SOURCE_DATE_EPOCH="$expected"); else caller=(-u SOURCE_DATE_EPOCH); fi
    env "${caller[@]}" RECORD="$scratch/record" PATH="$scratch/bin:$PATH" \
        make -s -C "$scratch/tree" package >"$scratch/make.log" 2>&1 ||
        { echo "FAIL [$who]: make package: $(cat "$scratch/make.log")" >&2; failures=$((failures + 1)); }
    seen=$(awk '{ print $2 }' "$scratch/record" | sort -u)
    if [ "$seen" != "$expected" ] || [ "$(wc -l <"$scratch/record")" -ne 3 ]; then
        echo "FAIL [$who]: expected every step to see $expected, saw: $(tr '\n' ';' <"$scratch/record")" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
