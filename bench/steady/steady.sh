#!/usr/bin/env bash
# SheetKeeper at steady state under the taskbar emulator: its four tabs on the form's button,
# its timer invalidating their previews five times a second, the popup open (so the taskbar asks
# for every tab's thumbnail after each invalidation). Prints the CPU each process used over the
# run, as % of one core, and the thumbnails the taskbar asked for.
#   steady.sh BUILD_DIR [SECONDS]   (needs DISPLAY; scripts/bench steady runs it)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
export KPL_BUILD_DIR=$build
# A prefix of its own, so neither a demo nor the tests are disturbed.
export KPL_EMULATOR_PREFIX=$build/emulator-bench-prefix
emulator=$root/emulator/emulator.sh
log=$build/bench/steady.log
mkdir -p "$(dirname "$log")"
rm -f "$log"

"$emulator" start "$log"
"$emulator" run "$build/demos/SheetKeeper/SheetKeeper.exe" &
program=$!
trap 'kill $program 2>/dev/null || true; "$emulator" stop' EXIT

tabs() { "$emulator" ctl state | python3 -c 'import json, sys
buttons = [b for b in json.load(sys.stdin)["buttons"] if b["title"] == "Form1"]
print(len(buttons[0]["tabs"]) if buttons else 0)'; }
for _ in $(seq 60); do [ "$(tabs)" = 4 ] && break; sleep 0.5; done
[ "$(tabs)" = 4 ] || { echo "SheetKeeper never showed its four tabs" >&2; exit 1; }
"$emulator" ctl open Form1 >/dev/null
sleep 3  # past the first pictures

# A process of this prefix by its name: other prefixes may run the same programs.
prefix=$(readlink -f "$KPL_EMULATOR_PREFIX")
pid_of() {
  for p in $(pgrep "$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
  done
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
declare -A pids=([SheetKeeper]=$(pid_of '^SheetKeeper') [taskbar]=$(pid_of '^kpltaskbar') [wineserver]=$(pid_of '^wineserver'))
declare -A before
for name in "${!pids[@]}"; do before[$name]=$(ticks "${pids[$name]}"); done
asked_before=$(grep -c '"WM_DWMSENDICONICTHUMBNAIL"' "$log" || true)
sleep "$seconds"
asked=$(( $(grep -c '"WM_DWMSENDICONICTHUMBNAIL"' "$log" || true) - asked_before ))
hz=$(getconf CLK_TCK)
echo "steady state over $seconds s, popup open, four tabs: $((asked / seconds)) thumbnails asked a second"
for name in SheetKeeper taskbar wineserver; do
  [ -n "${pids[$name]}" ] || { echo "$name: not found"; continue; }
  used=$(( $(ticks "${pids[$name]}") - ${before[$name]} ))
  awk -v used="$used" -v hz="$hz" -v s="$seconds" -v n="$name" 'BEGIN { printf "%-12s %5.1f %% of one core\n", n, 100 * used / hz / s }'
done
