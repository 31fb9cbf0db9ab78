#!/usr/bin/env bash
# GET requests per second of isapi-httpd with an extension, against nginx serving a static file
# of the same size, both measured here with wrk on 127.0.0.1. Run on demand; see bench/README.md.
#
#   bench/http_get.sh [EXTENSION.so]
#
# Settings (environment): BENCH_THREADS (4), BENCH_CONNECTIONS (64), BENCH_DURATION (seconds,
# 10), BENCH_WARMUP (seconds, 2), BENCH_ROUNDS (1; rounds alternate the servers, the median
# round counts), BENCH_SERVER_THREADS (nginx workers and isapi-httpd poll threads; the CPU
# count), BENCH_WORKERS (isapi-httpd extension calls at once; its default),
# BENCH_SESSION (new: no cookie, every request starts a session; reuse: every request sends the
# session cookie of the first fetch), BENCH_PATH (/quillstead/), BENCH_BUILD_DIR (build/release,
# the release preset's).
set -euo pipefail

bench_name=http_get
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
threads=${BENCH_THREADS:-4}
connections=${BENCH_CONNECTIONS:-64}
duration=${BENCH_DURATION:-10}
warmup=${BENCH_WARMUP:-2}
rounds=${BENCH_ROUNDS:-1}
server_threads=${BENCH_SERVER_THREADS:-$(nproc)}
workers=${BENCH_WORKERS:-}
session=${BENCH_SESSION:-new}
path=${BENCH_PATH:-/quillstead/}
build_dir=${BENCH_BUILD_DIR:-$repo/build/release}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
startup_seconds=10

positive BENCH_THREADS "$threads"
positive BENCH_CONNECTIONS "$connections"
positive BENCH_DURATION "$duration"
positive BENCH_WARMUP "$warmup"
positive BENCH_ROUNDS "$rounds"
positive BENCH_SERVER_THREADS "$server_threads"
[[ -z $workers ]] || positive BENCH_WORKERS "$workers"
[[ $session == new || $session == reuse ]] || die "BENCH_SESSION must be new or reuse, not '$session'"
[[ $path == /* ]] || die "BENCH_PATH must start with '/', not '$path'"
(( connections >= threads )) || die "BENCH_CONNECTIONS ($connections) must be at least BENCH_THREADS ($threads)"

missing=()
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || missing+=("$tool")
done
if (( ${#missing[@]} > 0 )); then
  echo "http_get: missing ${missing[*]}; install with" >&2
  echo "  sudo apt-get install ${missing[*]}    (or: sudo bash bench/install-deps.sh)" >&2
  exit 1
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

# --- servers, stopped on every exit -------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/http_get.XXXXXX")
httpd_pid=
nginx_pid=

cleanup() {
  local status=$?
  stop_process "$httpd_pid" TERM 15
  stop_process "$nginx_pid" QUIT 10
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- build --------------------------------------------------------------------------------------
default_extension=$build_dir/hosts/extension/QuillsteadExtension.so
extension=${1:-$default_extension}
[[ $extension == /* ]] || extension=$PWD/$extension
targets=(isapi-httpd)
[[ $extension == "$default_extension" ]] && targets+=(QuillsteadExtension)

# Runs a build command with its output in the work directory; on failure shows the end of it.
build_step() {
  "$@" >>"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; die "'$*' failed"; }
}
cd "$repo"  # the presets are found from here
if [[ $build_dir == "$repo/build/release" ]]; then
  [[ -f $build_dir/CMakeCache.txt ]] || build_step cmake --preset release
  build_step cmake --build --preset release --target "${targets[@]}"
else
  [[ -f $build_dir/CMakeCache.txt ]] ||
    build_step cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
  build_step cmake --build "$build_dir" --target "${targets[@]}"
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
httpd=$build_dir/platform/httpd/isapi-httpd
[[ -x $httpd ]] || die "no isapi-httpd at $httpd"
[[ -f $extension ]] || die "no extension library at $extension"

httpd_args=(--host 127.0.0.1 --port 0 --access-log no --client-files "" --shutdown-grace 2s
            --poll-threads "$server_threads")
[[ -n $workers ]] && httpd_args+=(--workers "$workers")
"$httpd" "${httpd_args[@]}" "$extension" >"$work/isapi-httpd.log" 2>&1 &
httpd_pid=$!
listening=$(wait_for_line "$work/isapi-httpd.log" '^Listening on http://' "$httpd_pid") || {
  cat "$work/isapi-httpd.log" >&2
  kill -0 "$httpd_pid" 2>/dev/null || die "isapi-httpd exited at start (its output is above)"
  die "isapi-httpd did not start listening within ${startup_seconds}s"
}
httpd_origin=$(sed -E 's|^Listening on (http://[^/]+).*|\1|' <<<"$listening")
quill_url=$httpd_origin$path

# --- the page -----------------------------------------------------------------------------------
read -r status size < <(curl -sS --max-time 10 -D "$work/page.headers" -o "$work/page.html" \
  -w '%{http_code} %{size_download}\n' "$quill_url") || die "fetching $quill_url failed"
[[ $status =~ ^[1-5][0-9][0-9]$ ]] || die "no HTTP answer from $quill_url"
(( size > 0 )) || die "$quill_url answered an empty body (status $status)"
closes=no
grep -qi '^connection:.*close' "$work/page.headers" && closes=yes
quill_headers=()
if [[ $session == reuse ]]; then
  cookie=$(sed -n 's/^[Ss]et-[Cc]ookie: *\([^;]*\).*/\1/p' "$work/page.headers" | head -n1 | tr -d '\r')
  [[ -n $cookie ]] || die "BENCH_SESSION=reuse, but $quill_url set no cookie"
  quill_headers=(-H "Cookie: $cookie")
fi

# The static twin: the same bytes, so the same size.
mkdir -p "$work/www"
cp "$work/page.html" "$work/www/page.html"
(( $(stat -c %s "$work/www/page.html") == size )) || die "the static file is not $size bytes"

# --- nginx: one server keeping connections, one closing them as the page's answer may ----------
free_port() {
  local port i
  for (( i = 0; i < 50; i++ )); do
    port=$(( 20000 + RANDOM % 12000 ))  # below the usual ephemeral range
    [[ -z $(ss -Htln "sport = :$port" 2>/dev/null) ]] && { echo "$port"; return 0; }
  done
  return 1
}

write_nginx_config() {
  local user_line=
  (( $(id -u) == 0 )) && user_line="user $(id -un) $(id -gn);"
  mkdir -p "$work/nginx/logs" "$work/nginx/temp"
  cat >"$work/nginx/nginx.conf" <<EOF
$user_line
worker_processes $server_threads;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/temp/body;
  proxy_temp_path $work/nginx/temp/proxy;
  fastcgi_temp_path $work/nginx/temp/fastcgi;
  uwsgi_temp_path $work/nginx/temp/uwsgi;
  scgi_temp_path $work/nginx/temp/scgi;
  types { text/html html; }
  default_type text/html;
  sendfile on;
  server { listen 127.0.0.1:$1; root $work/www; }
  server { listen 127.0.0.1:$2; root $work/www; keepalive_timeout 0; }
}
EOF
}

for _ in 1 2 3; do
  keep_port=$(free_port) || break
  close_port=$(free_port) || break
  [[ $keep_port != "$close_port" ]] || continue
  write_nginx_config "$keep_port" "$close_port"
  "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/logs/error.log" \
    >"$work/nginx/stdout.log" 2>&1 &
  nginx_pid=$!
  for (( i = 0; i < startup_seconds * 10; i++ )); do
    kill -0 "$nginx_pid" 2>/dev/null || break
    curl -sf --max-time 1 -o /dev/null "http://127.0.0.1:$keep_port/page.html" &&
      curl -sf --max-time 1 -o /dev/null "http://127.0.0.1:$close_port/page.html" && break 2
    sleep 0.1
  done
  stop_process "$nginx_pid" QUIT 5
  nginx_pid=
  grep -q "Address already in use" "$work/nginx/logs/error.log" 2>/dev/null || break
done
if [[ -z $nginx_pid ]]; then
  cat "$work/nginx/logs/error.log" "$work/nginx/stdout.log" >&2 2>/dev/null || true
  die "nginx exited at start or did not answer within ${startup_seconds}s (its log is above)"
fi
nginx_size=$(curl -sS --max-time 5 -o /dev/null -w '%{size_download}' "http://127.0.0.1:$keep_port/page.html")
(( nginx_size == size )) || die "nginx serves $nginx_size bytes, the page has $size"

# --- measuring ----------------------------------------------------------------------------------
# Runs wrk, bounded by coreutils timeout too, and writes its report to the given file; further
# arguments go to wrk.
run_wrk() {
  local seconds=$1 url=$2 report=$3
  shift 3
  timeout --foreground --kill-after=5 $(( seconds + 30 )) \
    wrk --latency -t"$threads" -c"$connections" -d"${seconds}s" "$@" "$url" >"$report" 2>&1 ||
    { cat "$report" >&2; die "wrk against $url failed"; }
  grep -q '^Requests/sec:' "$report" || { cat "$report" >&2; die "wrk printed no Requests/sec for $url"; }
}

# "requests_per_second avg p50 p99 errors" from a wrk report; errors: non-2xx/3xx plus socket.
parse_wrk() {
  awk '
    /^Requests\/sec:/ { rps = $2 }
    /^ +Latency +[0-9]/ { avg = $2 }
    /^ +50% / { p50 = $2 }
    /^ +99% / { p99 = $2 }
    /Non-2xx or 3xx responses:/ { errors += $NF }
    /Socket errors:/ { gsub(",", ""); errors += $4 + $6 + $8 + $10 }
    END { printf "%s %s %s %s %d\n", rps, avg, p50, p99, errors }
  ' "$1"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
names=("isapi-httpd + $(basename "$extension")" "nginx static, keep-alive" "nginx static, Connection: close")
urls=("$quill_url" "http://127.0.0.1:$keep_port/page.html" "http://127.0.0.1:$close_port/page.html")
# Runs wrk against server i for the given seconds; the page's requests carry its headers.
measure() {
  local i=$1 seconds=$2 report=$3
  if (( i == 0 )); then
    run_wrk "$seconds" "${urls[0]}" "$report" "${quill_headers[@]}"
  else
    run_wrk "$seconds" "${urls[$i]}" "$report"
  fi
}
for i in 0 1 2; do
  echo "http_get: ${names[$i]}: warm-up ${warmup}s" >&2
  measure "$i" "$warmup" "$work/warmup.$i"
done
for (( round = 1; round <= rounds; round++ )); do
  for i in 0 1 2; do
    echo "http_get: ${names[$i]}: round $round of $rounds, ${duration}s" >&2
    measure "$i" "$duration" "$work/wrk.$i.$round"
    parse_wrk "$work/wrk.$i.$round" >>"$work/results.$i"
  done
done
# Per server the round of median requests/s, with the errors of all rounds.
results=()
for i in 0 1 2; do
  median=$(sort -g -k1,1 "$work/results.$i" | sed -n "$(( (rounds + 1) / 2 ))p")
  errors=$(awk '{ sum += $5 } END { print sum }' "$work/results.$i")
  results+=("${median% *} $errors")
done
httpd_rss_kib=$(awk '/^VmRSS:/ { print $2 }' "/proc/$httpd_pid/status" 2>/dev/null || echo 0)
kill -0 "$httpd_pid" 2>/dev/null || die "isapi-httpd died during the run"

# --- report -------------------------------------------------------------------------------------
echo
echo "GET $path: $size bytes, status $status, connection close: $closes, sessions: $session"
if grep -q '<h1>Internal Application Error</h1>' "$work/page.html"; then
  reason=$(sed -n '2s/^<p>//p' "$work/page.html" | tr -d '\r')
  echo "note: the extension answers its internal-error page (\"$reason\"): this measures that page"
fi
echo "machine: $(nproc) CPUs ($(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'))"
echo "isapi-httpd: $build_type build, poll threads $server_threads, workers ${workers:-default};" \
  "nginx $("$nginx_bin" -v 2>&1 | sed 's|.*nginx/||'): $server_threads workers"
rounds_text="1 round"
(( rounds == 1 )) || rounds_text="$rounds rounds, the median shown"
echo "wrk: -t$threads -c$connections -d${duration}s after ${warmup}s warm-up, $rounds_text," \
  "on 127.0.0.1; load average before: $load_before"
awk -v l="$load_before" -v n="$(nproc)" 'BEGIN { if (l > n / 2) print "warning: the machine was busy; the numbers are noisy" }'
echo
printf '%-44s %12s %10s %10s %10s %8s\n' server requests/s "lat avg" "lat p50" "lat p99" errors
for i in 0 1 2; do
  read -r rps avg p50 p99 errors <<<"${results[$i]}"
  printf '%-44s %12.0f %10s %10s %10s %8d\n' "${names[$i]}" "$rps" "$avg" "$p50" "$p99" "$errors"
done
if (( rounds > 1 )); then
  for i in 0 1 2; do
    printf '%-44s %s\n' "${names[$i]}" "rounds: $(awk '{ printf "%s%.0f", sep, $1; sep = ", " }' "$work/results.$i") requests/s"
  done
fi
echo
read -r quill_rps _ <<<"${results[0]}"
read -r keep_rps _ <<<"${results[1]}"
read -r close_rps _ <<<"${results[2]}"
awk -v q="$quill_rps" -v k="$keep_rps" -v c="$close_rps" 'BEGIN {
  printf "ratio quillstead/nginx (keep-alive):        %.3f\n", q / k
  printf "ratio quillstead/nginx (Connection: close): %.3f\n", q / c
}'
echo "isapi-httpd resident memory after the run: $(( httpd_rss_kib / 1024 )) MiB"
read -r _ _ _ _ quill_errors <<<"${results[0]}"
(( quill_errors == 0 )) || echo "warning: $quill_errors isapi-httpd requests failed or answered non-2xx/3xx"
