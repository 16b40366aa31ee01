#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the game's own build in build/
# (g++), then the same tests built with clang, AddressSanitizer and UBSan in build-sanitize/;
# then bot runs of both builds must play alike; last, the browser build in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The folders of src/ include each other only downward, in this order from the bottom up.
layers=(platform engine persistence frame world objectives,shop run screens main)
if [ -x ../shared/tools/layers ]; then
  ../shared/tools/layers "${layers[@]}"
else
  echo "note: ../shared/tools/layers is not beside this checkout; the folder order is not checked" >&2
fi

# Every C++ file keeps the layout of the repository's .clang-format.
find src tests tools bench fuzz -name '*.cpp' -o -name '*.hpp' -o -name '*.h' |
  xargs clang-format --dry-run --Werror

bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The sanitizer build is clang's: its UBSan also checks floats cast to ints, and a second
# compiler shows any random draws whose order the compiler picks. A cache made with another
# compiler is started afresh (a changed compiler would drop the options below).
if [ -f build-sanitize/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-sanitize/CMakeCache.txt; then
  rm -rf build-sanitize
fi
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLACIMO_SANITIZE=ON -DGLACIMO_BENCH=OFF
cmake --build build-sanitize -j "$(bash scripts/jobs.sh)"
# The window test needs no second run: it drives the program of build/.
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E "DesktopWindow|DesktopScreens|DesktopShop|DesktopMoving|DesktopReplay")

# A short bot session of every episode, enemies and hazards and all, with every upgrade and with
# none, under the sanitizers: any report fails the script. The g++ build plays the same sessions,
# and each run's line (its end, and a digest of where every entity was on every frame) must be
# the same in both builds. The summary line's frame costs differ and are left out. The sessions
# run side by side, one a core.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sessions=()
for episode in 1 2 3 4; do
  for upgrades in all none; do sessions+=("$episode $upgrades"); done
done
# The entity limit catches a runaway, not a busy moment: under stop-time every dust puff stays
# in the air, and the castle's runs with every upgrade peak at about 660 for some seeds.
play_session() {  # episode upgrades: both builds' output into $work
  local out=$work/$1-$2 status=0
  local session=(--episode "$1" --runs 3 --seed 5 --upgrades "$2" --max-frames 3600
    --max-entities 1000)
  local draw=()  # drawn once, with the upgrades; the other sessions play undrawn, which is quicker
  if [ "$2" = none ]; then draw=(--no-draw); fi
  build-sanitize/autoplay "${session[@]}" "${draw[@]}" >"$out.clang" 2>"$out.report" || status=$?
  echo "$status" >"$out.status"
  build/autoplay "${session[@]}" --no-draw >"$out.gcc" 2>&1 || true
}
for s in "${sessions[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  read -r episode upgrades <<<"$s"
  play_session "$episode" "$upgrades" &
done
wait
for s in "${sessions[@]}"; do
  read -r episode upgrades <<<"$s"
  out=$work/$episode-$upgrades
  if [ "$(cat "$out.status")" != 0 ] || grep -qE "runtime error|Sanitizer" "$out.report"; then
    cat "$out.report" >&2
    echo "autoplay of episode $episode (upgrades: $upgrades) under the sanitizers failed" >&2
    exit 1
  fi
  gcc_runs=$(grep '^run ' "$out.gcc" || true)
  clang_runs=$(grep '^run ' "$out.clang" || true)
  if [ -z "$gcc_runs" ] || [ "$gcc_runs" != "$clang_runs" ]; then
    {
      echo "episode $episode (upgrades: $upgrades) plays differently in the two builds"
      echo "build/ (g++):"
      echo "${gcc_runs:-$(cat "$out.gcc")}"
      echo "build-sanitize/ (clang):"
      grep '^run ' "$out.clang" || true
    } >&2
    exit 1
  fi
done

# The browser's build (Emscripten: clang, musl's maths, libc++) plays the same bot sessions as
# the desktop's, frame by frame: daily shafts, ghosts and replays rely on it.
bash scripts/cross_build_check.sh

# Last, the game as a web page, played in a real browser (it installs what it needs, and skips,
# saying so, only when the browser cannot be installed).
bash scripts/web_test.sh
echo "Every test passed; the g++, clang and browser builds play the bot's runs alike."
