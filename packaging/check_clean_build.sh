#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the last commit and runs its tests as a package build does: in a fresh Debian 12
# root with exactly the packages the README's build section names, following its commands, as
# a user of its own, with no network and no user namespaces.
#   packaging/check_clean_build.sh
# Needs root, git, debootstrap and the Debian mirror.
set -euo pipefail
. "$(dirname "$0")/fresh_root.sh"

source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
[ "$(id -u)" = 0 ] || { echo "check_clean_build: needs root, for the fresh root" >&2; exit 1; }
own_mounts "$@"

work=$(mktemp -d)
cleanup()
{
    end_fresh_root
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

packages=$(readme_packages "$source_dir")
[ -n "$packages" ] || { echo "check_clean_build: no package list in the README" >&2; exit 1; }
# The README's commands, run as they stand.
commands=$(awk '/^    cmake -S/ { start = 1 } start && !/^    / { exit } start { print substr($0, 5) }' \
    "$source_dir/README.md")
[ -n "$commands" ] || { echo "check_clean_build: no build commands in the README" >&2; exit 1; }

debian_base bookworm || { echo "check_clean_build: no Debian 12 root without the mirror" >&2; exit 1; }
fresh_root
root=$fresh_dir
echo "== fresh Debian 12 root $root"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
in_root apt-get update -q >/dev/null
echo "== apt-get install" $packages
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    $packages >"$work/apt.log" 2>&1 || { tail "$work/apt.log" >&2; exit 1; }
in_root useradd -m builder
git -C "$source_dir" archive --prefix=src/ HEAD | tar -x -C "$root/home/builder"
chown -R --reference="$root/home/builder" "$root/home/builder/src"
echo "== as builder, without network or user namespaces, at $(git -C "$source_dir" log -1 --format=%h):"
echo "$commands" | sed 's/^/   /'

# A user namespace that maps every identity as it is, with a network of its own and room for
# no further user namespaces.  unshare starts its shell before the map is written, which leaves
# that shell without the namespace's capabilities; the shell it then starts has them.
cat >"$work/limited" <<'EOF'
echo 0 >/proc/sys/user/max_user_namespaces && exec "$@"
EOF
mkfifo "$work/mapped"
unshare --user --net -- bash -c 'read -r _ <"$0" && exec bash "$@"' "$work/mapped" "$work/limited" \
    chroot --userspec=builder:builder "$root" env -i HOME=/home/builder PATH=/usr/bin:/bin \
    LANG=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" CTEST_PARALLEL_LEVEL="$(nproc)" \
    CTEST_OUTPUT_ON_FAILURE=1 sh -ec "cd \$HOME/src && $commands" &
build_pid=$!
until [ "$(readlink "/proc/$build_pid/ns/user")" != "$(readlink /proc/self/ns/user)" ]; do
    sleep 0.01
done
echo "0 0 65536" >"/proc/$build_pid/uid_map"
echo "0 0 65536" >"/proc/$build_pid/gid_map"
echo mapped >"$work/mapped"
status=0
wait "$build_pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "check_clean_build: the build or its tests failed (status $status)" >&2
    exit 1
fi
echo "check_clean_build: built and tested in a clean Debian $(cat "$root/etc/debian_version") root"
