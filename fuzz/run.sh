#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the reading, writing and ranking of the high-score table for a minute.
set -eu

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed; nothing was fuzzed."
    exit 0
fi

out=build-fuzz
cmake -S . -B "$out" -G "${GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUINTOR_BUILD_FUZZ=ON -DBUILD_TESTING=OFF
# Only what the fuzz target links is built, not the game.
cmake --build "$out" --target table_fuzz

# The seeds stay as they are; the fuzzer adds what it finds to a copy.
rm -rf "$out/corpus"
cp -r fuzz/corpus "$out/corpus"
"$out/fuzz/table_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 "$out/corpus"
