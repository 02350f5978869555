#!/usr/bin/env bash
# Where the time of filling and preparing goes, step by step (profile_tool),
# on a Kelmar-like report of SIZE_MB megabytes. Figures only.
#
#   bench/profile.sh [SIZE_MB]     (default: 10)
# Needs a build with the test tools (VORTA_BUILD, default build/cmake).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
TOOL_DIR="$BUILD/tests/bin/bench"
cmake --build "$BUILD" --target profile_tool >/dev/null

if [ -z "${VORTA_PRINT_OUT:-}" ]; then
  exec "$ROOT/tests/harness/session.sh" "$0" "$@"
fi
WORK="$(mktemp -d /tmp/vorta-profile.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/bench/make_report.py" "$WORK/REPORT.PRN" "${1:-10}"
echo "== report of $(stat -c %s "$WORK/REPORT.PRN") bytes"
echo "   (columns: step, seconds, calls, peak working set MB)"
"$ROOT/tests/harness/wine-run" "$TOOL_DIR/profile_tool.exe" "Z:${WORK//\//\\}" REPORT.PRN |
  sed 's/^/   /'
