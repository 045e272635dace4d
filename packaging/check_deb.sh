#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a player's machine meets it:
#  1. lintian has nothing to say, even pedantically; the game is stripped and its symbols are in
#     the -dbgsym package; no file is writable but by root, and none is newer than the newest
#     entry of the changelog;
#  2. the installed menu entry, started by the desktop's own launcher (gio) under Xvfb from a
#     scratch home, runs the game in the player's data directory with the old table carried
#     over, and a start from a terminal runs it where it is started;
#  3. in a fresh root of the Debian release it was built for (the one this machine runs, unless
#     named) the package installs with its dependencies, starts, starts from the menu entry as
#     a desktop does and plays a cue, is removed and purged, and leaves no file of its own
#     behind.
#   packaging/check_deb.sh DEB_BUILD_DIR [RELEASE]
# Needs root, lintian, Xvfb, gio and debootstrap.  The fresh root needs the Debian mirror apt
# uses; without it, the install checks run in an empty root that only dpkg manages.  Both
# roots lie outside the source tree, and no mount outlives the check.
set -euo pipefail
. "$(dirname "$0")/../tests/xvfb.sh"
. "$(dirname "$0")/end_process.sh"
. "$(dirname "$0")/fresh_root.sh"

build=$(realpath "${1:?usage: packaging/check_deb.sh DEB_BUILD_DIR [RELEASE]}")
release=${2:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
[ "$(id -u)" = 0 ] || { echo "check_deb: needs root, for the fresh root and dpkg" >&2; exit 1; }
own_mounts "$@"
id=org.orvelgames.Quintor

shopt -s nullglob
debs=("$build"/quintor_*.deb)
dbgsyms=("$build"/quintor-dbgsym_*.deb)
changes=("$build"/quintor_*.changes)
[ ${#debs[@]} -eq 1 ] || { echo "check_deb: expected one quintor .deb in $build" >&2; exit 1; }
[ ${#dbgsyms[@]} -eq 1 ] || { echo "check_deb: expected one -dbgsym .deb in $build" >&2; exit 1; }
[ ${#changes[@]} -eq 1 ] || { echo "check_deb: expected one .changes in $build" >&2; exit 1; }
deb=${debs[0]}
dbgsym=${dbgsyms[0]}

work=$(mktemp -d)
root=$work/root
chroot_dir=
xvfb_pid=
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    end_fresh_root
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

step "lintian --pedantic $(basename "${changes[0]}"), on Debian $release"
# lintian keeps quiet when it is content; --fail-on makes any remark as bad as an error.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${changes[0]}" ||
    fail "lintian objects to the packages"

step "stripped game, symbols in $(basename "$dbgsym")"
dpkg-deb -x "$deb" "$root"
for program in usr/games/quintor usr/share/man/man6/quintor.6.gz \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml; do
    [ -e "$root/$program" ] || fail "the package has no /$program"
done
[ ! -e "$root/usr/bin" ] || fail "the package still puts programs in /usr/bin"
file -b "$root/usr/games/quintor" | grep -q ', stripped' || fail "the game is not stripped"
build_id=$(file -b "$root/usr/games/quintor" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
symbols=$(dpkg-deb -c "$dbgsym")
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$symbols" ||
    fail "the -dbgsym package has no symbols for build id '$build_id'"
# A builder's umask of 002 once made every directory group-writable.
writable=$(for package in "$deb" "$dbgsym"; do dpkg-deb -c "$package"; done |
    awk '$1 ~ /^[d-]....w|^[d-].......w/ { print $1, $NF }')
[ -z "$writable" ] || fail "writable beyond root: $writable"
# The package is dated by its changelog, as is every file in it.
epoch=$(date -d "$(zcat "$root/usr/share/doc/quintor/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -1)" +%s)
newer=$(find "$root" -newermt "@$epoch")
[ -z "$newer" ] || fail "newer than the changelog's date: $newer"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"

# The process running the game from this root, once it has been started.
game_pid()
{
    for _ in $(seq 100); do
        for exe in /proc/[0-9]*/exe; do
            if [ "$(readlink "$exe" 2>/dev/null)" = "$root/usr/games/quintor" ]; then
                pid=${exe#/proc/}
                echo "${pid%/exe}"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits for the game to be up and checks where it runs, then ends it.
check_running_in()
{
    local what=$1 expected pid
    if ! pid=$(game_pid); then
        fail "$what: the game never started"
        return
    fi
    expected=$(realpath -m "$2")
    pids+=("$pid")
    sleep 2
    if [ ! -d "/proc/$pid" ]; then
        fail "$what: the game ended on its own"
        return
    fi
    [ "$(readlink "/proc/$pid/cwd")" = "$expected" ] ||
        fail "$what: runs in '$(readlink "/proc/$pid/cwd")', not '$expected'"
    end_process "$pid"
}

step "menu launch under Xvfb with gio, from a scratch home"
start_xvfb
home="$work/the \"home\" of o'neil"
mkdir -p "$home" "$work/runtime" "$work/terminal here"
chmod 700 "$work/runtime"
printf '120,90,0,0,0\r\n' >"$home/scores.dat"
printf '"ann","bob",,,\r\n' >"$home/names.dat"
(
    cd "$home"
    env -i HOME="$home" PATH="$root/usr/games:/usr/bin:/bin" DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_DIRS="$root/usr/share:/usr/share" \
        gio launch "$root/usr/share/applications/$id.desktop" >"$work/gio.log" 2>&1
) || fail "gio launch: $(cat "$work/gio.log")"
data="$home/.local/share/$id"
check_running_in "menu launch" "$data"
cmp -s "$home/scores.dat" "$data/scores.dat" && cmp -s "$home/names.dat" "$data/names.dat" ||
    fail "the old table was not carried over into $data"
[ -f "$home/scores.dat" ] && [ -f "$home/names.dat" ] || fail "the old table left the home directory"

step "terminal start in a directory of its own"
(
    cd "$work/terminal here"
    exec env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" "$root/usr/games/quintor" >/dev/null 2>&1
) &
check_running_in "terminal start" "$work/terminal here"

# Every path in the root but the ones the system keeps changing for itself.
snapshot()
{
    (cd "$chroot_dir" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./home/player/.local \) -prune -o -print | LC_ALL=C sort) >"$1"
}
# The fresh root is a Debian system of the package's release made by debootstrap, where the game runs as a player of
# its own; without the mirror it is an empty root that only dpkg manages, where the game runs
# on this machine's libraries.
in_root() { chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games "$@"; }
pkg()
{
    if [ "$kind" = debian ]; then
        in_root "$@"
    elif [ "$1" = dpkg ]; then
        shift
        dpkg --root="$chroot_dir" "$@"
    else
        shift
        dpkg-query --admindir="$chroot_dir/var/lib/dpkg" "$@"
    fi
}
# Both packages, read from inside the root when dpkg runs there.
install_packages()
{
    if [ "$kind" = debian ]; then
        in_root dpkg --install "${@/#//tmp/}" >/dev/null
    else
        # Its dependencies are this machine's, which dpkg cannot see from there.
        dpkg --root="$chroot_dir" --force-depends --install "${@/#/$build/}" >/dev/null \
            2>"$work/dpkg.log" || { cat "$work/dpkg.log" >&2; return 1; }
    fi
}
as_player()
{
    if [ "$kind" = debian ]; then
        chroot --userspec=player:player "$chroot_dir" env -i HOME=/home/player \
            PATH=/usr/bin:/bin:/usr/games QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime "$@"
    else
        env -i HOME="$chroot_dir/home/player" PATH="$chroot_dir/usr/games:/usr/bin:/bin" \
            QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$@"
    fi
}

if debian_base "$release"; then
    kind=debian
    fresh_root
    chroot_dir=$fresh_dir
    step "fresh Debian $release root $chroot_dir"
    in_root useradd -m player
    in_root install -d -o player -m 700 /tmp/runtime
    in_root apt-get update -q >/dev/null
    cp "$deb" "$dbgsym" "$chroot_dir/tmp"
    # The dependencies come with the first install and stay for the ones that are checked.
    # With a desktop's launcher, an X server and an audio server, for the menu start heard.
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "/tmp/$(basename "$deb")" libglib2.0-bin xvfb xdotool pulseaudio pulseaudio-utils \
        >"$work/apt.log" 2>&1 ||
        { tail "$work/apt.log" >&2; fail "apt-get install"; }
    in_root dpkg --purge quintor >/dev/null
else
    kind=scratch
    echo "check_deb: debootstrap cannot reach $fresh_mirror: checking in a scratch root that only dpkg manages"
    fresh_root empty
    chroot_dir=$fresh_dir
    step "scratch root $chroot_dir"
    mkdir -p "$chroot_dir"/var/lib/dpkg/{info,updates,triggers} "$chroot_dir/home/player"
    touch "$chroot_dir"/var/lib/dpkg/{status,available}
fi
snapshot "$work/before"

install_packages "$(basename "$deb")" || fail "dpkg --install on the fresh root"
pkg dpkg --listfiles quintor | sort >"$work/files"
echo "  installed: $(pkg dpkg-query -W -f='${Package} ${Version} ${Status}' quintor)"
if [ "$kind" = debian ] && in_root sh -c 'ldd /usr/games/quintor | grep "not found"'; then
    fail "libraries missing"
fi
# Up for five seconds and still running when ended: it started.
status=0
as_player sh -c 'cd /tmp && exec timeout 5 quintor' >"$work/start.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "a terminal start ended with status $status: $(cat "$work/start.log")"
status=0
as_player sh -c 'cd /tmp && exec timeout 5 quintor --menu' >"$work/launch.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "a menu start ended with status $status: $(cat "$work/launch.log")"
[ -d "$chroot_dir/home/player/.local/share/$id" ] || fail "no data directory for the player"
[ ! -e "$chroot_dir/home/player/scores.dat" ] || fail "the table landed in the home directory"
if [ "$kind" = debian ]; then
    step "menu entry started by gio on Xvfb, a roll by keys, and the shake heard"
    cp "$(dirname "$0")/menu_heard.sh" "$chroot_dir/tmp/menu_heard.sh"
    status=0
    as_player timeout 60 sh /tmp/menu_heard.sh >"$work/heard.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && echo "  $(tail -1 "$work/heard.log")" ||
        fail "menu start heard (status $status): $(cat "$work/heard.log")"
fi

pkg dpkg --remove quintor >/dev/null || fail "dpkg --remove"
snapshot "$work/removed"
diff "$work/before" "$work/removed" >"$work/diff" || fail "removing left: $(cat "$work/diff")"
install_packages "$(basename "$deb")" "$(basename "$dbgsym")" ||
    fail "dpkg --install of the game and its symbols after a remove"
pkg dpkg --listfiles quintor-dbgsym >>"$work/files"
pkg dpkg --purge quintor-dbgsym quintor >/dev/null || fail "dpkg --purge"
snapshot "$work/purged"
diff "$work/before" "$work/purged" >"$work/diff" || fail "purging left: $(cat "$work/diff")"
while read -r path; do
    [ -d "$chroot_dir$path" ] || [ ! -e "$chroot_dir$path" ] || fail "purging left $path"
done <"$work/files"
pkg dpkg-query -W quintor quintor-dbgsym >/dev/null 2>&1 &&
    fail "dpkg still knows the packages after a purge"
[ -d "$chroot_dir/home/player/.local/share/$id" ] || fail "purging took the player's data"
if [ "$kind" = debian ]; then
    echo "  install, start, remove, purge: checked on Debian $(cat "$chroot_dir/etc/debian_version")"
else
    echo "  install, start, remove, purge: checked in a scratch root (no Debian root: no mirror)"
fi

if [ "$failures" -ne 0 ]; then
    echo "check_deb: $failures failure(s)" >&2
    exit 1
fi
echo "check_deb: all checks passed"
