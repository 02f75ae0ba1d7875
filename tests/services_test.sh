#!/usr/bin/env bash
# scripts/start-services.sh as ./run uses it: it starts the house-ad service once, knows it
# by its health answer, stops the one it started, and tells a stranger on the port apart.
#
#   tests/services_test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
script="$root/scripts/start-services.sh"
work=$(mktemp -d)
stranger=""
cleanup() {
  [ -n "$stranger" ] && kill "$stranger" 2>/dev/null
  HOUSEADS_PORT=${port:-0} "$script" --stop "$work/build" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# A build folder of its own (the pid file and log live there), with the built service.
mkdir -p "$work/build/bin"
ln -s "$build/bin/oddword-houseads" "$work/build/bin/oddword-houseads"

export HOUSEADS_PORT=$(free_port)
port=$HOUSEADS_PORT
out=$("$script" "$work/build")
[[ $out == "started "* ]] || fail "first start said '$out'"
pid=${out#started }
kill -0 "$pid" || fail "no process $pid"
[ "$("$script" "$work/build")" = running ] || fail "a second start did not find it running"
[ "$("$script" --stop "$work/build")" = "stopped $pid" ] || fail "--stop"
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "still running after --stop"
[ "$("$script" --stop "$work/build")" = "not running" ] || fail "second --stop"

# Something else on the port: recognised, and left alone.
export HOUSEADS_PORT=$(free_port)
port=$HOUSEADS_PORT
mkdir -p "$work/www" && echo '{"service":"someone else"}' >"$work/www/health"
python3 -m http.server --bind 127.0.0.1 --directory "$work/www" "$port" >/dev/null 2>&1 &
stranger=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.05; done
[ "$("$script" "$work/build")" = taken ] || fail "a stranger on the port was not told apart"
kill -0 "$stranger" || fail "the stranger was stopped"
[ ! -e "$work/build/houseads.pid" ] || fail "a pid file for a service never started"

# Not built: said so, and no failure.
rm "$work/build/bin/oddword-houseads"
export HOUSEADS_PORT=$(free_port)
[ "$("$script" "$work/build" 2>/dev/null)" = missing ] || fail "an unbuilt service"
echo ok
