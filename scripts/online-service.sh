# Sourced by the scripts that capture or time the online game: start_online_service FOLDER
# starts scripts/server on a free loopback port with its data in FOLDER and sets online_port and
# online_url; stop_online_service stops it (and with it its Redis).
online_pids=()

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 600); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$1" \
      2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing answers on port $1"; return 1
}

start_online_service() {
  online_port="$(free_port)"
  scripts/server --port "$online_port" --data "$1" --account-rate 1000 >"$1/server.txt" 2>&1 &
  online_pids+=($!)
  wait_for_port "$online_port" || { cat "$1/server.txt"; return 1; }
  online_url="http://127.0.0.1:$online_port"
}

stop_online_service() {
  for pid in "${online_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${online_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  online_pids=()
}
