#!/usr/bin/env bash
# Times one print job on Kelmar-like reports of 1 MB and 10 MB: FillTable,
# prepare, print (to the session's private print queue) and the queue's own
# work until the job's PDF is there, with the job's peak memory. Figures
# only: nothing here passes or fails.
#
#   bench/run.sh [SIZE_MB ...]     (default: 1 10)
# Needs a build with the test tools (VORTA_BUILD, default build/cmake).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
TOOL_DIR="$BUILD/tests/bin/bench"
[ -x "$TOOL_DIR/bench_tool.exe" ] || cmake --build "$BUILD" --target bench_tool >/dev/null

if [ -z "${VORTA_PRINT_OUT:-}" ]; then
  exec "$ROOT/tests/harness/session.sh" "$0" "$@"
fi
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1 10)
WORK="$(mktemp -d /tmp/vorta-bench.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

for mb in "${SIZES[@]}"; do
  python3 "$ROOT/bench/make_report.py" "$WORK/REPORT.PRN" "$mb"
  bytes=$(stat -c %s "$WORK/REPORT.PRN")
  before=$(ls "$VORTA_PRINT_OUT" | grep -c '\.pdf$' || true)
  echo "== report of $bytes bytes"
  start=$(date +%s.%N)
  "$ROOT/tests/harness/wine-run" "$TOOL_DIR/bench_tool.exe" "Z:${WORK//\//\\}" REPORT.PRN |
    sed 's/^/   /'
  job_end=$(date +%s.%N)
  while [ -n "$(lpstat -o 2>/dev/null)" ]; do sleep 0.2; done
  queue_end=$(date +%s.%N)
  pdf=$(ls -t "$VORTA_PRINT_OUT"/*.pdf | head -1)
  printf '   job process %.1f s, queue to PDF %.1f s more; PS %s MB, PDF %s MB, %s pages\n' \
    "$(awk "BEGIN {print $job_end - $start}")" "$(awk "BEGIN {print $queue_end - $job_end}")" \
    "$(( $(stat -c %s "${pdf%.pdf}.ps") / 1048576 ))" "$(( $(stat -c %s "$pdf") / 1048576 ))" \
    "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"
done
echo "   (columns: phase, seconds, peak working set MB, peak commit MB)"
