#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's build list is what debian/control's Build-Depends names, build-essential aside:
# Debian takes that one as given, and a package build that names its members is faulty.  The
# debhelper-compat level is a debhelper of that level.
#   build_depends_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "${1:?usage: build_depends_test.sh SOURCE_DIR}")
. "$source_dir/packaging/fresh_root.sh"
readme=$(readme_packages "$source_dir" | grep -vx build-essential | sort)
control=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") } on && /^[^ ]/ && !/^Build-Depends/ { exit }
               on { print }' "$source_dir/debian/control" |
    tr ',' '\n' | sed -e 's/[[(].*//' -e 's/ //g' -e 's/^debhelper-compat$/debhelper/' | grep -v '^$' | sort)
[ -n "$readme" ] || { echo "FAIL: no package list in the README" >&2; exit 1; }
readme_only=$(comm -23 <(echo "$readme") <(echo "$control"))
control_only=$(comm -13 <(echo "$readme") <(echo "$control"))
status=0
[ -z "$readme_only" ] || { echo "FAIL: the README names, Build-Depends does not:" $readme_only >&2; status=1; }
[ -z "$control_only" ] || { echo "FAIL: Build-Depends names, the README does not:" $control_only >&2; status=1; }
grep -qx 'build-essential' <(readme_packages "$source_dir") ||
    { echo "FAIL: the README's list leaves out build-essential (g++ and make)" >&2; status=1; }
exit $status
