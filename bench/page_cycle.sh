#!/usr/bin/env bash
# What serving every request as a new page costs, in process: builds and runs page_cycle_bench
# (bench/page_cycle/PageCycleBench.cpp) from the release build. Run on demand; see
# bench/README.md.
#
#   bench/page_cycle.sh [ROUNDS]
#
# Settings (environment): BENCH_BUILD_DIR (build/release, the release preset's).
set -euo pipefail

bench_name=page_cycle
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
build_dir=${BENCH_BUILD_DIR:-$repo/build/release}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
positive ROUNDS "$rounds"

build_log=$(mktemp "${TMPDIR:-/tmp}/page_cycle.XXXXXX")
trap 'rm -f "$build_log"' EXIT
build_targets "$build_dir" "$build_log" page_cycle_bench
rm -f "$build_log"
trap - EXIT
exec "$build_dir/bench/page_cycle/page_cycle_bench" "$rounds"
