#!/usr/bin/env bash
# Installs what the benchmarks drive (wrk, nginx, curl) besides the project's own packages, only
# what is missing; needs root or sudo.
set -euo pipefail
exec bash "$(dirname "$0")/../scripts/install-deps.sh" wrk nginx curl
