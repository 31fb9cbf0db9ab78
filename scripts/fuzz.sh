#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs each fuzz target for a while,
# starting from its seed corpus in tests/fuzz/corpus/ with its dictionary from tests/fuzz/dict/.
# Inputs found along the way go to a scratch corpus under build/fuzz/fuzz-runs/, never into the
# committed one. Fails when a target crashes, breaks one of its checks, leaks, runs out of memory
# or spends more than the timeout on one input; the input is kept under build/fuzz/fuzz-runs/.
# Prints per target: runs, execs/s, coverage (cov, ft) and corpus size.
#
#   bash scripts/fuzz.sh                                  # every target, 30 s each
#   bash scripts/fuzz.sh --seconds 300 --jobs 4           # longer, four targets at a time
#   QUILLSTEAD_FUZZ_SECONDS=600 bash scripts/fuzz.sh template_fuzzer
#
# The build uses CMAKE_BUILD_PARALLEL_LEVEL jobs when set, else one per core.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(multipart_fuzzer state_fuzzer component_reader_fuzzer template_fuzzer
  producer_tags_fuzzer isapi_request_fuzzer script_parser_fuzzer vbscript_fuzzer
  debug_file_items_fuzzer)
seconds=${QUILLSTEAD_FUZZ_SECONDS:-30}
timeout=10
jobs=1
targets=()

usage() {
  echo "usage: scripts/fuzz.sh [--seconds N] [--timeout N] [--jobs N] [target...]"
  echo "  --seconds N  fuzzing time per target (default 30, or QUILLSTEAD_FUZZ_SECONDS)"
  echo "  --timeout N  seconds one input may take before it counts as a hang (default $timeout)"
  echo "  --jobs N     targets run at once (default 1)"
  echo "targets: ${all_targets[*]}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"

runs_dir=build/fuzz/fuzz-runs
bin_dir=build/fuzz/tests/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs one target into its own folder: log, scratch corpus, the exit status and any artifact.
run_target() {
  local name=$1 dir=$runs_dir/$1
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  local flags=(-max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1
    -artifact_prefix="$dir/")
  [ -f "tests/fuzz/dict/$name.dict" ] && flags+=(-dict="tests/fuzz/dict/$name.dict")
  # Every request starts a session that lives on in the store, so memory always grows; leaks
  # are looked for once, when the run ends, instead of after each input.
  [ "$name" = isapi_request_fuzzer ] && flags+=(-detect_leaks=0)
  local status=0
  "$bin_dir/$name" "${flags[@]}" "$dir/corpus" "tests/fuzz/corpus/$name" >"$dir/log" 2>&1 ||
    status=$?
  echo "$status" >"$dir/status"
}

# The figures of a finished run, from libFuzzer's last status line and its final statistics.
report_target() {
  local name=$1 dir=$runs_dir/$1
  local status line runs speed cov ft corpus result
  status=$(cat "$dir/status")
  line=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$line")
  [ -n "$speed" ] || speed=$(sed -nE 's/.*exec\/s: ([0-9]+).*/\1/p' <<<"$line")
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$line")
  ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$line")
  corpus=$(sed -nE 's/.*corp: ([0-9]+\/[0-9]+[a-zA-Z]*).*/\1/p' <<<"$line")
  if [ "$status" = 0 ]; then result=ok; else result=FAILED; fi
  printf '%-24s %-7s %10s %8s %7s %7s %12s\n' "$name" "$result" "${runs:--}" "${speed:--}" \
    "${cov:--}" "${ft:--}" "${corpus:--}"
}

echo "== fuzzing ${targets[*]}: ${seconds} s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait

failed=0
for name in "${targets[@]}"; do
  if [ "$(cat "$runs_dir/$name/status")" != 0 ]; then
    failed=$((failed + 1))
    echo "== $name failed (exit status $(cat "$runs_dir/$name/status")); the end of its log:"
    tail -n 60 "$runs_dir/$name/log"
    ls "$runs_dir/$name" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' |
      sed "s|^|   input: $runs_dir/$name/|" || true
  fi
done
echo "== fuzz results (corpus: inputs/bytes in memory at the end)"
printf '%-24s %-7s %10s %8s %7s %7s %12s\n' target result runs execs/s cov ft corpus
for name in "${targets[@]}"; do report_target "$name"; done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
