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

if [ -z "${DISPLAY:-}" ]; then
  source "$(dirname "$0")/../scripts/xvfb.sh"
  start_xvfb
  trap 'wineserver -k 2>/dev/null || true; stop_xvfb' EXIT
fi

# The first run creates the prefix; the lock keeps parallel test runs from racing on it.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    # There is no window manager: Wine manages and draws the windows itself, as Windows would,
    # and never waits for a manager to map or withdraw one (about 2 s per shown window).
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
    wineserver -w || true
  fi
) 9>"$WINEPREFIX.lock"

"$wine" "$@"
