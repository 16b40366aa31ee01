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
start=$(date +%s)
node "$web_root/tests/web/web_test.mjs" "$web_build" "$web_build/node_modules"
echo "browser tests took $(($(date +%s) - start)) s"
