#!/usr/bin/env bash
# The local services the desktop build talks to: the house-ad service (oddword-houseads) on
# 127.0.0.1:3000 (HOUSEADS_PORT), logging to BUILD/houseads.log.
#
#   scripts/start-services.sh [BUILD_DIR]         start it unless it already runs
#   scripts/start-services.sh --stop [BUILD_DIR]  stop the one started from BUILD_DIR
#
# Starting prints one word on standard output for the caller:
#   started PID   this call started it (stop it with --stop, or kill PID)
#   running       the service already answers on the port
#   taken         something else listens on the port (its health answer is not ours)
#   missing       the service is not built
# Starting never fails: without the service the game simply shows no house ad.
root=$(cd "$(dirname "$0")/.." && pwd)
stop=0
if [ "${1:-}" = "--stop" ]; then stop=1; shift; fi
build=${1:-"$root/build"}
port=${HOUSEADS_PORT:-3000}
server="$build/bin/oddword-houseads"
log="$build/houseads.log"
pidfile="$build/houseads.pid"

# 0: our service answers on the port; 1: nothing listens; 2: something else does.
health() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || return 1
  local reply
  reply=$(timeout 2 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$0" && printf "GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n" >&3 && cat <&3' \
    "$port" 2>/dev/null | tr -d '\r') || true
  [[ $reply == "HTTP/1."?" 200"* && $reply == *'"service":"oddword-houseads"'* ]] && return 0
  return 2
}

# The pid in the pid file, when that process is still our service.
ours() {
  local pid
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "oddword-houseads" && echo "$pid"
}

if ((stop)); then
  if pid=$(ours); then
    kill "$pid" && rm -f "$pidfile" && echo "stopped $pid"
  else
    rm -f "$pidfile"
    echo "not running"
  fi
  exit 0
fi

health
case $? in
  0) echo running; exit 0 ;;
  2) echo taken; exit 0 ;;
esac
if [ ! -x "$server" ]; then
  echo "start-services: $server not built; no house ads this time" >&2
  echo missing
  exit 0
fi
mkdir -p "$build" 2>/dev/null
# ODDWORD_EMULATOR: what runs a cross-built service (its test under qemu-user); empty natively.
read -r -a emulator <<<"${ODDWORD_EMULATOR:-}"
nohup "${emulator[@]}" "$server" --port "$port" --folder "$root/tools/houseads-server/sample" >>"$log" 2>&1 </dev/null &
pid=$!
disown 2>/dev/null || true
echo "$pid" >"$pidfile"
# The game asks at its first frame: wait (briefly) until the service answers.
for _ in $(seq 50); do
  health && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "started $pid"
exit 0
