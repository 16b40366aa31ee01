#!/usr/bin/env bash
# The browser tests: builds the page, then plays it in Debian's chromium, headless, driven by
# playwright-core (tests/web/web_test.mjs). Skips, saying why, only when the browser cannot be
# installed; a driver that cannot be had from npm fails. GLACIMO_SHOTS=DIR keeps the
# screenshots in DIR.
set -euo pipefail
. "$(dirname "$0")/web_lib.sh"

web_build glacimo_web glacimo_web_page
if ! web_apt chromium:chromium || ! command -v chromium >/dev/null; then
  echo "SKIP: the browser tests need Debian's chromium, which could not be installed"
  exit 0
fi
if ! web_playwright; then
  echo "the browser tests need playwright-core from npm, which could not be installed" >&2
  exit 1
fi
[ -n "${GLACIMO_SHOTS:-}" ] && mkdir -p "$GLACIMO_SHOTS"
# Full screen is tried in a browser with a window, on an X display of its own (Xvfb picks a
# free number).
web_apt Xvfb:xvfb xauth:xauth
xvfb_fd=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_fd" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$xvfb_fd"' EXIT
for _ in $(seq 50); do [ -s "$xvfb_fd" ] && break; sleep 0.1; done
[ -s "$xvfb_fd" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$xvfb_fd")
start=$(date +%s)
node "$web_root/tests/web/web_test.mjs" "$web_build" "$web_build/node_modules"
echo "browser tests took $(($(date +%s) - start)) s"
