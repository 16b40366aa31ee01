# What scripts/web.sh and scripts/web_test.sh share: Debian packages installed when missing,
# playwright-core from npm into build-web/node_modules, and the web build itself.
web_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web_build=$web_root/build-web
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its JavaScript tools there

# Installs the Debian packages whose programs are missing, given as program:package (a node
# or npm from elsewhere counts as well as Debian's); false when apt cannot.
web_apt() {
  local missing=() item
  for item in "$@"; do
    command -v "${item%%:*}" >/dev/null 2>&1 || missing+=("${item#*:}")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q && "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
}

# The web build, all of it or the targets given (the tests need only the page).
web_build() {
  web_apt emcc:emscripten cmake:cmake make:make node:nodejs
  emcmake cmake -S "$web_root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$web_build" -j "$(bash "$web_root/scripts/jobs.sh")" "${targets[@]}"
  [ -f "$web_build/glacimo.wasm" ] || return 0
  local size
  size=$(cat "$web_build"/index.html "$web_build"/glacimo.js "$web_build"/glacimo.wasm | gzip -9 | wc -c)
  echo "The page is in $web_build: $((size / 1024)) KB compressed (index.html, glacimo.js, glacimo.wasm)"
}

# playwright-core (the driver only; the browser is Debian's chromium), at the version the
# tests were written against.
web_playwright_version=1.66.1
web_playwright() {
  web_apt npm:npm || return 1
  local installed=$web_build/node_modules/playwright-core/package.json
  grep -q "\"version\": \"$web_playwright_version\"" "$installed" 2>/dev/null && return 0
  mkdir -p "$web_build"
  (cd "$web_build" && npm install --no-save --no-audit --no-fund --prefix . \
    "playwright-core@$web_playwright_version" >/dev/null)
}
