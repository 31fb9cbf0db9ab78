#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Quillstead need, then the
# browser tests' npm packages. Only missing packages are installed; apt-get update runs once, and
# only then. Packages named on the command line are installed as well (the benchmarks name theirs).
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  # The fuzz build: clang with its sanitizer and libFuzzer runtimes (only recommended by clang,
  # and recommendations are not installed), and llvm-symbolizer for readable crash stacks.
  clang libclang-rt-dev llvm
  libgtest-dev libgmock-dev clang-format
  libssl-dev
  libfreetype-dev libfontconfig1-dev libharfbuzz-dev fonts-dejavu-core
  libmicrohttpd-dev
  # The JavaScript engine is built from the source this package ships.
  duktape-dev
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

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: run as root to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  echo "install-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages, as their package-lock.json pins them, go into
# tests/e2e/browser/node_modules here, so that the test run never fetches; again whenever the lock
# file is newer than the last install (npm writes node_modules/.package-lock.json at its end).
# Under sudo they belong to the user who called it, like the rest of the checkout.
browser_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/browser"
if [ "$browser_tests/package-lock.json" -nt "$browser_tests/node_modules/.package-lock.json" ]; then
  npm_user=()
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then npm_user=(sudo -u "$SUDO_USER"); fi
  echo "install-deps: installing the browser tests' npm packages into $browser_tests"
  (cd "$browser_tests" && "${npm_user[@]}" npm ci --no-audit --no-fund)
fi
