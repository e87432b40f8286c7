#!/usr/bin/env bash
# Installs what the project needs on Debian 12: build tools, libraries, the test display
# stack and the browser-engine tests' packages. Safe to run again; installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev zlib1g-dev
  googletest libgtest-dev
  xvfb xauth openbox x11-utils xdotool wmctrl imagemagick
  python3-gi gir1.2-webkit2-4.1
  python3 chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from another packager that bundles npm; only ask Debian when it is absent.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser-engine tests' packages, exactly as the lock file names them.
if [[ ! -d tests/bridge/node_modules ]] || [[ tests/bridge/package-lock.json -nt tests/bridge/node_modules ]]; then
  npm ci --prefix tests/bridge --no-audit --no-fund
fi
