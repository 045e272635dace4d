#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fresh root of the install and clean-build checks, however the check ends: it lies
# outside the source tree, no mount in it outlives the check, and it is removed unless the
# check is killed outright.  Needs root, or user namespaces to stand in for it.
#   fresh_root_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "${1:?usage: fresh_root_test.sh SOURCE_DIR}")
helper=$source_dir/packaging/fresh_root.sh
if [ "$(id -u)" != 0 ]; then
    exec unshare --map-root-user --mount --pid --fork --mount-proc bash "$0" "$@"
fi
# Each check runs as a job of its own, where an interrupt reaches it as it would from a terminal.
set -m

scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
mkdir -p "$scratch/base/proc" "$scratch/base/etc"
echo base >"$scratch/base/file"
cat >"$scratch/check.sh" <<'CHECK'
set -euo pipefail
. "$HELPER"
own_mounts "$@"
trap end_fresh_root EXIT
fresh_root
echo "$fresh_dir" >"$RECORD"
[ "$1" != error ] || false
sleep 60 &
echo $! >"$RECORD.sleep"
wait $!
CHECK

failures=0
fail()
{
    echo "FAIL [$how]: $*" >&2
    failures=$((failures + 1))
}

for how in error HUP INT TERM KILL; do
    record=$scratch/$how.dir
    HELPER=$helper RECORD=$record CHROOT_BASE=$scratch/base bash "$scratch/check.sh" "$how" \
        >"$scratch/$how.log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        [ -s "$record" ] || [ ! -d "/proc/$pid" ] && break
        sleep 0.05
    done
    if [ ! -s "$record" ]; then
        fail "no fresh root was made: $(cat "$scratch/$how.log")"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        continue
    fi
    dir=$(cat "$record")
    [ "$how" = error ] || [ -f "$dir/file" ] || fail "the fresh root is no copy of the base"
    [ "$how" = error ] || kill -"$how" "$pid"
    wait "$pid" 2>/dev/null
    # What the check left running when it was killed outright.
    [ ! -s "$record.sleep" ] || kill "$(cat "$record.sleep")" 2>/dev/null
    case $dir/ in
    "$source_dir"/*) fail "the fresh root $dir lies inside the source tree" ;;
    esac
    mounted=$(findmnt -ln -o TARGET | awk -v d="$dir" 'index($0, d) == 1')
    [ -z "$mounted" ] || fail "still mounted: $mounted"
    if [ "$how" = KILL ]; then
        rm -rf --one-file-system "$dir"
    elif [ -e "$dir" ]; then
        fail "the fresh root $dir is still there"
        rm -rf --one-file-system "$dir"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
