#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the menu's launch step against a stand-in game, in scratch homes whose paths hold
# blanks and quotes, and checks where the game is started and what becomes of an old table.
#   launch_test.sh LAUNCHER SCRATCH_DIR
set -u
launcher=${1:?usage: launch_test.sh LAUNCHER SCRATCH_DIR}
scratch=${2:?usage: launch_test.sh LAUNCHER SCRATCH_DIR}
failures=0

fail()
{
    echo "FAIL [$case]: $*" >&2
    failures=$((failures + 1))
}

rm -rf -- "$scratch"
mkdir -p -- "$scratch"
root=$(cd -- "$scratch" && pwd -P)
# The launch step finds the game beside itself, wherever the two are installed.
bin="$root/bin dir \"it's\""
mkdir -p -- "$bin"
cp -- "$launcher" "$bin/quintor-launch"
cat >"$bin/quintor" <<'EOF'
#!/bin/sh
pwd -P >"$RECORD"
for arg; do printf '[%s]\n' "$arg" >>"$RECORD"; done
exit 7
EOF
chmod +x -- "$bin/quintor-launch" "$bin/quintor"
export RECORD="$root/record"

# Starts a new scratch home for the case named.
new_case()
{
    case=$1
    home="$root/$case/the \"home\" of o'neil"
    mkdir -p -- "$home"
    rm -f -- "$RECORD"
}

# Launches from an unrelated directory, as a desktop would, with the umask given; the rest are
# variable assignments for the environment.
start="$root/start"
mkdir -p -- "$start"
launch()
{
    mask=$1
    shift
    (cd -- "$start" && umask "$mask" && env -u XDG_DATA_HOME HOME="$home" "$@" "$bin/quintor-launch" \
        "two words" "it's \"quoted\"" >"$root/out" 2>"$root/err")
    status=$?
    [ "$status" -eq 7 ] || fail "the game's exit status became $status"
}

started_in()
{
    expected=$(cd -- "$1" 2>/dev/null && pwd -P) || { fail "no directory $1"; return; }
    [ "$(sed -n 1p "$RECORD" 2>/dev/null)" = "$expected" ] ||
        fail "started in '$(sed -n 1p "$RECORD" 2>/dev/null)', not '$expected'"
    [ "$(sed -n '2,$p' "$RECORD")" = "$(printf '%s\n' '[two words]' "[it's \"quoted\"]")" ] ||
        fail "the arguments arrived as: $(sed -n '2,$p' "$RECORD")"
}

mode_of() { stat -c %a -- "$1"; }

same_file() { cmp -s -- "$1" "$2" || fail "$2 is not a copy of $1"; }

old_table()
{
    printf '"ann","bob"\n' >"$home/names.dat"
    printf '120,90\n' >"$home/scores.dat"
}

new_case default-place
launch 022
data="$home/.local/share/org.orvelgames.Quintor"
started_in "$data"
[ "$(mode_of "$data")" = 755 ] || fail "made with mode $(mode_of "$data") under umask 022"
[ ! -s "$root/err" ] || fail "said: $(cat "$root/err")"

new_case own-data-home
launch 077 XDG_DATA_HOME="$home/my \"data\" it's"
data="$home/my \"data\" it's/org.orvelgames.Quintor"
started_in "$data"
[ "$(mode_of "$data")" = 700 ] || fail "made with mode $(mode_of "$data") under umask 077"

new_case relative-data-home
launch 022 XDG_DATA_HOME=relative
started_in "$home/.local/share/org.orvelgames.Quintor"
[ ! -e "$start/relative" ] || fail "made a directory from a relative XDG_DATA_HOME"

new_case old-table-carried-once
old_table
launch 022
data="$home/.local/share/org.orvelgames.Quintor"
started_in "$data"
same_file "$home/scores.dat" "$data/scores.dat"
same_file "$home/names.dat" "$data/names.dat"
[ -z "$(find "$data" -name '.*' ! -name . -print)" ] || fail "left $(ls -A "$data")"
printf '200\n' >"$data/scores.dat"
launch 022
[ "$(cat "$data/scores.dat")" = 200 ] || fail "the newer table was overwritten by the old one"
[ "$(cat "$home/scores.dat")" = "120,90" ] || fail "the old table was changed"

new_case half-an-old-table
printf '120\n' >"$home/scores.dat"
launch 022
data="$home/.local/share/org.orvelgames.Quintor"
[ ! -e "$data/scores.dat" ] || fail "a table without names was carried over"

new_case data-directory-holds-names-only
old_table
data="$home/.local/share/org.orvelgames.Quintor"
mkdir -p -- "$data"
printf '"cy"\n' >"$data/names.dat"
launch 022
[ ! -e "$data/scores.dat" ] || fail "the old table was mixed into the one there"
[ "$(cat "$data/names.dat")" = '"cy"' ] || fail "the names there were replaced"

# A carry-over killed between its two renames leaves the names alone, a copy of the old ones:
# the next start completes the pair from the home directory.
new_case carry-over-interrupted
old_table
data="$home/.local/share/org.orvelgames.Quintor"
mkdir -p -- "$data"
cp -p -- "$home/names.dat" "$data/names.dat"
launch 022
same_file "$home/scores.dat" "$data/scores.dat"
same_file "$home/names.dat" "$data/names.dat"

# A regular file where the directory should be: it cannot be made, even by root.
new_case data-directory-cannot-be-made
printf 'not a directory\n' >"$home/blocked"
old_table
launch 022 XDG_DATA_HOME="$home/blocked"
started_in "$home"
[ -s "$root/err" ] || fail "fell back to the home directory without a word"
[ "$(cat "$home/blocked")" = "not a directory" ] || fail "the file in the way was changed"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
rm -rf -- "$scratch"
