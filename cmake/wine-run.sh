#!/usr/bin/env bash
# Runs a Windows executable under Wine with a Wine prefix inside the build tree.
# Without a DISPLAY it starts a private Xvfb for the run: some controls need an X display.
set -euo pipefail

exe=$1
build_dir=${KPL_BUILD_DIR:-$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)}
export WINEPREFIX=${WINEPREFIX:-$build_dir/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=${KPL_WINE:-/usr/lib/wine/wine64}
wineserver=${KPL_WINESERVER:-$(dirname "$wine")/wineserver}

if [ -z "${DISPLAY:-}" ]; then
  source "$(dirname "$0")/../scripts/xvfb.sh"
  start_xvfb
  trap '"$wineserver" -k 2>/dev/null || true; stop_xvfb' EXIT
fi

# The first run makes the prefix, one prefix at a time for the whole machine (the emulator's
# too): see make_wine_prefix. The settings (wine-prefix.reg) are applied once per version of
# them, named by the stamp, so older prefixes get them too; the lock keeps parallel test runs
# from racing on them.
source "$(dirname "$0")/../emulator/wine-prefix.sh"
make_wine_prefix "$wine" "$wineserver"
settings_stamp="$WINEPREFIX/kpl-settings-2"
(
  flock 9
  if [ ! -f "$settings_stamp" ]; then
    settings=$(cd "$(dirname "$0")" && pwd)/wine-prefix.reg
    "$wine" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1 || true
    "$wineserver" -w || true
    touch "$settings_stamp"
  fi
) 9>"$WINEPREFIX.lock"

"$wine" "$@"
