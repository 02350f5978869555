#!/usr/bin/env bash
# Sets up the machine, builds Vorta, lays out a demo program folder and a demo
# Kelmar folder under demo/, starts Vorta under Wine and drops a sample Kelmar
# report into the Kelmar folder. Vorta prints it on Wine's default printer;
# when the machine has no printer of its own, on a private PDF queue.
#
#   scripts/demo.sh            print one report, then end Vorta
#   scripts/demo.sh --keep     leave Vorta running until Enter is pressed
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
DEMO="$ROOT/demo"
KEEP=0
[ "${1:-}" = "--keep" ] && KEEP=1

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

rm -rf "$DEMO"
mkdir -p "$DEMO/program" "$DEMO/kelmar"
cp "$BUILD/bin/vorta.exe" "$BUILD/bin/vorta_v.frf" "$BUILD/bin/vorta_h.frf" "$DEMO/program/"
# Wine shows the Linux root as drive Z:. (winepath would start a Wine server
# here, outside the session's display, and Vorta would find no desktop.)
KELMAR_WIN="Z:${DEMO//\//\\}\\kelmar"
printf '[Parameters]\r\nTimeRange=1000\r\nPath=%s\r\nFile=REPORT.PRN\r\nPrintCopy=1\r\n' \
  "$KELMAR_WIN" >"$DEMO/program/vorta.ini"

# Use the machine's own printer when CUPS has a default one, else a private queue.
if lpstat -d 2>/dev/null | grep -q 'system default destination:'; then
  export VORTA_PRINTQ=0
fi

export VORTA_BUILD="$BUILD"
exec "$ROOT/tests/harness/session.sh" bash "$ROOT/scripts/demo-run.sh" "$DEMO" "$KEEP"
