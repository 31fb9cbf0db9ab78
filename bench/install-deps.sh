#!/usr/bin/env bash
# Installs what the benchmarks drive besides the project's own packages, only what is missing:
# wrk, nginx and curl (needs root or sudo), and the Express peers' npm packages at the versions
# of their committed locks, into node_modules beside each lock (bench/upload: Express and
# multer; bench/script: Express and EJS), again whenever a lock is newer than its last install.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
bash "$bench/../scripts/install-deps.sh" wrk nginx curl

# Under sudo the packages belong to the user who called it, like the rest of the checkout.
npm_user=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then npm_user=(sudo -u "$SUDO_USER"); fi
for peer in upload script; do
  # npm writes node_modules/.package-lock.json at the end of an install.
  if [ "$bench/$peer/package-lock.json" -nt "$bench/$peer/node_modules/.package-lock.json" ]; then
    echo "install-deps: installing the npm packages of bench/$peer/package-lock.json"
    (cd "$bench/$peer" && "${npm_user[@]}" npm ci --no-audit --no-fund --ignore-scripts)
  fi
done
