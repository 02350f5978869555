# Shared settings for everything that runs Vorta or its tests under Wine.
# Sourced by the harness scripts; VORTA_ROOT is the project's root.
VORTA_ROOT="${VORTA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
export WINEPREFIX="${VORTA_WINEPREFIX:-$VORTA_ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# ANSI code page 1251 and OEM code page 866, the code pages Vorta is made for.
export LC_ALL=ru_RU.UTF-8
