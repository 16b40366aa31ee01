#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it on http://localhost:8080/
# (every address of this machine, so a phone on the same network plays it too).
#   bash scripts/web.sh [--build-only] [--port N]
set -euo pipefail
. "$(dirname "$0")/web_lib.sh"

port=8080
serve=1
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=${2:?--port takes a number}; shift ;;
    *) echo "web.sh: unknown option $1 (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done
[[ $port =~ ^[0-9]+$ ]] || { echo "web.sh: --port takes a number, not '$port'" >&2; exit 2; }

web_build
[ "$serve" = 1 ] || exit 0
exec node "$web_root/tests/web/serve.mjs" "$web_build" "$port" 0.0.0.0
