#!/usr/bin/env bash
# Two fresh Wine prefixes made at once, as a test run beside a demo makes them: the emulator's
# (emulator.sh) and the tests' (wine-run.sh). A program then runs in each: the taskbar's
# control client, which, with no taskbar process, says so and exits with status 2. A prefix
# left unusable fails it before it can say anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KPL_BUILD_DIR:?}
if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/xvfb.sh"
  start_xvfb
else
  stop_xvfb() { :; }
fi
work=$(mktemp -d "$build/prefixes-at-once.XXXXXX")
emulator_prefix=$work/emulator
tests_prefix=$work/tests
wineserver=/usr/lib/wine/wineserver
trap 'for p in "$emulator_prefix" "$tests_prefix"; do WINEPREFIX=$p "$wineserver" -k 2>/dev/null || true; done
      rm -rf "$work"; stop_xvfb' EXIT
control=$build/emulator/kpltaskbarctl.exe

KPL_EMULATOR_PREFIX=$emulator_prefix "$root/emulator/emulator.sh" run "$control" state >"$work/emulator.out" 2>&1 &
first=$!
WINEPREFIX=$tests_prefix "$root/cmake/wine-run.sh" "$control" state >"$work/tests.out" 2>&1 &
second=$!
status=0
for run in "$first:emulator" "$second:tests"; do
  code=0
  wait "${run%%:*}" || code=$?
  out=$work/${run#*:}.out
  if [ "$code" -ne 2 ] || ! grep -q "0x80070426" "$out"; then
    echo "The ${run#*:} prefix made beside another: exit $code" >&2
    cat "$out" >&2
    status=1
  fi
done
exit "$status"
