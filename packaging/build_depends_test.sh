#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's build list is what debian/control's Build-Depends names, build-essential aside:
# Debian takes that one as given, and a package build that names its members is faulty.  The
# debhelper-compat level is a debhelper of that level.
# A build without its tests (the nocheck profile) installs only the Build-Depends not marked
# <!nocheck>: every file a configure without the tests finds, and every font the pictures
# drawn at build time name, has to come from those, and each of those has to give such a
# build something, or it belongs to the tests and is marked.  Which package gives what is
# asked of dpkg on this machine, which has all of the Build-Depends installed.
#   build_depends_test.sh SOURCE_DIR [CMAKE]
set -u
source_dir=$(realpath "${1:?usage: build_depends_test.sh SOURCE_DIR [CMAKE]}")
cmake=${2:-cmake}
. "$source_dir/packaging/fresh_root.sh"
export LC_ALL=C

# One line a package: its name, and "nocheck" when only a build with its tests needs it.
build_depends=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") } on && /^[^ ]/ && !/^Build-Depends/ { exit }
               on { print }' "$source_dir/debian/control" | tr ',' '\n' |
    sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/<!nocheck>/ nocheck/' -e 's/<[^>]*>//g' \
        -e 's/^ *//' -e 's/ *$//' -e 's/^debhelper-compat\( \|$\)/debhelper\1/' | tr -s ' ' | grep -v '^$')
readme=$(readme_packages "$source_dir" | grep -vx build-essential | sort)
control=$(echo "$build_depends" | cut -d' ' -f1 | sort)
[ -n "$readme" ] || { echo "FAIL: no package list in the README" >&2; exit 1; }
readme_only=$(comm -23 <(echo "$readme") <(echo "$control"))
control_only=$(comm -13 <(echo "$readme") <(echo "$control"))
status=0
[ -z "$readme_only" ] || { echo "FAIL: the README names, Build-Depends does not:" $readme_only >&2; status=1; }
[ -z "$control_only" ] || { echo "FAIL: Build-Depends names, the README does not:" $control_only >&2; status=1; }
grep -qx 'build-essential' <(readme_packages "$source_dir") ||
    { echo "FAIL: the README's list leaves out build-essential (g++ and make)" >&2; status=1; }
other=$(echo "$build_depends" | grep -v ' nocheck$' | sort)
tests_only=$(echo "$build_depends" | sed -n 's/ nocheck$//p' | sort)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each installed package with what it depends on, Recommends aside (a build installs without
# them), and the virtual packages it provides.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' '$1 ~ /^ii/' | cut -f2- >"$work/installed"
# Every installed package the named ones bring in, themselves and build-essential's among them.
# Of alternatives, only the first installed one counts, as apt would install that alone.
closure()
{
    awk -F'\t' -v roots="$*" '
        function bare(name) { sub(/^ */, "", name); sub(/[ (:].*/, "", name); return name }
        {
            package = $1; deps[package] = $3; installed[package] = 1
            n = split($2, provided, ",")
            for (i = 1; i <= n; i++) if (bare(provided[i]) != "") providers[bare(provided[i])] = package
        }
        END {
            n = split(roots, queue, " ")
            for (i = 1; i <= n; i++) wanted[queue[i]] = 1
            for (i = 1; i <= n; i++) {
                name = queue[i]
                if (!(name in installed)) continue
                seen[name] = 1
                m = split(deps[name], parts, ",")
                for (j = 1; j <= m; j++) {
                    k = split(parts[j], alts, "|")
                    for (a = 1; a <= k; a++) {
                        d = bare(alts[a])
                        if (!(d in installed) && (d in providers)) d = providers[d]
                        if (d in installed) { if (!(d in wanted)) { wanted[d] = 1; queue[++n] = d }; break }
                    }
                }
            }
            for (name in seen) print name
        }' "$work/installed" | sort
}

# What a build without its tests looks for, as debian/rules configures it, and the font files
# of the families the pictures drawn at build time name.
"$cmake" -S "$source_dir" -B "$work/build" -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
    { tail "$work/configure.log" >&2; echo "FAIL: no configure without the tests" >&2; exit 1; }
{
    sed -n 's/^CMAKE_COMMAND:INTERNAL=//p; s/^[A-Za-z0-9_]*:\(FILE\)\{0,1\}PATH=\(\/.*\)/\2/p' \
        "$work/build/CMakeCache.txt"
    grep -ho 'font-family="[^"]*"' "$source_dir"/assets/pictures/*.svg | cut -d'"' -f2 | sort -u |
        while IFS= read -r family; do
            files=$(fc-list "$family" file 2>/dev/null | sed 's/: *$//')
            [ -n "$files" ] || files=$(find /usr/share/fonts -iname "$(echo "$family" | tr -d ' ')*")
            [ -n "$files" ] || echo "FAIL: no font installed for \"$family\", which the pictures name" >&2
            echo "$files"
        done
} | sort -u >"$work/found"
# A file and its one owner; a directory that many packages share tells nothing.
while IFS= read -r path; do
    [ -e "$path" ] || continue
    owners=$(dpkg -S "$path" 2>/dev/null | sed -n "s|: $path\$||p" | tr ',' '\n' | sed 's/^ *//; s/:.*//')
    [ "$(echo "$owners" | grep -c .)" = 1 ] && printf '%s\t%s\n' "$owners" "$path"
done <"$work/found" | sort -u >"$work/owned"
[ -s "$work/owned" ] || { echo "FAIL: dpkg owns nothing the configure found" >&2; exit 1; }

closure build-essential $other >"$work/given"
closure $tests_only >"$work/tests"
while IFS=$'\t' read -r owner path; do
    if ! grep -qx "$owner" "$work/given" && grep -qx "$owner" "$work/tests"; then
        echo "FAIL: a build without its tests needs $path ($owner), which only Build-Depends marked <!nocheck> bring in" >&2
        status=1
    fi
done <"$work/owned"
for package in $other; do
    [ "$package" != debhelper ] || continue
    closure "$package" | grep -qxF -f <(cut -f1 "$work/owned") ||
        { echo "FAIL: a build without its tests needs nothing of $package: mark it <!nocheck>" >&2; status=1; }
done
exit $status
