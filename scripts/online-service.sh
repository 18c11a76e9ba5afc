# Sourced by the scripts that capture or time the online game: start_online_service FOLDER
# starts a redis-server and a rollway-server of their own on free loopback ports, with their data
# in FOLDER, and sets online_url; stop_online_service ends both.
online_pids=()

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 100); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$1" \
      2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing answers on port $1"; return 1
}

start_online_service() {
  local folder="$1" program="${ROLLWAY_SERVER_PROGRAM:-build/release/src/server/rollway-server}"
  [ -x "$program" ] || { echo "no $program: build the release first (scripts/build release)"; return 1; }
  command -v redis-server >/dev/null || { echo "redis-server is missing (scripts/setup installs it)"; return 1; }
  local redis_port server_port
  redis_port="$(free_port)"
  server_port="$(free_port)"
  redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$folder" --save "" >"$folder/redis.txt" &
  online_pids+=($!)
  wait_for_port "$redis_port"
  "$program" --listen "127.0.0.1:$server_port" --redis "redis://127.0.0.1:$redis_port" \
    --account-rate 1000 >"$folder/server.txt" 2>&1 &
  online_pids+=($!)
  wait_for_port "$server_port"
  online_port="$server_port"
  online_url="http://127.0.0.1:$server_port"
}

stop_online_service() {
  for pid in "${online_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${online_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  online_pids=()
}
