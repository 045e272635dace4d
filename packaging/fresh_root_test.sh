#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fresh root of the install and clean-build checks, however the check ends: it lies
# outside the source tree, no mount in it outlives the check, and it is removed unless the
# check is killed outright; on this system, and in a chroot of it whose / is a plain directory,
# as in a root made by debootstrap, where no mount can be made private.  Needs root, or user
# namespaces to stand in for it.
#   fresh_root_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "${1:?usage: fresh_root_test.sh SOURCE_DIR}")
helper=$source_dir/packaging/fresh_root.sh
if [ "$(id -u)" != 0 ]; then
    exec unshare --map-root-user --mount --pid --fork --mount-proc bash "$0" "$@"
fi
# The chroot's mounts go with the test.
. "$helper"
own_mounts "$@"
unset QUINTOR_OWN_MOUNTS
# Each check runs as a job of its own, where an interrupt reaches it as it would from a terminal.
set -m

scratch=$(mktemp -d)
jail=$scratch/jail
# The system's programs are bound into the chroot read-only, and unbound before anything is
# removed: rm keeps to one file system, and a bind of the same one is no boundary to it.
cleanup()
{
    findmnt -ln -o TARGET | awk -v d="$jail/" 'index($0, d) == 1' | sort -r |
        while IFS= read -r mounted; do umount -l "$mounted"; done
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
mkdir -p "$jail"/{proc,dev,tmp,var/tmp,base/proc,base/etc}
for top in usr bin sbin lib lib32 lib64 etc; do
    if [ -L "/$top" ]; then
        cp -P "/$top" "$jail/$top"
    elif [ -d "/$top" ]; then
        mkdir "$jail/$top"
        mount --rbind "/$top" "$jail/$top" && mount -o remount,bind,ro "$jail/$top" ||
            { echo "FAIL: cannot bind /$top into the chroot" >&2; exit 1; }
    fi
done
touch "$jail/dev/null"
mount --bind /dev/null "$jail/dev/null"
mount -t proc proc "$jail/proc"
echo base >"$jail/base/file"
cp "$helper" "$jail/helper.sh"
cat >"$jail/check.sh" <<'CHECK'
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
    echo "FAIL [$where, $how]: $*" >&2
    failures=$((failures + 1))
}

# Paths as the check sees them start at $at; the chroot's are found outside under $top.
for where in system chroot; do
    if [ "$where" = system ]; then at=$jail top= enter=(); else at= top=$jail enter=(chroot "$jail"); fi
    for how in error HUP INT TERM KILL; do
        record=$at/$where-$how.dir
        env HELPER="$at/helper.sh" RECORD="$record" CHROOT_BASE="$at/base" TMPDIR="$at/var/tmp" \
            "${enter[@]}" bash "$at/check.sh" "$how" >"$scratch/$where-$how.log" 2>&1 &
        pid=$!
        for _ in $(seq 200); do
            [ -s "$top$record" ] || [ ! -d "/proc/$pid" ] && break
            sleep 0.05
        done
        if [ ! -s "$top$record" ]; then
            fail "no fresh root was made: $(cat "$scratch/$where-$how.log")"
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            continue
        fi
        dir=$top$(cat "$top$record")
        [ "$how" = error ] || [ -f "$dir/file" ] || fail "the fresh root is no copy of the base"
        [ "$how" = error ] || kill -"$how" "$pid"
        wait "$pid" 2>/dev/null
        # What the check left running when it was killed outright.
        [ ! -s "$top$record.sleep" ] || kill "$(cat "$top$record.sleep")" 2>/dev/null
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
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
