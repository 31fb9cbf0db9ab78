#!/usr/bin/env bash
# Quillstead's upload page against nginx, Express in one process and Express as a cluster over
# every core, all measured in one run on 127.0.0.1, and one table of the ratios:
#   1. one upload of BENCH_UPLOAD_MIB (100) MiB stored: wall time, server CPU time, RSS growth
#   2. one upload of BENCH_BIG_UPLOAD_MIB (1024) MiB stored: wall time, RSS growth
#   3. uploads of BENCH_SMALL_KIB (10) KiB by BENCH_UPLOAD_CONNECTIONS (32) wrk clients: uploads/s,
#      Quillstead with its default durability and, when the build has the setting, without
#   4. GET of the page, the session cookie reused: requests/s
#   5. GET of the page without a cookie (a new session each): requests/s
#   6. GET of a script page that writes BENCH_SCRIPT_ROWS (100) table rows from the query, the
#      session cookie reused, against Express rendering the same page with EJS: pages/s
# Uploads are posted as a browser posts the page's form. Run on demand; see bench/README.md.
#
#   bench/compare.sh
#
# Settings (environment): BENCH_ROWS (1,2,3,4,5,6), BENCH_ROUNDS (3; the servers take turns, the
# median counts), BENCH_DURATION (seconds per wrk run, 10), BENCH_WARMUP (seconds of wrk
# warm-up, 2), BENCH_THREADS (wrk threads, 4), BENCH_GET_CONNECTIONS (64),
# BENCH_UPLOAD_CONNECTIONS (32), BENCH_UPLOAD_MIB (100), BENCH_BIG_UPLOAD_MIB (1024),
# BENCH_SMALL_KIB (10), BENCH_SCRIPT_ROWS (100), BENCH_SCRIPT_PAGE (Table, the JScript page;
# VBTable for the same page in VBScript), BENCH_UPLOAD_TIMEOUT (seconds per single
# upload, 300),
# BENCH_SERVER_THREADS (isapi-httpd poll threads and nginx workers; the CPU count),
# BENCH_WORKERS (isapi-httpd extension calls at once; its default), BENCH_CLUSTER_WORKERS
# (Express cluster workers; the CPU count), BENCH_PATH (the page, /quillstead/),
# BENCH_BUILD_DIR (build/release, the release preset's; another directory measures its build),
# BENCH_BUILD_JOBS (6).
set -euo pipefail

bench_name=compare
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$bench")
# shellcheck source=bench/common.sh
source "$bench/common.sh"

rows=${BENCH_ROWS:-1,2,3,4,5,6}
rounds=${BENCH_ROUNDS:-3}
duration=${BENCH_DURATION:-10}
warmup=${BENCH_WARMUP:-2}
threads=${BENCH_THREADS:-4}
get_connections=${BENCH_GET_CONNECTIONS:-64}
upload_connections=${BENCH_UPLOAD_CONNECTIONS:-32}
upload_mib=${BENCH_UPLOAD_MIB:-100}
big_upload_mib=${BENCH_BIG_UPLOAD_MIB:-1024}
small_kib=${BENCH_SMALL_KIB:-10}
script_rows=${BENCH_SCRIPT_ROWS:-100}
script_page=${BENCH_SCRIPT_PAGE:-Table}
upload_seconds=${BENCH_UPLOAD_TIMEOUT:-300}
server_threads=${BENCH_SERVER_THREADS:-$(nproc)}
workers=${BENCH_WORKERS:-}
cluster_workers=${BENCH_CLUSTER_WORKERS:-$(nproc)}
page_path=${BENCH_PATH:-/quillstead/}
build_dir=${BENCH_BUILD_DIR:-$repo/build/release}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
startup_seconds=10

[[ $rows =~ ^[1-6](,[1-6])*$ ]] || die "BENCH_ROWS must list rows 1 to 6 like 1,3,5, not '$rows'"
for setting in BENCH_ROUNDS:$rounds BENCH_DURATION:$duration BENCH_WARMUP:$warmup \
  BENCH_THREADS:$threads BENCH_GET_CONNECTIONS:$get_connections \
  BENCH_UPLOAD_CONNECTIONS:$upload_connections BENCH_UPLOAD_MIB:$upload_mib \
  BENCH_BIG_UPLOAD_MIB:$big_upload_mib BENCH_SMALL_KIB:$small_kib BENCH_SCRIPT_ROWS:$script_rows \
  BENCH_UPLOAD_TIMEOUT:$upload_seconds BENCH_SERVER_THREADS:$server_threads \
  BENCH_CLUSTER_WORKERS:$cluster_workers ${workers:+BENCH_WORKERS:$workers}; do
  positive "${setting%%:*}" "${setting#*:}"
done
[[ $page_path == /* ]] || die "BENCH_PATH must start with '/', not '$page_path'"
(( get_connections >= threads && upload_connections >= threads )) ||
  die "BENCH_GET_CONNECTIONS and BENCH_UPLOAD_CONNECTIONS must be at least BENCH_THREADS ($threads)"
wanted() { [[ ,$rows, == *,$1,* ]]; }
# Rows 1 to 5 measure the upload page, row 6 the script page; each only starts its own servers.
upload_rows() { [[ $rows =~ [1-5] ]]; }
# The script page writes at most 1000 rows.
(( script_rows <= 1000 )) || die "BENCH_SCRIPT_ROWS must be at most 1000, not $script_rows"
# A row per query field, then the rows, each with a text that needs escaping.
[[ $script_page == Table || $script_page == VBTable ]] ||
  die "BENCH_SCRIPT_PAGE must be Table or VBTable, not '$script_page'"
# Express serves the page as Table; Quillstead as the page asked for, in its script language.
script_query="rows=$script_rows&text=Fish+%26+Chips+%3Cfried%3E"
script_path="/quillstead/Table?$script_query"
quill_script_path="/quillstead/$script_page?$script_query"
script_row_text='Fish &amp; Chips &lt;fried&gt;'
largest_upload_mib=$(( big_upload_mib > upload_mib ? big_upload_mib : upload_mib ))
# An ISAPI extension learns a body's length as 32 bits.
(( largest_upload_mib < 4095 )) || die "upload sizes must stay below 4095 MiB, not $largest_upload_mib"

missing=()
for tool in wrk nginx curl node npm ss cmp; do
  command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || missing+=("$tool")
done
if (( ${#missing[@]} > 0 )); then
  echo "compare: missing ${missing[*]}; install wrk, nginx and curl with" >&2
  echo "  sudo bash bench/install-deps.sh    (node and npm: from your distribution or nodejs.org)" >&2
  exit 1
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

# --- servers and files, removed on every exit ---------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/compare.XXXXXX")
# shellcheck source=bench/servers.sh
source "$bench/servers.sh"

cleanup() {
  local status=$?
  stop_servers
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
busy() { awk -v l="${1%% *}" -v n="$(nproc)" 'BEGIN { exit !(l > n / 2) }'; }
busy "$load_before" &&
  echo "compare: warning: load average $load_before on $(nproc) CPUs; the numbers will be noisy" >&2

# --- build and install --------------------------------------------------------------------------
targets=(isapi-httpd)
upload_rows && targets+=(QuillsteadExtension)
wanted 6 && targets+=(QuillsteadScriptPages)
echo "compare: building ${targets[*]} in $build_dir" >&2
build_targets "$build_dir" "$work/setup.log" "${targets[@]}"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build_dir/CMakeCache.txt")
source_commit=$(git -C "$source_dir" describe --always --dirty 2>/dev/null || echo unknown)
httpd=$build_dir/platform/httpd/isapi-httpd
extension=$build_dir/hosts/extension/QuillsteadExtension.so
script_extension=$build_dir/tests/e2e/scripting/app/QuillsteadScriptPages.so
[[ -x $httpd ]] || die "no isapi-httpd at $httpd"
! upload_rows || [[ -f $extension ]] || die "no extension library at $extension"
! wanted 6 || [[ -f $script_extension ]] ||
  die "no script pages library at $script_extension (it is built with the tests)"

# Durability off is measured only when this build offers it, as an option or a variable.
httpd_help=$("$httpd" --help 2>&1) || true
no_sync=() no_sync_text="n/a: isapi-httpd --help lists no durability setting"
if wanted 3; then
  if grep -q -- '--durability' <<<"$httpd_help"; then
    no_sync=(-- --durability none) no_sync_text="--durability none"
  elif grep -q 'QUILLSTEAD_DURABILITY' <<<"$httpd_help"; then
    no_sync=(QUILLSTEAD_DURABILITY=none) no_sync_text="QUILLSTEAD_DURABILITY=none"
  fi
fi

# The peers' npm packages at the versions of their committed locks: the copy bench/install-deps.sh
# installed beside the lock when it is current, else installed into the work directory.
npm_peer() {
  local peer=$1 source=$bench/$1 target=$2 files
  shift 2
  mkdir -p "$target"
  for files; do cp -r "$source/$files" "$target/"; done
  if [[ -f $source/node_modules/.package-lock.json &&
        ! $source/package-lock.json -nt $source/node_modules/.package-lock.json ]]; then
    ln -s "$source/node_modules" "$target/node_modules"
  else
    echo "compare: installing the packages of bench/$peer/package-lock.json" >&2
    logged_step "$work/setup.log" "$work" \
      timeout 300 npm ci --prefix "$target" --no-audit --no-fund --ignore-scripts
  fi
}
# Express and multer for the upload page, Express and EJS for the script page; both run their
# processes through ../cluster.mjs.
express_dir=$work/express ejs_dir=$work/ejs
cp "$bench/cluster.mjs" "$work/"
upload_rows && npm_peer upload "$express_dir" package.json package-lock.json express-server.mjs
wanted 6 && npm_peer script "$ejs_dir" package.json package-lock.json ejs-server.mjs views
package_version() { node -p "require('$1/node_modules/$2/package.json').version"; }

# --- the pages, and the upload page's form ------------------------------------------------------
# The session cookie a browser would send back; the peers get the same header.
session_cookie() {
  sed -n 's/^[Ss]et-[Cc]ookie: *\([^;]*\).*/\1/p' "$1" | head -n1 | tr -d '\r'
}
cookies=()

# Builds the body a browser posts with a file of the given bytes (random) under the name;
# sets body_files, body_types, body_offsets (where the file's bytes start), body_bytes and
# body_names for the label, and form_action.
declare -A body_files body_types body_offsets body_bytes body_names
make_body() {
  local label=$1 name=$2 bytes=$3 head=$work/$1.head tail=$work/$1.tail lines
  mapfile -t lines < <(node "$bench/upload/form-body.mjs" "$page_file" "$page_url" "$name" "$head" "$tail")
  (( ${#lines[@]} == 2 )) || die "bench/upload/form-body.mjs found no upload form in $page_url"
  form_action=${lines[0]} body_types[$label]=${lines[1]}
  body_files[$label]=$work/$label.body body_names[$label]=$name body_bytes[$label]=$bytes
  body_offsets[$label]=$(stat -c %s "$head")
  { cat "$head"; head -c "$bytes" /dev/urandom; cat "$tail"; } >"${body_files[$label]}"
}

# The upload page's servers: isapi-httpd (twice when it can turn durability off), nginx and
# Express, each answering the page's bytes; sets page_file, page_url, page_size, small_bytes
# and the small body.
start_upload_servers() {
  local i size page_status
  start_quillstead "$QUILL"
  page_file=$work/page.html
  page_url=${server_origins[QUILL]}$page_path
  read -r page_status page_size < <(curl -sS --max-time 10 -D "$work/page.headers" \
    -o "$page_file" -w '%{http_code} %{size_download}\n' "$page_url") || die "fetching $page_url failed"
  [[ $page_status == 200 ]] || die "$page_url answered $page_status"
  cookies[QUILL]=$(session_cookie "$work/page.headers")
  [[ -n ${cookies[QUILL]} ]] || die "$page_url set no session cookie"

  small_bytes=$(( small_kib * 1024 ))
  make_body small f.bin "$small_bytes"  # multipart.lua gives every request a longer name

  server_post_paths[QUILL]=$form_action
  if (( ${#no_sync[@]} > 0 )); then
    server_post_paths[QUILL_NO_SYNC]=$form_action
    start_quillstead "$QUILL_NO_SYNC" "${no_sync[@]}"
    curl -sS --max-time 10 -D "$work/no_sync.headers" -o /dev/null \
      "${server_origins[QUILL_NO_SYNC]}$page_path" || die "fetching the page of the second isapi-httpd failed"
    cookies[QUILL_NO_SYNC]=$(session_cookie "$work/no_sync.headers")
  fi
  start_peers
  for i in "$NGINX" "$EXPRESS" "$CLUSTER"; do cookies[i]=${cookies[QUILL]}; done

  # Every server answers the page's bytes to a GET.
  for i in "$QUILL" "$NGINX" "$EXPRESS" "$CLUSTER"; do
    size=$(curl -sS --max-time 10 -o /dev/null -w '%{size_download}' \
      "${server_origins[$i]}${server_get_paths[$i]}") || die "GET from ${server_names[$i]} failed"
    (( size == page_size )) || die "${server_names[$i]} answers $size bytes, the page has $page_size"
  done
}

# The script page's servers: isapi-httpd with the script pages and Express with EJS, in one
# process and as a cluster, each writing the same bytes; sets script_page_size.
start_script_servers() {
  local i status
  server_extensions[QUILL_SCRIPT]=$script_extension
  start_quillstead "$QUILL_SCRIPT"
  server_get_paths[QUILL_SCRIPT]=$quill_script_path
  read -r status script_page_size < <(curl -sS --max-time 10 -D "$work/script.headers" \
    -o "$work/script.html" -w '%{http_code} %{size_download}\n' \
    "${server_origins[QUILL_SCRIPT]}$quill_script_path") || die "fetching the script page failed"
  [[ $status == 200 ]] || { cat "$work/script.html" >&2; die "the script page answered $status"; }
  (( $(grep -c "^<tr><td>[0-9]*</td><td>$script_row_text</td></tr>\$" "$work/script.html") ==
    script_rows )) ||
    { cat "$work/script.html" >&2; die "the script page has not the $script_rows rows asked for"; }
  cookies[QUILL_SCRIPT]=$(session_cookie "$work/script.headers")
  [[ -n ${cookies[QUILL_SCRIPT]} ]] || die "the script page set no session cookie"
  start_ejs "$EJS" 0
  start_ejs "$EJS_CLUSTER" "$cluster_workers"
  for i in "$EJS" "$EJS_CLUSTER"; do
    cookies[i]=${cookies[QUILL_SCRIPT]}
    curl -sS --max-time 10 -o "$work/script.$i.html" "${server_origins[$i]}$script_path" ||
      die "GET from ${server_names[$i]} failed"
    cmp -s "$work/script.html" "$work/script.$i.html" || {
      diff "$work/script.html" "$work/script.$i.html" | head -n 20 >&2
      die "${server_names[$i]} writes another page than the script page (the difference is above)"
    }
  done
}

upload_rows && start_upload_servers
wanted 6 && start_script_servers

# --- measuring ----------------------------------------------------------------------------------
mkdir -p "$work/results"
progress() { echo "compare: $*" >&2; }

# Posts the body of the label to server i once with curl and checks the answer and the stored
# file; prints "wall_seconds cpu_seconds rss_growth_kib errors". CPU time and memory are those of
# the server's processes together; the peak starts again from the resident size before.
upload_once() {
  local i=$1 label=$2 pids answer status seconds ticks rss hwm stored errors=0
  clear_storage "$i"
  mapfile -t pids < <(process_tree "${server_pids[$i]}")
  reset_peak_rss "${pids[@]}"
  rss=$(status_kib VmRSS "${pids[@]}")
  ticks=$(cpu_ticks "${pids[@]}")
  # -T streams the file; --request-target keeps curl from adding its name to the path.
  answer=$(curl -sS --max-time "$upload_seconds" -o "$work/answer" -w '%{http_code} %{time_total}' \
    -X POST -T "${body_files[$label]}" --request-target "${server_post_paths[$i]}" -H 'Expect:' \
    -H "Content-Type: ${body_types[$label]}" -H "Cookie: ${cookies[$i]}" \
    "${server_origins[$i]}${server_post_paths[$i]}") || die "uploading to ${server_names[$i]} failed"
  sleep 0.2  # what the server still does after its answer is its upload's cost too
  ticks=$(( $(cpu_ticks "${pids[@]}") - ticks ))
  hwm=$(status_kib VmHWM "${pids[@]}")
  check_alive "$i"
  read -r status seconds <<<"$answer"
  if [[ $status != 200 ]] || ! grep -qF "${server_expects[$i]}" "$work/answer"; then
    errors=1
    progress "${server_names[$i]}: answered $status without its stored page"
  fi
  if (( i == NGINX )); then
    # nginx keeps the whole body, under a number of its own.
    stored=$(find "${server_storage[$i]}" -type f | head -n1)
    [[ -n $stored ]] && cmp -s "${body_files[$label]}" "$stored" || errors=1
  else
    stored=${server_storage[$i]}/${body_names[$label]}
    [[ -f $stored ]] && (( $(stat -c %s "$stored") == body_bytes[$label] )) &&
      cmp -s -i "${body_offsets[$label]}:0" -n "${body_bytes[$label]}" "${body_files[$label]}" "$stored" ||
      errors=1
  fi
  (( errors == 0 )) || progress "${server_names[$i]}: the stored file is missing or differs from the posted one"
  clear_storage "$i"
  awk -v s="$seconds" -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v r="$(( hwm - rss ))" -v e="$errors" \
    'BEGIN { printf "%s %.3f %d %d\n", s, t / hz, r, e }'
}

# Runs wrk for the seconds with the connections, bounded by coreutils timeout too; writes its
# report to the file. Further arguments (the URL last) go to wrk.
run_wrk() {
  local seconds=$1 connections=$2 report=$3
  shift 3
  timeout --foreground --kill-after=5 $(( seconds + 30 )) \
    wrk --latency -t"$threads" -c"$connections" -d"${seconds}s" "$@" >"$report" 2>&1 ||
    { cat "$report" >&2; die "wrk against ${*: -1} failed"; }
  grep -q '^Requests/sec:' "$report" || { cat "$report" >&2; die "wrk printed no Requests/sec for ${*: -1}"; }
}

# "requests_per_second errors requests" of a wrk report. Errors: socket errors, plus the
# script's unexpected answers where it counts them, else the non-2xx/3xx ones.
parse_wrk() {
  awk '
    /^Requests\/sec:/ { rps = $2 }
    / requests in / { requests = $1 }
    /Non-2xx or 3xx responses:/ { status += $NF }
    /^Unexpected responses:/ { unexpected += $3; scripted = 1 }
    /Socket errors:/ { gsub(",", ""); socket += $4 + $6 + $8 + $10 }
    END { printf "%s %d %d\n", rps, socket + (scripted ? unexpected : status), requests }
  ' "$1"
}

# Small uploads by many clients at once to server i; prints "uploads_per_second errors". Errors
# add every answered request whose file is not stored, or stored with other bytes than posted.
small_run() {
  local i=$1 seconds=$2 report=$work/wrk.report rps errors requests stored wrong
  clear_storage "$i"
  BENCH_BODY=${body_files[small]} BENCH_FILE_NAME=${body_names[small]} \
    BENCH_CONTENT_TYPE=${body_types[small]} BENCH_COOKIE=${cookies[$i]} \
    BENCH_EXPECT=${server_expects[$i]} run_wrk "$seconds" "$upload_connections" "$report" \
    -s "$bench/upload/multipart.lua" "${server_origins[$i]}${server_post_paths[$i]}"
  sleep 0.5  # requests wrk abandoned at its deadline may still be storing their file
  check_alive "$i"
  read -r rps errors requests < <(parse_wrk "$report")
  stored=$(find "${server_storage[$i]}" -type f | wc -l)
  if (( i == NGINX )); then  # the whole body, whose name is at least as long as the template's
    wrong=$(find "${server_storage[$i]}" -type f -size "-$(stat -c %s "${body_files[small]}")c" | wc -l)
  else
    wrong=$(find "${server_storage[$i]}" -type f ! -size "${small_bytes}c" | wc -l)
  fi
  (( stored >= requests )) || errors=$(( errors + requests - stored ))
  clear_storage "$i"
  echo "$rps $(( errors + wrong ))"
}

# GETs of the page by many clients at once from server i, with the session cookie or without;
# prints "requests_per_second errors".
get_run() {
  local i=$1 seconds=$2 cookie=$3 report=$work/wrk.report headers=() rps errors
  [[ $cookie == yes ]] && headers=(-H "Cookie: ${cookies[$i]}")
  run_wrk "$seconds" "$get_connections" "$report" "${headers[@]}" \
    "${server_origins[$i]}${server_get_paths[$i]}"
  check_alive "$i"
  read -r rps errors _ < <(parse_wrk "$report")
  echo "$rps $errors"
}

# GETs of the script page by many clients at once from server i, the session cookie reused;
# prints "pages_per_second errors", counting every answer without the page's last row.
script_run() {
  local i=$1 seconds=$2 report=$work/wrk.report rps errors
  BENCH_EXPECT="<tr><td>$script_rows</td><td>$script_row_text</td></tr>" \
    run_wrk "$seconds" "$get_connections" "$report" -s "$bench/script/expect.lua" \
    -H "Cookie: ${cookies[$i]}" "${server_origins[$i]}${server_get_paths[$i]}"
  check_alive "$i"
  read -r rps errors _ < <(parse_wrk "$report")
  echo "$rps $errors"
}

single_upload_servers=("$QUILL" "$NGINX" "$EXPRESS" "$CLUSTER")
small_upload_servers=("$QUILL" "$NGINX" "$EXPRESS" "$CLUSTER")
(( ${#no_sync[@]} == 0 )) || small_upload_servers=("$QUILL" "$QUILL_NO_SYNC" "$NGINX" "$EXPRESS" "$CLUSTER")
get_servers=("$QUILL" "$NGINX" "$EXPRESS" "$CLUSTER")
script_servers=("$QUILL_SCRIPT" "$EJS" "$EJS_CLUSTER")

# Measures one row: "row servers... -- command args..." runs the command for every server in
# turn, rounds times, after a warm-up run of the warm-up command (none when it is "-").
measure_row() {
  local row=$1 warm=$2 servers=() round i
  shift 2
  while [[ $1 != -- ]]; do servers+=("$1"); shift; done
  shift
  if [[ $warm != - ]]; then
    for i in "${servers[@]}"; do
      progress "row $row: ${server_names[$i]}: warm-up"
      $warm "$i" >/dev/null
    done
  fi
  for (( round = 1; round <= rounds; round++ )); do
    for i in "${servers[@]}"; do
      progress "row $row: ${server_names[$i]}: round $round of $rounds"
      "$@" "$i" >>"$work/results/$row.$i"
    done
  done
}

upload_row() { upload_once "$2" "$1"; }
warm_upload() { upload_once "$1" upload; }
warm_small() { small_run "$1" "$warmup"; }
small_row() { small_run "$1" "$duration"; }
warm_get_reused() { get_run "$1" "$warmup" yes; }
warm_get_new() { get_run "$1" "$warmup" no; }
get_reused() { get_run "$1" "$duration" yes; }
get_new() { get_run "$1" "$duration" no; }
warm_script() { script_run "$1" "$warmup"; }
script_row() { script_run "$1" "$duration"; }

big_skipped=
if wanted 1; then
  make_body upload "upload-${upload_mib}MiB.bin" $(( upload_mib * 1024 * 1024 ))
  measure_row 1 warm_upload "${single_upload_servers[@]}" -- upload_row upload
  rm -f "${body_files[upload]}"
fi
if wanted 2; then
  # The body, one server's stored copy and isapi-httpd's spooled body are there at once.
  need=$(( 3 * big_upload_mib * 1024 * 1024 ))
  free=$(df --output=avail -B1 "$work" | tail -n1 | tr -d ' ')
  if (( free < need )); then
    big_skipped="skipped: $(( free >> 20 )) MiB free in $(dirname "$work"), it needs $(( need >> 20 )) MiB"
    progress "row 2 $big_skipped"
  else
    make_body big "upload-${big_upload_mib}MiB.bin" $(( big_upload_mib * 1024 * 1024 ))
    measure_row 2 - "${single_upload_servers[@]}" -- upload_row big
    rm -f "${body_files[big]}"
  fi
fi
if wanted 3; then measure_row 3 warm_small "${small_upload_servers[@]}" -- small_row; fi
if wanted 4; then measure_row 4 warm_get_reused "${get_servers[@]}" -- get_reused; fi
# Last: every request of this row leaves a session behind in isapi-httpd.
if wanted 5; then measure_row 5 warm_get_new "${get_servers[@]}" -- get_new; fi
if wanted 6; then measure_row 6 warm_script "${script_servers[@]}" -- script_row; fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- report -------------------------------------------------------------------------------------
# The median of field f of row r for server i, or "n/a" when it was not measured.
median() {
  local file=$work/results/$1.$2
  [[ -s $file ]] && median_field "$file" "$3" || echo n/a
}
# One line of the table: row label, metric, decimals, then Quillstead's figure and the peers'
# (nginx, Express, cluster), and the least peer figure a ratio is shown for (default: above 0);
# the ratios are Quillstead's over each peer's.
table_line() {
  awk -v label="$1" -v metric="$2" -v d="$3" -v q="$4" -v n="$5" -v e="$6" -v c="$7" -v least="${8:-0}" '
    function number(x) { return x ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ }
    function cell(x) { return number(x) ? sprintf("%." d "f", x) : x }
    function ratio(a, b) {
      return number(a) && number(b) && b > 0 && b >= least ? sprintf("%.3f", a / b) : "-"
    }
    BEGIN {
      printf "%-21s %-19s %10s %10s %10s %11s %8s %8s %8s\n", label, metric, cell(q), cell(n),
        cell(e), cell(c), ratio(q, n), ratio(q, e), ratio(q, c)
    }'
}
# The table line of field f of row r, divided by the scale, Quillstead's figure from server q
# (default QUILL), ratios only for peer figures of at least the least.
row_line() {
  local row=$1 label=$2 metric=$3 field=$4 decimals=$5 scale=${6:-1} q=${7:-$QUILL} least=${8:-0}
  local values=() i v
  for i in "$q" "$NGINX" "$EXPRESS" "$CLUSTER"; do
    v=$(median "$row" "$i" "$field")
    [[ $v == n/a ]] || v=$(awk -v v="$v" -v s="$scale" 'BEGIN { print v / s }')
    values+=("$v")
  done
  table_line "$label" "$metric" "$decimals" "${values[@]}" "$least"
}
size_text() { (( $1 % 1024 == 0 )) && echo "$(( $1 / 1024 )) GiB" || echo "$1 MiB"; }

rounds_text="1 round"
(( rounds == 1 )) || rounds_text="$rounds rounds, servers taking turns, medians shown"
echo
echo "machine: $(nproc) CPUs ($(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'))," \
  "Linux $(uname -r), $(awk '/^MemTotal:/ { printf "%d", $2 / 1048576 }' /proc/meminfo) GiB RAM;" \
  "files in $(dirname "$work") ($(df --output=fstype "$work" | tail -n1))"
echo "load average before: $load_before; after: $load_after"
busy "$load_before" && echo "warning: the machine was busy before the run (load above half the CPUs); the numbers are noisy"
echo "Quillstead: $build_type build in $build_dir, source $source_commit; isapi-httpd poll threads" \
  "$server_threads, workers ${workers:-default}, durability default; durability none: $no_sync_text"
if upload_rows; then
  echo "nginx $("$nginx_bin" -v 2>&1 | sed 's|.*nginx/||'): $server_threads workers; GET: static file;" \
    "uploads: the body to a file (client_body_in_file_only, no sync)"
  echo "Express $(package_version "$express_dir" express) + multer" \
    "$(package_version "$express_dir" multer) disk storage on node $(node --version): one process," \
    "and a cluster of $cluster_workers workers (no sync)"
fi
if wanted 6; then
  echo "row 6: Express $(package_version "$ejs_dir" express) + EJS $(package_version "$ejs_dir" ejs)" \
    "on node $(node --version), NODE_ENV=production (the view compiled once): one process, and a" \
    "cluster of $cluster_workers workers, in the Express columns; GET $script_path (Quillstead: $quill_script_path), the session" \
    "cookie reused; every server writes the same $script_page_size bytes"
fi
echo "clients on 127.0.0.1: curl $(curl --version | awk 'NR == 1 { print $2 }') for single uploads" \
  "(1 warm-up in row 1); $(wrk -v 2>&1 | awk 'NR == 1 { print $1, $2 }') -t$threads," \
  "${duration}s runs after ${warmup}s warm-up; $rounds_text"
upload_rows && echo "uploads post the page's form as Chromium does (page $page_path," \
  "action $form_action, the second file field empty); stored files checked"
echo
printf '%-21s %-19s %10s %10s %10s %11s %8s %8s %8s\n' row metric Quillstead nginx Express \
  "${server_names[CLUSTER]}" Q/nginx Q/Expr Q/clust
if wanted 1; then
  label="1 upload $(size_text "$upload_mib")"
  row_line 1 "$label" "wall s" 1 3
  row_line 1 "" "server CPU s" 2 3
  row_line 1 "" "RSS growth MiB" 3 1 1024 "$QUILL" 1
fi
if wanted 2 && [[ -n $big_skipped ]]; then
  printf '%-21s %s\n' "2 upload $(size_text "$big_upload_mib")" "$big_skipped"
elif wanted 2; then
  row_line 2 "2 upload $(size_text "$big_upload_mib")" "wall s" 1 3
  row_line 2 "" "RSS growth MiB" 3 1 1024 "$QUILL" 1
fi
if wanted 3; then
  row_line 3 "3 $small_kib KiB uploads" "uploads/s, durable" 1 0
  if (( ${#no_sync[@]} > 0 )); then
    row_line 3 "  $upload_connections clients" "uploads/s, no sync" 1 0 1 "$QUILL_NO_SYNC"
  else
    table_line "  $upload_connections clients" "uploads/s, no sync" 0 n/a "$(median 3 "$NGINX" 1)" \
      "$(median 3 "$EXPRESS" 1)" "$(median 3 "$CLUSTER" 1)"
  fi
fi
if wanted 4; then row_line 4 "4 GET, cookie" "requests/s" 1 0; fi
if wanted 5; then row_line 5 "5 GET, new session" "requests/s" 1 0; fi
if wanted 6; then
  table_line "6 script page" "pages/s, $script_rows rows" 0 "$(median 6 "$QUILL_SCRIPT" 1)" n/a \
    "$(median 6 "$EJS" 1)" "$(median 6 "$EJS_CLUSTER" 1)"
fi
echo
echo "ratios: Quillstead's figure over the peer's; for seconds and MiB below 1 favours Quillstead," \
  "for uploads/s, requests/s and pages/s above 1."
{ wanted 1 || wanted 2; } && echo "RSS growth: peak during the upload minus the resident size" \
  "before, the server's processes together; ratios only where the peer grew by 1 MiB or more" \
  "(smaller ones are within the noise of the kernel's counters)."
if (( rounds > 1 )); then
  echo "rounds, in order (rows 1 and 2: wall s; rows 3 to 6: per second):"
  for row in 1 2 3 4 5 6; do
    for i in "${!server_names[@]}"; do
      [[ -s $work/results/$row.$i ]] || continue
      printf '  row %d %-28s %s\n' "$row" "${server_names[$i]}" "$(awk -v d=$(( row <= 2 ? 3 : 0 )) \
        '{ printf "%s%." d "f", sep, $1; sep = " " }' "$work/results/$row.$i")"
    done
  done
fi
for row in 1 2 3 4 5 6; do
  field=2
  (( row <= 2 )) && field=4
  for i in "${!server_names[@]}"; do
    [[ -s $work/results/$row.$i ]] || continue
    errors=$(awk -v f="$field" '{ sum += $f } END { print sum + 0 }' "$work/results/$row.$i")
    (( errors == 0 )) || echo "warning: row $row: ${server_names[$i]}: $errors uploads or requests" \
      "failed, answered unexpectedly or stored other bytes"
  done
done
