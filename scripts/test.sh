#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the asan build,
# then runs each fuzz target briefly (scripts/fuzz.sh) from its seed corpus.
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
echo "== fuzz targets"
bash scripts/fuzz.sh --seconds 20 --jobs 3
