#!/usr/bin/env bash
# Configures and builds Vorta and its tests into build/cmake.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VORTA_BUILD:-$ROOT/build/cmake}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" "$@" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
