#!/usr/bin/env bash
# Sets up, builds, starts the local stand-in site and opens the client on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh dev

port=$(sed -n 's/^MIVORA_LOCAL_SITE_PORT:STRING=//p' build/CMakeCache.txt)
python3 tests/site/server.py --port "$port" &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT
build/src/mivora-arcade-local
