#!/usr/bin/env bash
# Times one print job on Kelmar-like reports of 1 MB and 10 MB: FillTable,
# prepare, print (to the session's private print queue) and the queue's own
# work until the job's PDF is there, with the job's peak memory; and, side by
# side, GNU enscript turning the same report (converted from OEM 866 to
# KOI8-R) into landscape PostScript. Figures only: nothing here passes or
# fails.
#
#   bench/run.sh [SIZE_MB ...]     (default: 1 10)
# Needs a build with the test tools (VORTA_BUILD, default build/cmake);
# installs enscript through scripts/setup.sh --bench.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
TOOL_DIR="$BUILD/tests/bin/bench"

if [ -z "${VORTA_PRINT_OUT:-}" ]; then
  "$ROOT/scripts/setup.sh" --bench
  cmake --build "$BUILD" --target bench_tool >/dev/null
  exec "$ROOT/tests/harness/session.sh" "$0" "$@"
fi
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1 10)
WORK="$(mktemp -d /tmp/vorta-bench.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

now() { date +%s.%N; }
# The seconds of a phase in bench_tool's output.
phase() { awk -v p="$1" '$1 == p {print $2}' "$WORK/job.txt"; }
calc() { awk "BEGIN {printf \"$1\", $2}"; }

SUMMARY=()
for mb in "${SIZES[@]}"; do
  python3 "$ROOT/bench/make_report.py" "$WORK/REPORT.PRN" "$mb"
  bytes=$(stat -c %s "$WORK/REPORT.PRN")
  echo "== report of $bytes bytes"
  start=$(now)
  "$ROOT/tests/harness/wine-run" "$TOOL_DIR/bench_tool.exe" "Z:${WORK//\//\\}" REPORT.PRN \
    >"$WORK/job.txt"
  job_end=$(now)
  sed 's/^/   /' "$WORK/job.txt"
  while [ -n "$(lpstat -o 2>/dev/null)" ]; do sleep 0.2; done
  queue_end=$(now)
  pdf=$(ls -t "$VORTA_PRINT_OUT"/*.pdf | head -1)
  printf '   job process %.1f s, queue to PDF %.1f s more; PS %s MB, PDF %s MB, %s pages\n' \
    "$(calc %f "$job_end - $start")" "$(calc %f "$queue_end - $job_end")" \
    "$(( $(stat -c %s "${pdf%.pdf}.ps") / 1048576 ))" "$(( $(stat -c %s "$pdf") / 1048576 ))" \
    "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"

  # enscript on the same text: its own job only, the code page conversion done before.
  iconv -f CP866 -t KOI8-R "$WORK/REPORT.PRN" >"$WORK/report.koi8"
  e_start=$(now)
  enscript -q -B -r -M A4 -f Courier8 -X koi8 -o "$WORK/enscript.ps" "$WORK/report.koi8"
  e_end=$(now)
  enscript_s=$(calc %.3f "$e_end - $e_start")
  printf '   enscript %s s, PS %s MB, %s pages\n' "$enscript_s" \
    "$(( $(stat -c %s "$WORK/enscript.ps") / 1048576 ))" \
    "$(grep -c '^%%Page:' "$WORK/enscript.ps")"

  fill=$(phase fill) prepare=$(phase prepare) print=$(phase print)
  size=$(calc %.2f "$bytes / 1048576")
  growth=$(awk '$1 == "start" {s = $3} $1 ~ /^(fill|prepare|print|close)$/ && $3 > m {m = $3}
                END {printf "%.1f", m - s}' "$WORK/job.txt")
  SUMMARY+=("$(printf '%8s %8s %8s %8s %10s %10s %8s %10s' "$size" "$fill" "$prepare" "$print" \
    "$(calc %.3f "($fill + $prepare) / $size")" "$enscript_s" \
    "$(calc %.1f "($fill + $prepare) / $enscript_s")" "$growth")")
done
echo "   (columns: phase, seconds, peak working set MB, peak commit MB)"
echo
echo "    size MB   fill s prepare s  print s  (f+p)/MB enscript s  (f+p)/e  peak WS +MB"
printf '%s\n' "${SUMMARY[@]}"
