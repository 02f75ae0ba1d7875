#!/usr/bin/env bash
# Starts the local services the desktop build talks to, unless they already run:
# the house-ad service (oddword-houseads) on 127.0.0.1:3000, logging to BUILD/houseads.log.
# Never blocks and never fails: without the service the game simply shows no house ad.
#
#   scripts/start-services.sh [BUILD_DIR]
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
port=${HOUSEADS_PORT:-3000}
server="$build/bin/oddword-houseads"
log="$build/houseads.log"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if listening; then exit 0; fi
if [ ! -x "$server" ]; then
  echo "start-services: $server not built; no house ads this time" >&2
  exit 0
fi
mkdir -p "$build" 2>/dev/null
nohup "$server" --port "$port" --folder "$root/tools/houseads-server/sample" >>"$log" 2>&1 </dev/null &
disown 2>/dev/null || true
exit 0
