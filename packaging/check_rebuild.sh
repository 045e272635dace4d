#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package again under each row's umask, path, time zone and locale, and checks that
# every .deb is byte for byte the one `make package` left in DEB_BUILD_DIR.
#   packaging/check_rebuild.sh DEB_BUILD_DIR
# Needs the build's packages.  The rows leave out the tests: what they build is the same.
# dpkg-buildflags maps no build path that holds a blank out of the debug information, so the
# paths have none.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
reference=$(realpath "${1:?usage: packaging/check_rebuild.sh DEB_BUILD_DIR}")
work=$(mktemp -d "${TMPDIR:-/var/tmp}/quintor-rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
debs=("$reference"/*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "check_rebuild: no .deb in $reference" >&2; exit 1; }

failures=0
#    umask  build directory                 TZ                  locale
rows="002    $work/a                         Pacific/Kiritimati  C.UTF-8
      022    $work/b/a/longer/path           America/St_Johns    POSIX
      077    $work/c                         Asia/Kathmandu      C"
while read -r mask dir zone locale; do
    echo "== umask $mask, $dir, TZ=$zone, LC_ALL=$locale"
    # A zone the system does not know is UTC, silently.
    [ -e "/usr/share/zoneinfo/$zone" ] || { echo "check_rebuild: no time zone $zone (tzdata)" >&2; exit 1; }
    if ! (umask "$mask" && env TZ="$zone" LC_ALL="$locale" LANG="$locale" \
        DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
        make -s -C "$source_dir" package DEB_BUILD="$dir" >"$work/build.log" 2>&1); then
        tail -20 "$work/build.log" >&2
        echo "FAIL [umask $mask]: the package does not build" >&2
        failures=$((failures + 1))
        continue
    fi
    for deb in "${debs[@]}"; do
        cmp -s "$deb" "$dir/$(basename "$deb")" || {
            echo "FAIL [umask $mask, $dir, $zone, $locale]: $(basename "$deb") differs" >&2
            failures=$((failures + 1))
        }
    done
    rm -rf "$dir"
done <<<"$rows"
[ "$failures" -eq 0 ] || { echo "check_rebuild: $failures failure(s)" >&2; exit 1; }
echo "check_rebuild: every rebuild is byte for byte the same"
