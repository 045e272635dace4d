#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the reading, writing and ranking of the high-score table for a minute.
set -eu

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed; nothing was fuzzed."
    exit 0
fi

out=build-fuzz
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I. fuzz/table_fuzz.cpp scores/fields.cpp scores/table.cpp scores/table_text.cpp \
    -o "$out/table_fuzz"

# The seeds stay as they are; the fuzzer adds what it finds to a copy.
rm -rf "$out/corpus"
cp -r fuzz/corpus "$out/corpus"
"$out/table_fuzz" -max_total_time=60 -print_final_stats=1 "$out/corpus"
