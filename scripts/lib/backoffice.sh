# Starts the demo back office and waits until it listens. Sourced, not run.
#
#   start_demo_backoffice <executable> <port> <log file> [<data folder>]
#
# Sets BACKOFFICE_PID and BACKOFFICE_PORT and returns 0 once the process we started says it
# listens on 127.0.0.1 (it prints "Demo back office listening on http://127.0.0.1:<port>/" only after
# its own listen succeeded). That is the proof that the terminal will talk to our back office: a
# connection test would also succeed against any other program that holds the port. Otherwise it
# stops what it started, prints why on stderr and returns 1. Port 0 lets the back office pick a free
# port. The back office keeps its data in the data folder (default: its own, $KORTIVA_HOME or .demo).

start_demo_backoffice() {
  local exe="$1" port="$2" log="$3" data="${4:-}"
  BACKOFFICE_PID=""
  BACKOFFICE_PORT=""
  : >"$log"
  local args=(--port "$port")
  [ -z "$data" ] || args+=(--data "$data")
  "$exe" "${args[@]}" >"$log" 2>&1 &
  local pid=$!
  local line=""
  for _ in $(seq 100); do
    line="$(grep -m1 -oE 'listening on http://127\.0\.0\.1:[0-9]+/' "$log" || true)"
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$line" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    {
      echo "The demo back office could not start on 127.0.0.1:$port."
      [ -s "$log" ] && sed 's/^/    /' "$log"
      echo "Another program may be using the port. Stop it, or pick another port:"
      echo
      echo "    scripts/run --port <N>"
    } >&2
    return 1
  fi
  BACKOFFICE_PID="$pid"
  BACKOFFICE_PORT="${line##*:}"
  BACKOFFICE_PORT="${BACKOFFICE_PORT%/}"
  return 0
}
