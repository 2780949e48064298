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

# The first run creates the prefix; the lock keeps parallel test runs from racing on it. The
# prefix's settings are applied once per version of them (the stamp), to new and older prefixes:
# - There is no window manager: Wine manages and draws the windows itself, as Windows would,
#   and never waits for a manager to map or withdraw one (about 2 s per shown window).
# - A process that crashes ends at once with a failure and Wine's one-line report of the fault:
#   no crash dialog (it waits for a person, so a crashing test would hang until its time-out)
#   and no debugger started (an empty command line; the key's absence would mean winedbg).
settings_stamp="$WINEPREFIX/kpl-settings-2"
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
  fi
  if [ ! -f "$settings_stamp" ]; then
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1 || true
    "$wineserver" -w || true
    touch "$settings_stamp"
  fi
) 9>"$WINEPREFIX.lock"

"$wine" "$@"
