#!/usr/bin/env bash
# The game as a screen reader meets it: on an X server of its own (Xvfb) with the
# accessibility bus of a D-Bus session of its own, tests/accessibility_test.py walks each
# screen's tree and plays a round by accessibility actions alone.
#
#   tests/accessibility_test.sh GAME     (exit 77: a tool it needs is missing, or the bus
#                                         does not start here)
set -euo pipefail
game=$1
missing=()
for tool in Xvfb dbus-run-session; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi2-core)
# pyatspi comes with the system's Python, which need not be the first python3 on the PATH.
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || missing+=(python3-pyatspi)
if ((${#missing[@]})); then
  echo "skipped: not installed: ${missing[*]} (scripts/setup.sh installs them)"
  exit 77
fi
exec dbus-run-session -- "$python" "$(dirname "$0")/accessibility_test.py" "$game"
