# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks that run in a fresh Debian 12 root; needs root.
#  - own_mounts "$@" first runs the calling script again in a mount namespace of its own, so
#    that no mount it makes outlives it, however it ends;
#  - debian_base makes the debootstrap base in $fresh_base once (from $fresh_mirror) and says
#    whether it is there;
#  - fresh_root makes a root in a new temporary directory outside the source tree (a copy of
#    the base, or empty with "empty"), leaves its path in fresh_dir, and end_fresh_root, for
#    the caller's EXIT trap (which bash runs on a hang-up, an interrupt or a TERM too), undoes
#    its mounts and removes it.
# The base is kept between runs in $CHROOT_BASE, /var/tmp/quintor-bookworm-base by default.
fresh_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
fresh_base=${CHROOT_BASE:-/var/tmp/quintor-bookworm-base}
fresh_dir=

own_mounts()
{
    [ -n "${QUINTOR_OWN_MOUNTS:-}" ] ||
        exec env QUINTOR_OWN_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
}

debian_base()
{
    [ ! -d "$fresh_base" ] || return 0
    echo "== debootstrap bookworm from $fresh_mirror into $fresh_base"
    rm -rf --one-file-system "$fresh_base.partial"
    if debootstrap --variant=minbase bookworm "$fresh_base.partial" "$fresh_mirror" \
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
