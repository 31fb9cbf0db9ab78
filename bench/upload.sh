#!/usr/bin/env bash
# Uploads per second and peak resident memory of isapi-httpd with QuillsteadExtension.so's upload
# page, against Express 5 with multer disk storage serving the same form, both measured here on
# 127.0.0.1: one large file posted with curl several times in a row, and small files posted by
# many clients at once with wrk. Run on demand; see bench/README.md.
#
#   bench/upload.sh
#
# Settings (environment): BENCH_LARGE_MIB (100), BENCH_LARGE_UPLOADS (5, sequential curl -F),
# BENCH_SMALL_KIB (10), BENCH_CONNECTIONS (32, wrk clients), BENCH_THREADS (4, wrk threads),
# BENCH_DURATION (seconds, 10), BENCH_WARMUP (seconds of wrk warm-up, 2; the large case warms up
# with one upload), BENCH_ROUNDS (1; rounds alternate the servers, the median round counts),
# BENCH_SERVER_THREADS (isapi-httpd poll threads; the CPU count), BENCH_WORKERS (isapi-httpd
# extension calls at once; its default), BENCH_BUILD_DIR (build/release, the release preset's).
set -euo pipefail

bench_name=upload
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
large_mib=${BENCH_LARGE_MIB:-100}
large_uploads=${BENCH_LARGE_UPLOADS:-5}
small_kib=${BENCH_SMALL_KIB:-10}
connections=${BENCH_CONNECTIONS:-32}
threads=${BENCH_THREADS:-4}
duration=${BENCH_DURATION:-10}
warmup=${BENCH_WARMUP:-2}
rounds=${BENCH_ROUNDS:-1}
server_threads=${BENCH_SERVER_THREADS:-$(nproc)}
workers=${BENCH_WORKERS:-}
build_dir=${BENCH_BUILD_DIR:-$repo/build/release}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
startup_seconds=10
large_upload_seconds=120

positive BENCH_LARGE_MIB "$large_mib"
positive BENCH_LARGE_UPLOADS "$large_uploads"
positive BENCH_SMALL_KIB "$small_kib"
positive BENCH_CONNECTIONS "$connections"
positive BENCH_THREADS "$threads"
positive BENCH_DURATION "$duration"
positive BENCH_WARMUP "$warmup"
positive BENCH_ROUNDS "$rounds"
positive BENCH_SERVER_THREADS "$server_threads"
[[ -z $workers ]] || positive BENCH_WORKERS "$workers"
(( connections >= threads )) || die "BENCH_CONNECTIONS ($connections) must be at least BENCH_THREADS ($threads)"

missing=()
for tool in wrk curl node npm; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if (( ${#missing[@]} > 0 )); then
  echo "upload: missing ${missing[*]}; install wrk and curl with" >&2
  echo "  sudo bash bench/install-deps.sh    (node and npm: from your distribution or nodejs.org)" >&2
  exit 1
fi

# --- servers, stopped on every exit -------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/upload.XXXXXX")
server_pids=("" "")

stop_servers() {
  stop_process "${server_pids[0]}" TERM 15
  stop_process "${server_pids[1]}" TERM 10
  server_pids=("" "")
}

cleanup() {
  local status=$?
  stop_servers
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- build and install --------------------------------------------------------------------------
# Runs a setup command with its output in the work directory; on failure shows the end of it.
setup_step() {
  "$@" >>"$work/setup.log" 2>&1 || { tail -n 40 "$work/setup.log" >&2; die "'$*' failed"; }
}
cd "$repo"  # the presets are found from here
if [[ $build_dir == "$repo/build/release" ]]; then
  [[ -f $build_dir/CMakeCache.txt ]] || setup_step cmake --preset release
  setup_step cmake --build --preset release --target isapi-httpd QuillsteadExtension
else
  [[ -f $build_dir/CMakeCache.txt ]] ||
    setup_step cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
  setup_step cmake --build "$build_dir" --target isapi-httpd QuillsteadExtension
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
httpd=$build_dir/platform/httpd/isapi-httpd
extension=$build_dir/hosts/extension/QuillsteadExtension.so
[[ -x $httpd ]] || die "no isapi-httpd at $httpd"
[[ -f $extension ]] || die "no extension library at $extension"

# Express and multer at the versions of the committed lock, in the work directory only.
express_dir=$work/express
mkdir -p "$express_dir"
cp "$repo/bench/upload/package.json" "$repo/bench/upload/package-lock.json" \
  "$repo/bench/upload/express-server.mjs" "$express_dir/"
echo "upload: installing express and multer from bench/upload/package-lock.json" >&2
setup_step timeout 300 npm ci --prefix "$express_dir" --no-audit --no-fund --ignore-scripts
package_version() {
  node -p "require('$express_dir/node_modules/$1/package.json').version"
}
express_version=$(package_version express)
multer_version=$(package_version multer)

# --- starting the servers -----------------------------------------------------------------------
names=("isapi-httpd + $(basename "$extension")" "Express $express_version + multer $multer_version")
storage=("$work/storage/quillstead" "$work/storage/express")
urls=("" "")
# Text only the success page of each server holds: the first file's label, the list of names.
expects=('id="cxWebLabel1"' 'Stored: ')

# Starts server i with an empty storage directory; sets server_pids[i] and urls[i].
start_server() {
  local i=$1 log=$work/server.$1.log listening origin
  rm -rf "${storage[$i]}"
  mkdir -p "${storage[$i]}" "$work/spool"
  if (( i == 0 )); then
    local args=(--host 127.0.0.1 --port 0 --access-log no --client-files "" --shutdown-grace 2s
                --poll-threads "$server_threads" --spool-dir "$work/spool")
    [[ -n $workers ]] && args+=(--workers "$workers")
    QUILLSTEAD_STORAGE=${storage[0]} "$httpd" "${args[@]}" "$extension" >"$log" 2>&1 &
  else
    node "$express_dir/express-server.mjs" "${storage[1]}" >"$log" 2>&1 &
  fi
  server_pids[i]=$!
  listening=$(wait_for_line "$log" '^Listening on http://' "${server_pids[$i]}") || {
    cat "$log" >&2
    die "${names[$i]} did not start listening within ${startup_seconds}s (its output is above)"
  }
  origin=$(sed -E 's|^Listening on (http://[^/]+).*|\1|' <<<"$listening")
  if (( i == 0 )); then urls[0]=$origin/quillstead/It; else urls[1]=$origin/; fi
}

# Peak resident memory of server i in KiB (VmHWM), failing when the server has died.
peak_rss_kib() {
  kill -0 "${server_pids[$1]}" 2>/dev/null || { cat "$work/server.$1.log" >&2; die "${names[$1]} died during the run"; }
  awk '/^VmHWM:/ { print $2 }' "/proc/${server_pids[$1]}/status"
}

# Empties server i's storage directory between runs (the servers keep their directory).
clear_storage() {
  find "${storage[$1]}" -mindepth 1 -delete
}

stored_count() {
  find "${storage[$1]}" -mindepth 1 -maxdepth 1 -type f | wc -l
}

# --- large: sequential curl uploads of one big file ---------------------------------------------
large_file=$work/large.bin
head -c $(( large_mib * 1024 * 1024 )) /dev/urandom >"$large_file"

# Posts the large file to server i count times, one after another, each under its own name and
# checked for status, page and stored bytes; prints "uploads_per_second errors".
large_run() {
  local i=$1 count=$2 n answer status seconds total=0 errors=0 name
  clear_storage "$i"
  for (( n = 1; n <= count; n++ )); do
    name=large-$n.bin
    answer=$(curl -sS --max-time "$large_upload_seconds" -o "$work/large.page" \
      -w '%{http_code} %{time_total}' -F "FileUpload=@$large_file;filename=$name" "${urls[$i]}") ||
      die "uploading $name to ${names[$i]} failed"
    read -r status seconds <<<"$answer"
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN { print a + b }')
    if [[ $status != 200 ]] || ! grep -qF "${expects[$i]}" "$work/large.page" ||
      ! cmp -s "$large_file" "${storage[$i]}/$name"; then
      errors=$(( errors + 1 ))
      echo "upload: ${names[$i]}: $name: status $status, page or stored file not as expected" >&2
    fi
  done
  (( $(stored_count "$i") == count )) || errors=$(( errors + 1 ))
  awk -v n="$count" -v t="$total" -v e="$errors" 'BEGIN { printf "%s %d\n", n / t, e }'
}

# --- small: many clients posting small files at once with wrk ----------------------------------
small_bytes=$(( small_kib * 1024 ))

# Runs wrk against server i for the given seconds; prints "uploads_per_second avg p50 p99
# errors stored requests". errors: non-200 or unexpected pages, socket errors, and requests
# whose file is not in the storage directory.
small_run() {
  local i=$1 seconds=$2 report=$work/wrk.report stored
  clear_storage "$i"
  BENCH_UPLOAD_SIZE=$small_bytes BENCH_EXPECT=${expects[$i]} \
    timeout --foreground --kill-after=5 $(( seconds + 30 )) \
    wrk --latency -t"$threads" -c"$connections" -d"${seconds}s" \
    -s "$repo/bench/upload/multipart.lua" "${urls[$i]}" >"$report" 2>&1 ||
    { cat "$report" >&2; die "wrk against ${urls[$i]} failed"; }
  grep -q '^Requests/sec:' "$report" || { cat "$report" >&2; die "wrk printed no Requests/sec for ${urls[$i]}"; }
  sleep 0.5  # requests wrk abandoned at its deadline may still be storing their file
  stored=$(stored_count "$i")
  awk -v stored="$stored" '
    /^Requests\/sec:/ { rps = $2 }
    /^ +Latency +[0-9]/ { avg = $2 }
    /^ +50% / { p50 = $2 }
    /^ +99% / { p99 = $2 }
    / requests in / { requests = $1 }
    /^Unexpected responses:/ { errors += $3 }
    /Socket errors:/ { gsub(",", ""); errors += $4 + $6 + $8 + $10 }
    END {
      if (stored < requests) errors += requests - stored
      printf "%s %s %s %s %d %d %d\n", rps, avg, p50, p99, errors, stored, requests
    }
  ' "$report"
}

# --- measuring: each case with fresh servers, so each peak is the case's own -------------------
load_before=$(cut -d' ' -f1 /proc/loadavg)
# The round of median uploads/s from a results file, with the errors of all rounds added.
median_row() {
  local file=$1 errors_field=$2 row errors
  row=$(sort -g -k1,1 "$file" | sed -n "$(( (rounds + 1) / 2 ))p")
  errors=$(awk -v f="$errors_field" '{ sum += $f } END { print sum }' "$file")
  awk -v f="$errors_field" -v e="$errors" '{ $f = e; print }' <<<"$row"
}

for i in 0 1; do start_server "$i"; done
for i in 0 1; do
  echo "upload: ${names[$i]}: large warm-up, 1 upload of $large_mib MiB" >&2
  large_run "$i" 1 >/dev/null
done
for (( round = 1; round <= rounds; round++ )); do
  for i in 0 1; do
    echo "upload: ${names[$i]}: large round $round of $rounds, $large_uploads uploads" >&2
    large_run "$i" "$large_uploads" >>"$work/large.$i"
  done
done
large_rss=("$(peak_rss_kib 0)" "$(peak_rss_kib 1)")
stop_servers

for i in 0 1; do start_server "$i"; done
for i in 0 1; do
  echo "upload: ${names[$i]}: small warm-up ${warmup}s" >&2
  small_run "$i" "$warmup" >/dev/null
done
for (( round = 1; round <= rounds; round++ )); do
  for i in 0 1; do
    echo "upload: ${names[$i]}: small round $round of $rounds, ${duration}s" >&2
    small_run "$i" "$duration" >>"$work/small.$i"
  done
done
small_rss=("$(peak_rss_kib 0)" "$(peak_rss_kib 1)")
stop_servers

# --- report -------------------------------------------------------------------------------------
large_rows=("$(median_row "$work/large.0" 2)" "$(median_row "$work/large.1" 2)")
small_rows=("$(median_row "$work/small.0" 5)" "$(median_row "$work/small.1" 5)")
rounds_text="1 round"
(( rounds == 1 )) || rounds_text="$rounds rounds, the median shown"
echo
echo "machine: $(nproc) CPUs ($(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'))"
echo "isapi-httpd: $build_type build, poll threads $server_threads, workers ${workers:-default};" \
  "node $(node --version), single process"
echo "large: $large_uploads sequential curl -F uploads of $large_mib MiB after 1 warm-up upload;" \
  "small: $small_kib KiB files, wrk -t$threads -c$connections -d${duration}s after ${warmup}s" \
  "warm-up; $rounds_text, on 127.0.0.1; load average before: $load_before"
awk -v l="$load_before" -v n="$(nproc)" 'BEGIN { if (l > n / 2) print "warning: the machine was busy; the numbers are noisy" }'
echo
printf '%-38s %-22s %10s %10s %10s %10s %8s %8s\n' server case uploads/s "lat avg" "lat p99" \
  "peak RSS" stored errors
for i in 0 1; do
  read -r rate errors <<<"${large_rows[$i]}"
  printf '%-38s %-22s %10.2f %10s %10s %7d MiB %8d %8d\n' "${names[$i]}" "$large_mib MiB x $large_uploads" \
    "$rate" - - $(( large_rss[i] / 1024 )) "$large_uploads" "$errors"
done
for i in 0 1; do
  read -r rate avg _ p99 errors stored _ <<<"${small_rows[$i]}"
  printf '%-38s %-22s %10.0f %10s %10s %7d MiB %8d %8d\n' "${names[$i]}" "$small_kib KiB, $connections clients" \
    "$rate" "$avg" "$p99" $(( small_rss[i] / 1024 )) "$stored" "$errors"
done
if (( rounds > 1 )); then
  for i in 0 1; do
    large_list=$(awk '{ printf "%s%.2f", sep, $1; sep = ", " }' "$work/large.$i")
    small_list=$(awk '{ printf "%s%.0f", sep, $1; sep = ", " }' "$work/small.$i")
    printf '%-38s %s\n' "${names[$i]}" "rounds: large $large_list; small $small_list uploads/s"
  done
fi
echo
read -r large_q _ <<<"${large_rows[0]}"
read -r large_e _ <<<"${large_rows[1]}"
read -r small_q _ <<<"${small_rows[0]}"
read -r small_e _ <<<"${small_rows[1]}"
awk -v lq="$large_q" -v le="$large_e" -v sq="$small_q" -v se="$small_e" \
  -v lrq="${large_rss[0]}" -v lre="${large_rss[1]}" -v srq="${small_rss[0]}" -v sre="${small_rss[1]}" \
  -v lm="$large_mib" -v sk="$small_kib" 'BEGIN {
  printf "ratio quillstead/express uploads/s, %d MiB:  %.3f\n", lm, lq / le
  printf "ratio quillstead/express uploads/s, %d KiB:   %.3f\n", sk, sq / se
  printf "ratio quillstead/express peak RSS, %d MiB:   %.3f\n", lm, lrq / lre
  printf "ratio quillstead/express peak RSS, %d KiB:    %.3f\n", sk, srq / sre
}'
total_errors=0
for row in "${large_rows[@]}"; do total_errors=$(( total_errors + ${row#* } )); done
for row in "${small_rows[@]}"; do read -r _ _ _ _ errors _ <<<"$row"; total_errors=$(( total_errors + errors )); done
(( total_errors == 0 )) || echo "warning: $total_errors uploads failed, answered unexpectedly or stored no file"
