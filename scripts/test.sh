#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test: unit, host, page bridge in
# Chromium, and the client end to end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ci
ctest --preset ci "$@"
