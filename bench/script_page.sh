#!/usr/bin/env bash
# The script page against Express rendering the same page with EJS: compare.sh's row 6
# (isapi-httpd serving the Table page of the script pages' extension, Express + EJS in one
# process and as a cluster over every core, one wrk run each in turn, pages/s and the ratios),
# then what one such page costs without HTTP, in process (script_page_bench): microseconds per
# page and, when valgrind is installed, instructions per page and the share of them that the
# page's script production takes (its parse and its run). Run on demand; see bench/README.md.
#
#   bench/script_page.sh
#
# Settings (environment): those of compare.sh (BENCH_ROUNDS, BENCH_DURATION, BENCH_THREADS,
# BENCH_GET_CONNECTIONS, BENCH_SCRIPT_ROWS, BENCH_BUILD_DIR, ...), and BENCH_CALLGRIND (1; 0
# skips the instruction counts).
set -euo pipefail

bench_name=script_page
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$bench")
# shellcheck source=bench/common.sh
source "$bench/common.sh"

script_rows=${BENCH_SCRIPT_ROWS:-100}
build_dir=${BENCH_BUILD_DIR:-$repo/build/release}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
callgrind=${BENCH_CALLGRIND:-1}
# The script production of one page: the template's parse and the run of its program.
production_symbol='qs::TcxWebModulePageProducer::ProduceScript'

BENCH_ROWS=6 bash "$bench/compare.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/script_page.XXXXXX")
trap 'rm -rf "$work"' EXIT
build_targets "$build_dir" "$work/setup.log" script_page_bench
page_bench=$build_dir/bench/script_page/script_page_bench
echo
"$page_bench" 5 "$script_rows"

[[ $callgrind == 1 ]] || exit 0
if ! command -v valgrind >/dev/null || ! command -v callgrind_annotate >/dev/null; then
  echo "no valgrind: no instruction counts (apt-get install valgrind)"
  exit 0
fi
# Callgrind's totals of two runs that differ by 100 pages, and the production's inclusive cost.
declare -A total production
for pages in 20 120; do
  out=$work/callgrind.$pages
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$page_bench" --pages "$pages" "$script_rows") >"$work/valgrind.$pages.log" 2>&1 ||
    { cat "$work/valgrind.$pages.log" >&2; die "callgrind of $pages pages failed"; }
  total[$pages]=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  production[$pages]=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk -v symbol="$production_symbol" \
      '!found && index($0, ":" symbol "(") { gsub(",", "", $1); print $1; found = 1 }')
done
[[ -n ${production[20]} && -n ${production[120]} ]] ||
  die "callgrind found no $production_symbol in the pages' profile"
awk -v t1="${total[20]}" -v t2="${total[120]}" -v p1="${production[20]}" \
  -v p2="${production[120]}" -v rows="$script_rows" 'BEGIN {
    page = (t2 - t1) / 100; script = (p2 - p1) / 100
    printf "script page in process (callgrind): %.0f instructions per GET of Table?rows=%d, " \
      "of which the script production (template parse and program run) %.0f (%.0f%%)\n",
      page, rows, script, 100 * script / page
  }'
