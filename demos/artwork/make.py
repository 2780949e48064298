#!/usr/bin/env python3
"""Makes the demos' artwork again and writes it where the programs need it: icons and
pictures into their stored forms, application icons beside the resource scripts.

    python3 demos/artwork/make.py           # writes every file that changed
    python3 demos/artwork/make.py --check   # exits 1 when a file differs from what it makes

A demo adds its artwork as a module with a targets() function, listed in DEMOS.
Plain Python 3, no packages beyond the standard library.
"""

import pathlib
import sys

import buttonkeeper
import sheetkeeper

DEMOS = [buttonkeeper, sheetkeeper]

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main(check):
    files = {}
    for demo in DEMOS:
        for target in demo.targets():
            if target.path not in files:
                path = ROOT / target.path
                files[target.path] = path.read_bytes() if path.exists() else b""
            target.apply(files)
    stale = [name for name, data in files.items() if not _same(ROOT / name, data)]
    for name in stale:
        if check:
            print(f"{name} differs from what demos/artwork/make.py makes", file=sys.stderr)
        else:
            (ROOT / name).write_bytes(files[name])
            print(f"wrote {name}")
    return 1 if check and stale else 0


def _same(path, data):
    return path.exists() and path.read_bytes() == data


if __name__ == "__main__":
    sys.exit(main("--check" in sys.argv[1:]))
