#!/usr/bin/env bash
# Installs everything Vorta's build, demo and tests need on a Debian 12 machine,
# then creates the project's own Wine prefix once. Safe to run again.
#   scripts/setup.sh [--bench]     (--bench: also what bench/run.sh needs)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${VORTA_WINEPREFIX:-$ROOT/build/wineprefix}"

PACKAGES=(
  cmake make g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 wine64 libcups2:i386
  xvfb x11-utils imagemagick xdotool
  cups cups-client cups-bsd printer-driver-cups-pdf ghostscript poppler-utils fonts-dejavu-core
  python3 python3-dbfread
  googletest clang-format
)
# bench/run.sh compares a print job with GNU enscript's work on the same text.
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(enscript)
fi

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

need_i386() { ! dpkg --print-foreign-architectures | grep -qx i386; }

MISSING="$(missing_packages | tr '\n' ' ')"
if need_i386 || [ -n "${MISSING// /}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these Debian packages are missing: $MISSING" >&2
    need_i386 && echo "setup: the i386 architecture is not enabled (dpkg --add-architecture i386)" >&2
    echo "setup: run this script as root (or with sudo) once to install them." >&2
    exit 1
  fi
  need_i386 && dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $MISSING
fi

# The print queue the demo and tests use is started privately by tests/harness;
# the machine's own cupsd is not needed and is left as it is.

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating the Wine prefix $WINEPREFIX (once, about a minute)"
  mkdir -p "$WINEPREFIX"
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
  WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w || true
fi
# The window tests of the class library, the main form and the dialogs: the test display
# has no window manager, so Wine draws their frames itself (their screenshots
# then show the title bars) and waits for none when a window goes. Set for
# these programs only; every other program keeps Wine's defaults.
for program in test_mainform.exe test_vcl_forms.exe test_dialogs.exe; do
  if ! grep -qF "$program\\\\X11 Driver" "$WINEPREFIX/user.reg" 2>/dev/null; then
    for value in Decorated Managed; do
      WINEDEBUG=-all wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" \
        /v "$value" /t REG_SZ /d N /f >/dev/null 2>&1 || true
    done
    wineserver -w || true
  fi
done
echo "setup: done"
