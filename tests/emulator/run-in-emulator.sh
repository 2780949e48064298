#!/usr/bin/env bash
# Runs the emulator's test executable in a Wine prefix of the emulator's own, made for the tests
# (so a demo running in the emulator's usual prefix is left alone), inside a private Xvfb when
# there is no display. The tests start and stop the taskbar process themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KPL_BUILD_DIR:?}
export KPL_EMULATOR_PREFIX=$build/emulator-tests-prefix
windows_path() { echo "Z:${1//\//\\}"; }
export KPL_EMULATOR_BIN=$(windows_path "$build/emulator")
export KPL_BUILD_WINDOWS=$(windows_path "$build")

if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/xvfb.sh"
  start_xvfb
  trap '"$root/emulator/emulator.sh" stop; stop_xvfb' EXIT
else
  trap '"$root/emulator/emulator.sh" stop' EXIT
fi
"$root/emulator/emulator.sh" prefix
"$root/emulator/emulator.sh" run "$@"
