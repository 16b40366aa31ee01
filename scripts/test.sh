#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the game's own build in build/,
# then the same tests built with AddressSanitizer and UBSan in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLACIMO_SANITIZE=ON \
  -DGLACIMO_BENCH=OFF
cmake --build build-sanitize -j "$(nproc)"
# The window test needs no second run: it drives the program of build/.
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E DesktopWindow)
