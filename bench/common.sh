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

# Configures the build directory if it is new (the release preset for the default one, a Release
# build of this checkout otherwise) and builds the targets with BENCH_BUILD_JOBS (6) jobs, leaving
# cores to others building on the machine; the output goes to the log, whose end is shown on
# failure.
build_targets() {
  local build_dir=$1 log=$2 repo jobs=${BENCH_BUILD_JOBS:-6}
  shift 2
  positive BENCH_BUILD_JOBS "$jobs"
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [[ $build_dir == "$repo/build/release" ]]; then
    [[ -f $build_dir/CMakeCache.txt ]] || logged_step "$log" "$repo" cmake --preset release
    logged_step "$log" "$repo" cmake --build --preset release -j "$jobs" --target "$@"
  else
    [[ -f $build_dir/CMakeCache.txt ]] ||
      logged_step "$log" "$repo" cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
    logged_step "$log" "$repo" cmake --build "$build_dir" -j "$jobs" --target "$@"
  fi
}

# Runs a command in the directory with its output appended to the log; on failure shows the
# log's end and stops.
logged_step() {
  local log=$1 directory=$2
  shift 2
  (cd "$directory" && "$@") >>"$log" 2>&1 || { tail -n 40 "$log" >&2; die "'$*' failed"; }
}

# A TCP port nothing listens on at 127.0.0.1, below the usual ephemeral range.
free_port() {
  local port i
  for (( i = 0; i < 50; i++ )); do
    port=$(( 20000 + RANDOM % 12000 ))
    [[ -z $(ss -Htln "sport = :$port" 2>/dev/null) ]] && { echo "$port"; return 0; }
  done
  return 1
}

# The process and its children (a master's workers), one pid a line.
process_tree() {
  echo "$1"
  ps -o pid= --ppid "$1" 2>/dev/null | tr -d ' ' || true
}

# User and system CPU time of the given processes together, in clock ticks.
cpu_ticks() {
  local pid stat sum=0 fields
  for pid; do
    stat=$(<"/proc/$pid/stat") || continue
    read -r -a fields <<<"${stat##*) }"  # the name may hold spaces; fields start at the state
    sum=$(( sum + fields[11] + fields[12] ))
  done
  echo "$sum"
}

# The sum of one /proc/<pid>/status field (VmRSS, VmHWM) of the given processes, in KiB.
status_kib() {
  local field=$1
  shift
  local pid
  for pid; do cat "/proc/$pid/status" 2>/dev/null; done |
    awk -v f="$field:" '$1 == f { sum += $2 } END { print sum + 0 }'
}

# Starts the given processes' peak resident memory (VmHWM) again from their current one.
reset_peak_rss() {
  local pid
  for pid; do echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true; done
}

# The median of one field over the lines of a file (the lower one of an even count).
median_field() {
  local file=$1 field=$2 count
  count=$(wc -l <"$file")
  awk -v f="$field" '{ print $f }' "$file" | sort -g | sed -n "$(( (count + 1) / 2 ))p"
}
