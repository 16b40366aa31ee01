#!/usr/bin/env bash
# Runs the real tools with command lines they cannot use and checks that each stops with the
# expected exit status and a message naming the argument; then that good edge values still work
# and that a picture failing to be written mid-run is not hidden behind a zero status.
#   command_line_test.sh PATH_TO_AUTOPLAY PATH_TO_SCREENSHOT
set -u
autoplay=$1
screenshot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS STDERR_PATTERN COMMAND...; an empty pattern wants nothing on stderr.
expect() {
  local status=$1 pattern=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local said=yes
  if [ -z "$pattern" ]; then
    [ -s "$work/err" ] && said=no
  else
    grep -qE -- "$pattern" "$work/err" || said=no
  fi
  if [ "$got" -ne "$status" ] || [ "$said" = no ]; then
    echo "FAIL: $* -> exit $got (wanted $status), stderr:"
    sed 's/^/    /' "$work/err"
    echo "    wanted it to match: $pattern"
    failures=$((failures + 1))
  fi
}

mkdir "$work/folder"
# A file where a folder should be.
touch "$work/file"

expect 2 '^autoplay: --runs: "10x" is not a whole number$' "$autoplay" --runs 10x
expect 2 '^autoplay: --runs: "4294967297" is more than' "$autoplay" --runs 4294967297
expect 2 '^autoplay: --runs: "-3" is less than 1$' "$autoplay" --runs -3
expect 2 '^autoplay: --runs: the value is missing$' "$autoplay" --episode 2 --runs
expect 2 '^autoplay: --runs: the value is empty$' "$autoplay" --runs ""
expect 2 '^autoplay: --episode: "5" is not in 1..4$' "$autoplay" --episode 5
expect 2 '^autoplay: --seed: "18446744073709551616" is more than 18446744073709551615$' \
  "$autoplay" --seed 18446744073709551616
expect 2 '^autoplay: --seed: "-1" is less than 0$' "$autoplay" --seed -1
expect 2 '^autoplay: --max-frames: "0" is less than 1$' "$autoplay" --max-frames 0
expect 2 '^autoplay: --slow-us: "0" is less than 1$' "$autoplay" --slow-us 0
# Every frame takes longer than a microsecond: each is told, numbered within its run.
expect 0 '^slow seed=7 frame=3 update_us=[0-9.]+ draw_us=[0-9.]+$' \
  "$autoplay" --seed 7 --runs 1 --max-frames 3 --slow-us 1
expect 2 '^autoplay: --max-entities: "1e3" is not a whole number$' "$autoplay" --max-entities 1e3
expect 2 '^autoplay: --shot-every: needs --shots$' "$autoplay" --shot-every 5
expect 2 '^autoplay: "--speed": unknown option$' "$autoplay" --speed 3
expect 2 '^autoplay: --upgrades: "some" is not all or none$' "$autoplay" --upgrades some
expect 2 '^autoplay: --shots: cannot write ".*/missing/shot_00000.png": its folder does not' \
  "$autoplay" --shots "$work/missing/shot"
expect 2 '^autoplay: --shots: cannot write ".*/file/shot_00000.png"' \
  "$autoplay" --shots "$work/file/shot"
expect 2 '^autoplay: --shots: ".*/folder" is a folder' "$autoplay" --shots "$work/folder"
expect 2 '^usage: autoplay ' "$autoplay" --runs 10x
expect 2 '^autoplay: --data: ".*/nothere" does not exist$' "$autoplay" --data "$work/nothere"
expect 2 '^autoplay: --data: ".*/file" is not a folder$' "$autoplay" --data "$work/file"
expect 2 '^autoplay: --data: given twice$' "$autoplay" --data "$work/folder" --data "$work/folder"

expect 2 '^screenshot: FRAMES: "10x" is not a whole number$' "$screenshot" "$work/a.png" 10x
expect 2 '^screenshot: FRAMES: "0" is less than 1$' "$screenshot" "$work/a.png" 0
expect 2 '^screenshot: FRAMES: missing$' "$screenshot" "$work/a.png"
expect 2 '^screenshot: "--scale": unknown option$' "$screenshot" --scale 2 "$work/a.png" 10
expect 2 '^screenshot: "more": one argument too many$' "$screenshot" "$work/a.png" 10 "1 quit" more
expect 2 "^screenshot: SCRIPT: script item 2 \('3x tap enter'\): '3x' is not a frame number$" \
  "$screenshot" "$work/a.png" 10 "1 tap 3; 3x tap enter"
expect 2 "^screenshot: SCRIPT: script item 1 \('1 hop'\): unknown action 'hop'$" \
  "$screenshot" "$work/a.png" 10 "1 hop"
expect 2 '^screenshot: SCRIPT: has no items$' "$screenshot" "$work/a.png" 10 " ; "
expect 2 '^screenshot: OUT.png: cannot write ".*/missing/a.png": its folder does not exist$' \
  "$screenshot" "$work/missing/a.png" 10
expect 2 '^screenshot: OUT.png: cannot write ".*/folder": it is a folder$' \
  "$screenshot" "$work/folder" 10
expect 2 '^screenshot: OUT.png: cannot write "/proc/' "$screenshot" /proc/glacimo.png 10
# The save folder to play against must be there and be a folder; it is never made.
expect 2 '^screenshot: --data: the value is missing$' "$screenshot" "$work/a.png" 10 --data
expect 2 '^screenshot: --data: the value is empty$' "$screenshot" --data "" "$work/a.png" 10
expect 2 '^screenshot: --data: ".*/nothere" does not exist$' \
  "$screenshot" --data "$work/nothere" "$work/a.png" 10
[ -e "$work/nothere" ] && { echo "FAIL: --data made the folder"; failures=$((failures + 1)); }
expect 2 '^screenshot: --data: ".*/file" is not a folder$' \
  "$screenshot" --data "$work/file" "$work/a.png" 10
expect 2 '^screenshot: --data: given twice$' \
  "$screenshot" --data "$work/folder" --data "$work/folder" "$work/a.png" 10
if [ -e "$work/a.png" ]; then
  echo "FAIL: a refused command line wrote a picture"
  failures=$((failures + 1))
fi

# A read-only folder, which root can write to all the same: tried as nobody where that works.
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
if [ "$(id -u)" -eq 0 ] && as_nobody test -x "$screenshot" 2>/dev/null; then
  mkdir "$work/locked" && chmod 755 "$work" && chmod 555 "$work/locked"
  expect 2 '^screenshot: OUT.png: cannot write ".*/locked/a.png": Permission denied$' \
    as_nobody "$screenshot" "$work/locked/a.png" 10
  mkdir "$work/open" && chmod 777 "$work/open"
  expect 2 '^screenshot: --data: ".*/locked" is not writable: Permission denied$' \
    as_nobody "$screenshot" --data "$work/locked" "$work/open/a.png" 10
  [ -e "$work/open/a.png" ] && { echo "FAIL: a refused save folder wrote a picture"; failures=$((failures + 1)); }
fi

# The ends of the ranges are good values: every 64-bit seed, and seeds count on round past 2^64.
expect 0 '' "$autoplay" --seed 18446744073709551615 --runs 2 --max-frames 5 --no-draw
grep -q 'seed=18446744073709551615 ' "$work/out" && grep -q 'seed=0 ' "$work/out" ||
  { echo "FAIL: the seeds after 2^64-1:"; cat "$work/out"; failures=$((failures + 1)); }
expect 0 '' "$screenshot" "$work/a.png" 1
[ -s "$work/a.png" ] || { echo "FAIL: no picture written"; failures=$((failures + 1)); }
# Played against a save folder, the game keeps its saves there: the first start's statistics.
mkdir "$work/saves"
expect 0 '' "$screenshot" --data "$work/saves" "$work/b.png" 5 "1 tap enter"
[ -s "$work/saves/set.vkd" ] && [ -s "$work/b.png" ] ||
  { echo "FAIL: nothing saved in the --data folder"; failures=$((failures + 1)); }

# Runs on a save folder book there as the game does, and the summary gives the longest frame.
mkdir "$work/runs"
expect 0 "" "$autoplay" --data "$work/runs" --runs 2 --no-draw
grep -qE 'frame_max_us=[0-9]' "$work/out" ||
  { echo "FAIL: no frame_max_us in the summary"; failures=$((failures + 1)); }
[ -s "$work/runs/set.vkd" ] && [ -s "$work/runs/stats.vkd" ] ||
  { echo "FAIL: the runs saved nothing in the --data folder"; failures=$((failures + 1)); }

# A picture that cannot be written mid-run (a folder stands where it is made) fails the run.
mkdir "$work/shot_00002.png.tmp"
expect 1 '^autoplay: could not write ".*/shot_00002.png"$' \
  "$autoplay" --shots "$work/shot" --shot-every 2 --max-frames 10

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
