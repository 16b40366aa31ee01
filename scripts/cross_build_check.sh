#!/usr/bin/env bash
# The browser's build plays the desktop's runs. The autoplayer built with Emscripten (clang,
# musl's maths, libc++) and run under node plays the bot sessions that close scripts/test.sh:
# every episode, with every upgrade and with none, three runs from a fixed seed. Each run's
# line (its end, and a digest of where every entity was on every frame) must be the same as
# the desktop's build/autoplay prints. The sessions with every upgrade are drawn in the browser's
# build and not on the desktop, so that nothing drawn may steer play unseen.
#
# On a difference it names the episode, the upgrades and the seed, plays that run again in both
# builds frame by frame, and names the first frame where they part and the entities there.
# It installs what it needs, builds build/autoplay if it is missing and the node autoplayer
# into build-web/.
#   bash scripts/cross_build_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web_lib.sh
jobs=$(bash scripts/jobs.sh)

bash scripts/install-deps.sh
web_apt emcc:emscripten node:nodejs cmake:cmake make:make
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quietly() {  # command...: its output only if it fails
  "$@" >"$work/log" 2>&1 || {
    cat "$work/log" >&2
    echo "cross_build_check: could not build: $*" >&2
    exit 1
  }
}
if [ ! -f build/CMakeCache.txt ]; then
  quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
quietly cmake --build build -j "$jobs" --target autoplay
quietly emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
quietly cmake --build build-web -j "$jobs" --target autoplay_node

desktop=(build/autoplay)
browser=(node build-web/autoplay_node.js)

sessions=()
for episode in 1 2 3 4; do
  for upgrades in all none; do sessions+=("$episode $upgrades"); done
done
session_options() {  # episode upgrades
  echo --episode "$1" --upgrades "$2" --max-frames 3600 --max-entities 1000
}
play_session() {  # episode upgrades: both builds' output and status into $work
  local out=$work/$1-$2 draw=--no-draw
  [ "$2" = all ] && draw=
  # shellcheck disable=SC2046
  "${desktop[@]}" $(session_options "$1" "$2") --runs 3 --seed 5 --no-draw >"$out.desktop" 2>&1 ||
    echo $? >"$out.desktop-status"
  # shellcheck disable=SC2046
  "${browser[@]}" $(session_options "$1" "$2") --runs 3 --seed 5 $draw >"$out.browser" 2>&1 ||
    echo $? >"$out.browser-status"
}
for s in "${sessions[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  read -r episode upgrades <<<"$s"
  play_session "$episode" "$upgrades" &
done
wait

# Where one run parts: both builds trace it, and the first line that differs falls in a frame.
first_parting() {  # episode upgrades seed
  local d=$work/trace.desktop b=$work/trace.browser
  # shellcheck disable=SC2046
  "${desktop[@]}" $(session_options "$1" "$2") --runs 1 --seed "$3" --no-draw --trace 2>&1 |
    grep -v '^summary \|^allocations ' >"$d" || true
  # shellcheck disable=SC2046
  "${browser[@]}" $(session_options "$1" "$2") --runs 1 --seed "$3" --no-draw --trace 2>&1 |
    grep -v '^summary \|^allocations ' >"$b" || true
  local line  # cmp says "... differ: byte B, line L"
  line=$(cmp "$d" "$b" 2>/dev/null | sed -n 's/.*, line \([0-9]*\).*/\1/p' || true)
  if [ -z "$line" ]; then
    echo "  played alone, seed $3 plays alike in both builds: the difference comes from the runs before it"
    return
  fi
  if sed -n "${line}p" "$d" | grep -q '^run '; then
    echo "  every frame's places agree; the run's own figures differ:"
    diff <(grep '^run ' "$d") <(grep '^run ' "$b") | grep '^[<>]' | sed 's/^/  /' || true
    return
  fi
  local frame
  frame=$(head -n "$line" "$d" | grep '^frame ' | tail -n 1 | awk '{ print $2 }' || true)
  if [ -z "$frame" ]; then
    echo "  the builds part before the first frame:"
    diff <(head -n "$line" "$d") <(head -n "$line" "$b") | head -n 20 | sed 's/^/  /' || true
    return
  fi
  echo "  the first frame where they part: frame $frame (< the desktop's, > the browser's; x and y in hexadecimal):"
  block() { awk -v f="$frame" '$1 == "frame" { on = ($2 == f) } on' "$1"; }
  diff <(block "$d") <(block "$b") | grep '^[<>]' | head -n 20 | sed 's/^/  /' || true
}

failed=0
for s in "${sessions[@]}"; do
  read -r episode upgrades <<<"$s"
  out=$work/$episode-$upgrades
  for side in desktop browser; do
    if [ -f "$out.$side-status" ]; then
      echo "episode $episode (upgrades: $upgrades): the $side build's autoplay failed (exit status $(cat "$out.$side-status")):" >&2
      tail -n 20 "$out.$side" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] || continue
  desktop_runs=$(grep '^run ' "$out.desktop" || true)
  browser_runs=$(grep '^run ' "$out.browser" || true)
  if [ -z "$desktop_runs" ] || [ "$desktop_runs" != "$browser_runs" ]; then
    failed=1
    {
      echo "episode $episode (upgrades: $upgrades) plays differently in the browser's build and the desktop's"
      echo "build/autoplay (g++, glibc, libstdc++):"
      echo "${desktop_runs:-$(cat "$out.desktop")}"
      echo "build-web/autoplay_node.js (Emscripten: clang, musl, libc++):"
      echo "${browser_runs:-$(cat "$out.browser")}"
      seed=$(diff <(echo "$desktop_runs") <(echo "$browser_runs") | grep -o 'seed=[0-9]*' |
        head -n 1 | cut -d= -f2 || true)
      if [ -n "$seed" ]; then
        echo "seed $seed is the first run that differs"
        first_parting "$episode" "$upgrades" "$seed"
      fi
    } >&2
    break
  fi
done
if [ "$failed" != 0 ]; then
  echo "cross_build_check: the browser's build does not play the desktop's runs" >&2
  exit 1
fi
echo "The browser's build (Emscripten under node) plays the bot's runs of every episode as the desktop's does."
