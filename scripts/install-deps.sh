#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Quillstead need.
# Only missing packages are installed; apt-get update runs once, and only then. Packages named
# on the command line are installed as well (the benchmarks name theirs).
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev clang-format
  libssl-dev
  libfreetype-dev libfontconfig1-dev fonts-dejavu-core
  libmicrohttpd-dev
  chromium
  curl
)
# The browser tests run on Node and npm; a node or npm already on PATH (e.g. NodeSource's) stays.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
