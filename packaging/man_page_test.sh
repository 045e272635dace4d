#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page as man shows it on a terminal of 80 columns: dated by the newest entry of
# debian/changelog; FILES names every file the README's Files section names, ENVIRONMENT every
# variable named there and every one the game's own code reads; no path or variable is broken
# across two lines; groff warns of nothing.
#   man_page_test.sh MANUAL_PAGE SOURCE_DIR [MAN]
set -u
page=${1:?usage: man_page_test.sh MANUAL_PAGE SOURCE_DIR [MAN]}
source_dir=${2:?usage: man_page_test.sh MANUAL_PAGE SOURCE_DIR [MAN]}
man=${3:-man}
# man and groff speak, and hyphenate, as they do in English.
export LC_ALL=C MANWIDTH=80
unset MANPAGER PAGER MAN_KEEP_FORMATTING
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The changelog's trailer line gives the day as it was written there, in its own time zone.
written=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date | awk '{ print $2, $3, $4 }')
expected=$(date -u -d "$written" +%F) || { fail "no date in debian/changelog"; exit 1; }
dated=$(awk '$1 == ".TH" { print $4; exit }' "$page")
[ "$dated" = "$expected" ] || fail "the page is dated '$dated', the changelog's newest entry $expected"

shown=$("$man" -l "$page" 2>/dev/null) || { fail "man cannot show $page"; exit 1; }
warnings=$("$man" --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
section()
{
    echo "$shown" | awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on'
}
files=$(section FILES)
environment=$(section ENVIRONMENT)
[ -n "$files" ] || fail "no FILES section"
[ -n "$environment" ] || fail "no ENVIRONMENT section"

readme_files=$(awk '/^## / { on = ($0 == "## Files"); next } on' "$source_dir/README.md" |
    grep -o '`[^`]*`' | tr -d '`' | sort -u)
[ -n "$readme_files" ] || fail "no Files section in the README"
while IFS= read -r name; do
    case $name in
    *' '*) ;;
    *[./]*)
        echo "$files" | grep -qF -- "$name" || fail "FILES leaves out $name, which the README names" ;;
    *[A-Z]_[A-Z]*)
        echo "$environment" | grep -qw -- "$name" || fail "ENVIRONMENT leaves out $name, which the README names" ;;
    esac
done <<<"$readme_files"

# What the game's own code reads of its environment, by name.
read_here=$(grep -rhoE '\b(std::getenv|getenv|qgetenv|qEnvironmentVariable[A-Za-z]*)\("[A-Z_0-9]+"' \
    "$source_dir"/ui "$source_dir"/game "$source_dir"/scores "$source_dir"/common | cut -d'"' -f2 | sort -u)
[ -n "$read_here" ] || fail "no variable read in the game's code: the search has gone wrong"
# And what Qt and libpulse read for it, through which the README, the tests and a desktop
# choose where the board and the sound go.
libraries="DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM QT_SCALE_FACTOR PULSE_SERVER
           DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON"
for variable in $read_here $libraries; do
    echo "$environment" | grep -qE "^ {7}$variable\$|^ {7}$variable " ||
        fail "ENVIRONMENT does not describe $variable, which the game or its libraries read"
done

# A line that ends in a hyphen inside a word holding a path's or a variable's characters.
broken=$(echo "$shown" | awk '
    previous != "" { n = split($0, words, " "); sub(/[.,;:)]+$/, "", words[1]); print previous "|" words[1]; previous = "" }
    /[A-Za-z0-9_]-$/ { n = split($0, words, " "); previous = words[n] }' |
    grep -E '[/._$~]' || true)
[ -z "$broken" ] || fail "a path or name is broken across lines at 80 columns:" $broken
exit $status
