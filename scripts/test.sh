#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite under
# Wine, inside a private X display and print queue.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
# Wine tests share one prefix: run them one at a time.
"$ROOT/tests/harness/session.sh" ctest --test-dir "$BUILD" --output-on-failure -j1 "$@"
