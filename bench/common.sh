# shellcheck shell=bash disable=SC2154  # bench_name and startup_seconds come from the script
# Shell functions the benchmarks share; the script sets bench_name (used in messages) and
# sources this file.

die() {
  echo "$bench_name: $*" >&2
  exit 1
}

positive() {
  [[ $2 =~ ^[1-9][0-9]*$ ]] || die "$1 must be a positive whole number, not '$2'"
}

# Sends the signal, waits up to the given seconds, then kills what is left.
stop_process() {
  local pid=$1 signal=$2 seconds=$3 i
  [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
  kill "-$signal" "$pid" 2>/dev/null || true
  for (( i = 0; i < seconds * 10; i++ )); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  echo "$bench_name: pid $pid did not stop on $signal within ${seconds}s; killing it" >&2
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The first line matching the pattern in the file, waiting up to startup_seconds while pid lives.
wait_for_line() {
  local file=$1 pattern=$2 pid=$3 line i
  for (( i = 0; i < startup_seconds * 10; i++ )); do
    line=$(grep -m1 -E "$pattern" "$file" 2>/dev/null) && { echo "$line"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
