# Sourced: make_wine_prefix WINE WINESERVER makes $WINEPREFIX on first use.
#
# Two runs making prefixes at once (a test run beside a demo) have left one unusable: every
# later program in it failed with "could not load kernel32.dll". So prefixes are made one at a
# time under one lock for the user, and a prefix counts as made only once wineboot has succeeded
# and its server has finished: a prefix whose making was cut short is made again, where before
# the first file wineboot writes (system.reg) marked it made for good.
make_wine_prefix() {
  local wine=$1 wineserver=$2
  local made=$WINEPREFIX/.kpl-prefix-made
  mkdir -p "$WINEPREFIX"
  [ -f "$made" ] && return 0
  (
    flock 9
    if [ ! -f "$made" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 && "$wineserver" -w && touch "$made" ||
        { echo "Could not make the Wine prefix $WINEPREFIX" >&2; exit 1; }
    fi
  ) 9>"${TMPDIR:-/tmp}/kpl-wine-prefixes-$(id -u).lock"
}
