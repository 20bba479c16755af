#!/usr/bin/env bash
# start_demo_backoffice (scripts/lib/backoffice.sh): it returns only once the process it started
# listens, and fails with a clear message when the port is held by another program.
#
#   backoffice_start_test.sh <scripts/lib/backoffice.sh> <kortiva-demo-backoffice>
set -uo pipefail
source "$1"
exe="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Port 0: the back office picks a free port and we learn which.
start_demo_backoffice "$exe" 0 "$work/first.log" "$work/first" || fail "the first back office did not start"
pids+=("$BACKOFFICE_PID")
first_pid="$BACKOFFICE_PID"
port="$BACKOFFICE_PORT"
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -gt 0 ] || fail "no port read from: $(cat "$work/first.log")"
kill -0 "$first_pid" || fail "the first back office is not running"
reply="$(exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET /api/terminal/users HTTP/1.0\r\n\r\n' >&3 && head -c 12 <&3)"
[[ "$reply" == HTTP/1.?\ 401 ]] || fail "the first back office did not answer as the demo does: '$reply'"

# The same port again: it is taken, so the start fails, says so and leaves nothing running.
if start_demo_backoffice "$exe" "$port" "$work/second.log" "$work/second" 2>"$work/message"; then
  pids+=("$BACKOFFICE_PID")
  fail "a second back office claimed to start on the taken port $port"
fi
[ -z "$BACKOFFICE_PID" ] || fail "BACKOFFICE_PID set after a failed start"
grep -q "could not start on 127.0.0.1:$port" "$work/message" || fail "unclear message: $(cat "$work/message")"
grep -q "scripts/run --port" "$work/message" || fail "the message does not say how to pick another port"
grep -q "cannot listen" "$work/message" || fail "the back office's own reason is not shown"
kill -0 "$first_pid" || fail "the failed start stopped the first back office"

# A port that is not a number: the back office's own complaint is shown.
start_demo_backoffice "$exe" notaport "$work/third.log" "$work/third" 2>"$work/message3" && fail "started on port 'notaport'"
grep -q "invalid port" "$work/message3" || fail "unclear message: $(cat "$work/message3")"
echo "ok"
