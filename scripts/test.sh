#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the asan build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-layering.sh
bash scripts/install-deps.sh
bash scripts/check-format.sh
jobs=$(nproc)
# The ci- presets are the release and asan builds with warnings as errors.
for preset in ci-release ci-asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
