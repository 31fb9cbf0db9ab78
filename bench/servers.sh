# shellcheck shell=bash disable=SC2154,SC2034  # settings come from and arrays go to compare.sh
# The servers bench/compare.sh sets side by side, all on 127.0.0.1: isapi-httpd with the
# extension (twice when it can turn durability off), nginx, Express in one process and Express as
# a cluster; for the script page isapi-httpd with the script pages' extension, and Express with
# EJS in one process and as a cluster. compare.sh sources this file after its settings; every
# server is stopped by stop_servers, which the script's exit trap calls.

readonly QUILL=0 QUILL_NO_SYNC=1 NGINX=2 EXPRESS=3 CLUSTER=4 QUILL_SCRIPT=5 EJS=6 EJS_CLUSTER=7
server_names=(Quillstead "Quillstead (durability none)" nginx Express "Express x$cluster_workers"
              "Quillstead script page" "Express+EJS" "Express+EJS x$cluster_workers")
server_pids=() server_children=() server_origins=() server_storage=()
server_get_paths=() server_post_paths=() server_expects=()
# The extension library of each isapi-httpd, when it is not the upload application's.
server_extensions=()

# The answer of a stored upload holds this text, per server.
server_expects[QUILL]='id="cxWebLabel1"' server_expects[QUILL_NO_SYNC]='id="cxWebLabel1"'
server_expects[NGINX]=stored server_expects[EXPRESS]='Stored: ' server_expects[CLUSTER]='Stored: '

# Waits for server i's "Listening on http://HOST:PORT..." line and sets its origin.
await_listening() {
  local i=$1 log=$work/server.$1.log listening
  listening=$(wait_for_line "$log" '^Listening on http://' "${server_pids[$i]}") || {
    cat "$log" >&2
    die "${server_names[$i]} did not start listening within ${startup_seconds}s (its output is above)"
  }
  server_origins[i]=$(sed -E 's|^Listening on (http://[^/]+).*|\1|' <<<"$listening")
}

# Starts isapi-httpd as server i with storage and spool directories of its own, taking bodies a
# little larger than the largest upload (the default for the default sizes). The arguments after i
# are variable assignments for its environment up to "--", then further options.
start_quillstead() {
  local i=$1 assignments=() options=()
  shift
  while (( $# > 0 )) && [[ $1 != -- ]]; do assignments+=("$1"); shift; done
  (( $# == 0 )) || { shift; options=("$@"); }
  server_storage[i]=$work/storage.$i
  mkdir -p "${server_storage[$i]}" "$work/spool.$i"
  options+=(--host 127.0.0.1 --port 0 --access-log no --client-files "" --shutdown-grace 2s
            --poll-threads "$server_threads" --spool-dir "$work/spool.$i"
            --max-body "$(( largest_upload_mib + 1 ))M")
  [[ -n $workers ]] && options+=(--workers "$workers")
  # A durability from the caller's environment would change what the default server measures.
  env -u QUILLSTEAD_DURABILITY QUILLSTEAD_STORAGE="${server_storage[$i]}" "${assignments[@]}" \
    "$httpd" "${options[@]}" "${server_extensions[$i]:-$extension}" >"$work/server.$i.log" 2>&1 &
  server_pids[i]=$!
  await_listening "$i"
  server_get_paths[i]=$page_path
}

# Writes nginx's configuration for the port: the page as a static file, and uploads whose body
# nginx stores in a file of its own that it keeps (in the storage directory), answering once the
# whole body is there.
write_nginx_config() {
  local port=$1 user_line=
  (( $(id -u) == 0 )) && user_line="user $(id -un) $(id -gn);"
  cat >"$work/nginx/nginx.conf" <<EOF
$user_line
worker_processes $server_threads;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path ${server_storage[$NGINX]};
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { text/html html; }
  default_type text/html;
  sendfile on;
  server {
    listen 127.0.0.1:$port;
    root $work/www;
    client_max_body_size 0;
    log_not_found off;
    # The mirror reads the whole body (into its file) before the content phase; the static
    # handler then has no file to post to, and that answer becomes the stored page.
    location = /upload {
      client_body_in_file_only on;
      mirror /mirrored;
      error_page 404 405 =200 @stored;
    }
    location = /mirrored { internal; return 204; }
    location @stored { return 200 "stored\n"; }
  }
}
EOF
}

start_nginx() {
  local port i attempt
  server_storage[NGINX]=$work/storage.$NGINX
  mkdir -p "$work/nginx" "$work/www"
  cp "$page_file" "$work/www/page.html"
  for (( attempt = 0; attempt < 3; attempt++ )); do
    port=$(free_port) || break
    write_nginx_config "$port"
    "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" \
      >"$work/server.$NGINX.log" 2>&1 &
    server_pids[NGINX]=$!
    for (( i = 0; i < startup_seconds * 10; i++ )); do
      kill -0 "${server_pids[$NGINX]}" 2>/dev/null || break
      if curl -sf --max-time 1 -o /dev/null "http://127.0.0.1:$port/page.html"; then
        server_origins[NGINX]=http://127.0.0.1:$port
        server_get_paths[NGINX]=/page.html server_post_paths[NGINX]=/upload
        return 0
      fi
      sleep 0.1
    done
    stop_process "${server_pids[$NGINX]}" QUIT 5
    server_pids[NGINX]=
    grep -q "Address already in use" "$work/nginx/error.log" 2>/dev/null || break
  done
  cat "$work/nginx/error.log" "$work/server.$NGINX.log" >&2 2>/dev/null || true
  die "nginx exited at start or did not answer within ${startup_seconds}s (its log is above)"
}

# Starts the Express app as server i: one process when workers_count is 0, else a cluster.
start_express() {
  local i=$1 workers_count=$2
  server_storage[i]=$work/storage.$i
  mkdir -p "${server_storage[$i]}"
  node "$express_dir/express-server.mjs" "${server_storage[$i]}" "$page_file" "$workers_count" \
    >"$work/server.$i.log" 2>&1 &
  server_pids[i]=$!
  await_listening "$i"
  server_get_paths[i]=/ server_post_paths[i]=/
}

# Records the workers of server i, so that none outlives the run, whatever their master does.
record_children() {
  server_children[$1]=$(process_tree "${server_pids[$1]}" | tail -n +2 | tr '\n' ' ')
}

# nginx, Express and the Express cluster, once the page is known (page_file).
start_peers() {
  local i
  start_nginx
  start_express "$EXPRESS" 0
  start_express "$CLUSTER" "$cluster_workers"
  for i in "$NGINX" "$EXPRESS" "$CLUSTER"; do record_children "$i"; done
}

# Starts Express rendering the script page with EJS as server i, in production mode (views
# compiled once and kept): one process when workers_count is 0, else a cluster.
start_ejs() {
  local i=$1 workers_count=$2
  NODE_ENV=production node "$ejs_dir/ejs-server.mjs" "$workers_count" >"$work/server.$i.log" 2>&1 &
  server_pids[i]=$!
  await_listening "$i"
  record_children "$i"
  server_get_paths[i]=$script_path
}

# Stops every server that runs, its workers too.
stop_servers() {
  local i pid signal
  for i in "${!server_pids[@]}"; do
    signal=TERM
    (( i == NGINX )) && signal=QUIT
    stop_process "${server_pids[$i]}" "$signal" 15
    for pid in ${server_children[$i]:-}; do stop_process "$pid" TERM 5; done
  done
  server_pids=()
}

# Fails with the server's output when server i is no longer running.
check_alive() {
  kill -0 "${server_pids[$1]}" 2>/dev/null && return 0
  cat "$work/server.$1.log" >&2
  die "${server_names[$1]} died during the run (its output is above)"
}

# Empties server i's storage directory (the servers keep the directory itself).
clear_storage() {
  find "${server_storage[$1]}" -mindepth 1 -delete
}
