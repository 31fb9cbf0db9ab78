#!/usr/bin/env bash
# Installs what is missing, builds the release binaries and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
echo "Built the platform class library and the form converter (build/release)."
echo "The upload application and its servers are not built yet, so there is nothing to start."
