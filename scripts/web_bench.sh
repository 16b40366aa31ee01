#!/usr/bin/env bash
# A frame's cost in headless chromium beside the desktop's: the autoplayer's runs in the page
# web/bench.html and in build/autoplay, with the same options (by default three runs of the
# first episode with every upgrade). Builds the page; the desktop figures need build/ built.
#   bash scripts/web_bench.sh [autoplay options...]
set -euo pipefail
. "$(dirname "$0")/web_lib.sh"

web_build autoplay_web glacimo_web_bench_page >/dev/null
web_apt chromium:chromium
web_playwright
desktop=$web_root/build/autoplay
[ -x "$desktop" ] || { echo "no $desktop: the desktop figures are left out (bash scripts/build.sh)"; desktop=""; }
node "$web_root/tests/web/bench.mjs" "$web_build" "$web_build/node_modules" "$desktop" "$@"
