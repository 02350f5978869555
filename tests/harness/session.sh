#!/usr/bin/env bash
# Runs a command inside a test session: an X display (a private Xvfb unless
# DISPLAY is already set and VORTA_XVFB is not 1) and a private print queue
# (tests/harness/printq.sh; VORTA_PRINTQ=0 leaves the machine's printers to
# Wine instead), both stopped afterwards, with the Wine server of the
# project's prefix shut down at the end.
set -uo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/env.sh" 2>/dev/null

XVFB_PID=""
cleanup() {
  [ -n "${VORTA_PRINTQ_STARTED:-}" ] && "$HERE/printq.sh" stop >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" >/dev/null 2>&1
  return 0
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] || [ "${VORTA_XVFB:-}" = 1 ]; then
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      break
    fi
    XVFB_PID=""
  done
  [ -n "$XVFB_PID" ] || { echo "session: could not start Xvfb" >&2; exit 1; }
fi

if [ -x "$HERE/printq.sh" ] && [ "${VORTA_PRINTQ:-1}" != 0 ]; then
  QUEUE_ENV="$("$HERE/printq.sh" start)" || { echo "session: could not start the print queue" >&2; exit 1; }
  eval "$QUEUE_ENV"
  VORTA_PRINTQ_STARTED=1
fi

"$@"
