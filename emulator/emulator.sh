#!/usr/bin/env bash
# The emulator's own Wine prefix and the commands that use it (nothing is built here):
#   emulator.sh prefix              make the prefix on first use and install the emulator in it
#   emulator.sh start [LOG]         start the taskbar process (LOG: its JSON-lines log)
#   emulator.sh run PROGRAM [ARGS]  run a Windows program in the prefix
#   emulator.sh ctl COMMAND...      send a control command, print the JSON answer
#   emulator.sh ctl -               a session: commands from stdin, an answer a line each
#   emulator.sh drive [--timeout SECONDS] STEPS
#                                   work a program's controls as a user would (see README.md)
#   emulator.sh stop                end the taskbar process and the prefix's Wine server
# Runs on DISPLAY; without one, start starts a private Xvfb that the other commands use until
# stop ends it. KPL_BUILD_DIR names the build folder (default build/), KPL_EMULATOR_PREFIX the
# prefix (default <build>/emulator-prefix); the tests' own prefix is never touched.
# Installed (cmake --install BUILD --component emulator), the programs and the prefix settings
# are beside this script, and the prefix is by default ~/.cache/kpl-emulator-prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/kpltaskbar.exe" ]; then
  bin=$here
  settings=$here/wine-prefix.reg
  default_prefix=${XDG_CACHE_HOME:-$HOME/.cache}/kpl-emulator-prefix
  default_log=$default_prefix/taskbar.log
  xvfb_script=$here/xvfb.sh
else
  root=$(cd "$here/.." && pwd)
  build=${KPL_BUILD_DIR:-$root/build}
  bin=$build/emulator
  settings=$root/cmake/wine-prefix.reg
  default_prefix=$build/emulator-prefix
  default_log=$bin/taskbar.log
  xvfb_script=$root/scripts/xvfb.sh
fi
export WINEPREFIX=${KPL_EMULATOR_PREFIX:-$default_prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# dwmapi: ours, which forwards the rest to Wine's own; no Mono or Gecko dialogs. shell32 is
# ours too, through the prefix's registry only: wineboot, making the prefix, needs Wine's own.
export WINEDLLOVERRIDES="mscoree,mshtml=;dwmapi=n"
wine=${KPL_WINE:-/usr/lib/wine/wine64}
wineserver=${KPL_WINESERVER:-/usr/lib/wine/wineserver}
wine_dlls=${KPL_WINE_DLLS:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows}
system32=$WINEPREFIX/drive_c/windows/system32
clsid='{56FDF344-FD6D-11D0-958A-006097C9A090}'
# CLSID_DestinationList and CLSID_EnumerableObjectCollection: the jump list's, ours too.
destination_list='{77F10CF0-3DB5-4966-B520-B7C54FD35ED6}'
object_collection='{2D3468C1-36A7-43B6-AC24-D3F02FD9607A}'

place() {
  cmp -s "$1" "$2" || { cp "$1" "$2.new" && mv -f "$2.new" "$2"; }
}

source "$here/wine-prefix.sh"

make_prefix() {
  make_wine_prefix "$wine" "$wineserver"
  (
    flock 9
    # Wine's own fonts (Marlett draws the caption buttons), where Wine surely looks for them.
    [ -d /usr/share/wine/fonts ] && cp -u /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Copied on every start, so a rebuilt emulator is the one that runs; only when changed, and
    # through a new file, since the running taskbar process has shell32 mapped.
    place "$bin/dwmapi.dll" "$system32/dwmapi.dll"
    place "$bin/shell32.dll" "$system32/shell32.dll"
    place "$bin/kplTaskbarList.dll" "$system32/kplTaskbarList.dll"
    place "$wine_dlls/dwmapi.dll" "$system32/dwmapi_wine.dll"
    place "$wine_dlls/shell32.dll" "$system32/shell32_wine.dll"
    if [ ! -f "$WINEPREFIX/.kpl-emulator-4" ]; then
      # The project's prefix settings (no window manager, no crash dialog, no debugger); the
      # taskbar list and jump list classes are ours.
      "$wine" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1
      cat > "$WINEPREFIX/kpl-emulator.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
"dwmapi"="native"
"shell32"="native"

[HKEY_CLASSES_ROOT\\CLSID\\$clsid\\InprocServer32]
@="C:\\\\windows\\\\system32\\\\kplTaskbarList.dll"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\\CLSID\\$destination_list\\InprocServer32]
@="C:\\\\windows\\\\system32\\\\kplTaskbarList.dll"
"ThreadingModel"="Apartment"

[HKEY_CLASSES_ROOT\\CLSID\\$object_collection\\InprocServer32]
@="C:\\\\windows\\\\system32\\\\kplTaskbarList.dll"
"ThreadingModel"="Apartment"
REG
      "$wine" regedit /S "$WINEPREFIX/kpl-emulator.reg" >/dev/null 2>&1
      "$wineserver" -w || true
      touch "$WINEPREFIX/.kpl-emulator-4"
    fi
  ) 9>"$WINEPREFIX.lock"
}

ctl() { "$wine" "$bin/kpltaskbarctl.exe" "$@"; }

# The private X server of a session started without a display: its display and process id.
xvfb_file=$WINEPREFIX.xvfb
if [ -z "${DISPLAY:-}" ] && [ -f "$xvfb_file" ] && kill -0 "$(sed -n 2p "$xvfb_file")" 2>/dev/null; then
  DISPLAY=$(sed -n 1p "$xvfb_file")
  export DISPLAY
fi
start_private_xvfb() {
  # shellcheck source=../scripts/xvfb.sh
  source "$xvfb_script"
  start_xvfb >/dev/null
  printf '%s\n%s\n' "$DISPLAY" "$XVFB_PID" > "$xvfb_file"
}
stop_private_xvfb() {
  [ -f "$xvfb_file" ] || return 0
  kill "$(sed -n 2p "$xvfb_file")" 2>/dev/null || true
  rm -f "$xvfb_file"
}

case ${1:-} in
  prefix)
    make_prefix ;;
  start)
    [ -n "${DISPLAY:-}" ] || start_private_xvfb
    make_prefix
    log=${2:-$default_log}
    "$wine" "$bin/kpltaskbar.exe" "Z:${log//\//\\}" >/dev/null 2>&1 &
    # Up to 30 s: a loaded machine starts a Wine process slowly.
    for _ in $(seq 300); do
      ctl state >/dev/null 2>&1 && exit 0
      sleep 0.1
    done
    echo "The taskbar emulator did not start" >&2
    exit 1 ;;
  run)
    shift
    make_prefix
    exec "$wine" "$@" ;;
  ctl)
    shift
    ctl "$@" ;;
  drive)
    shift
    options=()
    if [ "${1:-}" = --timeout ]; then options=(--timeout "${2:-}"); shift 2 || true; fi
    [ $# -eq 1 ] || { echo "drive takes [--timeout SECONDS] and a file of steps" >&2; exit 2; }
    steps=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    make_prefix
    "$wine" "$bin/kpldrive.exe" "${options[@]}" "Z:${steps//\//\\}" ;;
  stop)
    ctl quit >/dev/null 2>&1 || true
    "$wineserver" -k 2>/dev/null || true
    stop_private_xvfb ;;
  *)
    sed -n '2,15p' "$0" >&2
    exit 2 ;;
esac
