#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the game's own build in build/,
# then the same tests built with AddressSanitizer and UBSan in build-sanitize/.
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

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLACIMO_SANITIZE=ON \
  -DGLACIMO_BENCH=OFF
cmake --build build-sanitize -j "$(bash scripts/jobs.sh)"
# The window test needs no second run: it drives the program of build/.
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E DesktopWindow)

# A short bot session of every episode, enemies and hazards and all, under the sanitizers:
# any report fails the script.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for episode in 1 2 3 4; do
  report=$(mktemp)
  if ! build-sanitize/autoplay --episode "$episode" --runs 3 --seed 5 --upgrades all \
      --max-frames 3600 --max-entities 600 >/dev/null 2>"$report" ||
      grep -qE "runtime error|Sanitizer" "$report"; then
    cat "$report" >&2
    rm -f "$report"
    echo "autoplay of episode $episode under the sanitizers failed" >&2
    exit 1
  fi
  rm -f "$report"
done
