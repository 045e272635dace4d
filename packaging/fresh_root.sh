# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks that run in a fresh Debian root; needs root.
#  - own_mounts "$@" first runs the calling script again in a mount namespace of its own, so
#    that no mount it makes outlives it, however it ends;
#  - debian_base RELEASE makes the debootstrap base of that release in $fresh_base once (from
#    $fresh_mirror) and says whether it is there;
#  - fresh_root makes a root in a new temporary directory outside the source tree (a copy of
#    the base, or empty with "empty"), leaves its path in fresh_dir, and end_fresh_root, for
#    the caller's EXIT trap (which bash runs on a hang-up, an interrupt or a TERM too), undoes
#    its mounts and removes it;
#  - readme_packages SOURCE_DIR prints the packages of the README's apt-get line.
# The base is kept between runs in $CHROOT_BASE, /var/tmp/quintor-RELEASE-base by default.
fresh_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
fresh_base=${CHROOT_BASE:-/var/tmp/quintor-bookworm-base}
fresh_dir=

own_mounts()
{
    [ -z "${QUINTOR_OWN_MOUNTS:-}" ] || return 0
    export QUINTOR_OWN_MOUNTS=1
    unshare --mount --propagation private true 2>/dev/null ||
        exec unshare --mount --propagation unchanged bash -c "$(declare -f own_root); own_root \"\$@\"" \
            own_root bash "$0" "$@"
    exec unshare --mount --propagation private bash "$0" "$@"
}

# In a chroot whose / is no mount point, no mount there can be made private.  Its root, bound
# onto a directory that is there anyway (so that nothing is left behind), is a mount point of
# this namespace's own, and the script goes on inside it.  A root shared with the system
# outside would take that mount out there too: that one is undone at once, and refused.
own_root()
{
    mount --rbind / /tmp || return 1
    if awk '$5 == "/tmp" && / shared:/ { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        umount -R /tmp
        echo "own_mounts: this root's mount is shared with the system outside it: bind it onto itself privately before entering it" >&2
        return 1
    fi
    mount --make-rprivate /tmp &&
        exec chroot /tmp sh -c 'cd "$1" && shift && exec unshare --mount --propagation private "$@"' \
            sh "$PWD" "$@"
}

debian_base()
{
    local release=${1:?debian_base RELEASE}
    fresh_base=${CHROOT_BASE:-/var/tmp/quintor-$release-base}
    [ ! -d "$fresh_base" ] || return 0
    echo "== debootstrap $release from $fresh_mirror into $fresh_base"
    rm -rf --one-file-system "$fresh_base.partial"
    if debootstrap --variant=minbase "$release" "$fresh_base.partial" "$fresh_mirror" \
        >"$fresh_base.log" 2>&1; then
        mv "$fresh_base.partial" "$fresh_base"
    else
        tail -3 "$fresh_base.log" >&2
        rm -rf --one-file-system "$fresh_base.partial"
        return 1
    fi
}

fresh_root()
{
    fresh_dir=$(mktemp -d "${TMPDIR:-/var/tmp}/quintor-root.XXXXXX")
    [ "${1:-}" != empty ] || return 0
    cp -a "$fresh_base/." "$fresh_dir"
    cp /etc/resolv.conf "$fresh_dir/etc/resolv.conf"
    mount -t proc proc "$fresh_dir/proc"
}

end_fresh_root()
{
    [ -n "$fresh_dir" ] || return 0
    # Deepest first; rm then keeps to the root's own file system whatever is left.
    findmnt -ln -o TARGET | awk -v d="$fresh_dir" 'index($0, d "/") == 1' | sort -r |
        while IFS= read -r mounted; do umount -l "$mounted" || true; done
    rm -rf --one-file-system "$fresh_dir"
    fresh_dir=
}

# The README's apt-get line, with its continuations.
readme_packages()
{
    awk '
        /^    apt-get install/ { listing = 1 }
        listing { line = $0; sub(/\\$/, "", line); printf "%s ", line; if ($0 !~ /\\$/) exit }
    ' "$1/README.md" | tr -s ' ' '\n' | grep -v -e '^apt-get$' -e '^install$' -e '^-' -e '^$'
}
