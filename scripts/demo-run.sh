#!/usr/bin/env bash
# The part of the demo that runs inside the session (display and printer set).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEMO="$1"
KEEP="$2"
source "$ROOT/tests/harness/env.sh"

PROBE="$VORTA_BUILD/tests/bin/vorta_probe.exe"
# The Wine server and its desktop come up first, alone: a program started
# while they are still starting may find no desktop for its windows.
wine "$PROBE" state >/dev/null 2>&1 || true

echo "demo: starting Vorta from $DEMO/program (it goes to the tray)"
(cd "$DEMO/program" && wine vorta.exe >"$DEMO/vorta.out" 2>&1 &)
# Kelmar's report must come after Vorta's start: one already waiting then is
# deleted unprinted. Wait until Vorta sits in the tray.
for _ in $(seq 1 240); do
  wine "$PROBE" state 2>/dev/null | grep -q "tray=1" && break
  sleep 0.5
done

echo "demo: Kelmar writes $DEMO/kelmar/REPORT.PRN"
/usr/bin/python3 "$ROOT/tests/fixtures/kelmar_report.py" "$DEMO/kelmar/REPORT.PRN.tmp"
mv "$DEMO/kelmar/REPORT.PRN.tmp" "$DEMO/kelmar/REPORT.PRN"

for _ in $(seq 1 120); do
  [ -e "$DEMO/kelmar/REPORT.PRN" ] || break
  sleep 0.5
done
if [ -e "$DEMO/kelmar/REPORT.PRN" ]; then
  echo "demo: the report was not taken up; see $DEMO/program/vorta.log" >&2
  exit 1
fi
echo "demo: Vorta printed the report and deleted it"
[ -s "$DEMO/program/vorta.log" ] && { echo "demo: vorta.log says:"; cat "$DEMO/program/vorta.log"; }

if [ -n "${VORTA_PRINT_OUT:-}" ]; then
  for _ in $(seq 1 60); do
    ls "$VORTA_PRINT_OUT"/*.pdf >/dev/null 2>&1 && break
    sleep 0.5
  done
  mkdir -p "$DEMO/printout"
  cp "$VORTA_PRINT_OUT"/*.pdf "$DEMO/printout/" 2>/dev/null || true
  echo "demo: the printout went to the private PDF printer: $(ls "$DEMO"/printout/*.pdf 2>/dev/null | tr '\n' ' ')"
else
  echo "demo: the printout went to the default printer: $(lpstat -d 2>/dev/null | sed 's/.*: //')"
fi

if [ "$KEEP" = 1 ]; then
  echo "demo: Vorta keeps running; drop files as $DEMO/kelmar/REPORT.PRN. Press Enter to end it."
  read -r _
fi
wine "$PROBE" close >/dev/null 2>&1 || true
echo "demo: Vorta has ended"
