#!/usr/bin/env bash
# What a control command costs: COUNT `state` commands each through its own client (a Wine
# process each, as `scripts/emulator ctl` runs them), then COUNT in one session
# (`scripts/emulator ctl -`), a screenshot of the screen in it, and one driver run of a key step.
# Prints the milliseconds per command of each.
#   control.sh BUILD_DIR [COUNT]   (needs DISPLAY; scripts/bench control runs it)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
count=${2:-20}
export KPL_BUILD_DIR=$build
# A prefix of its own, so neither a demo nor the tests are disturbed.
export KPL_EMULATOR_PREFIX=$build/emulator-bench-prefix
emulator=$root/emulator/emulator.sh
work=$(mktemp -d)
"$emulator" start "$work/taskbar.log"
trap '"$emulator" stop; rm -rf "$work"' EXIT

now() { date +%s%N; }
report() { echo "$1: $(( ($3 - $2) / 1000000 / $4 )) ms per command ($4 in $(( ($3 - $2) / 1000000 )) ms)"; }

start=$(now)
for _ in $(seq "$count"); do "$emulator" ctl state >/dev/null; done
report "one client per command" "$start" "$(now)" "$count"

commands=$work/commands
for _ in $(seq "$count"); do echo state; done > "$commands"
start=$(now)
"$emulator" ctl - < "$commands" >/dev/null
report "one session, client start included" "$start" "$(now)" "$count"

echo "screenshot $work/screen.png" > "$commands"
start=$(now)
"$emulator" ctl - < "$commands" >/dev/null
report "a session of one screenshot" "$start" "$(now)" 1

"$emulator" run "$build/tests/emulator/key_probe.exe" &
program=$!
trap 'kill $program 2>/dev/null || true; "$emulator" stop; rm -rf "$work"' EXIT
printf 'window "Key probe"\nkey Tab\n' > "$work/steps"
"$emulator" drive "$work/steps" >/dev/null
start=$(now)
"$emulator" drive "$work/steps" >/dev/null
report "a driver run of one key step" "$start" "$(now)" 1
