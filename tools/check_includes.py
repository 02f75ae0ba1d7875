#!/usr/bin/env python3
"""Checks that every quoted include under src/ names a header either in the including file's
own folder ("Thing.h") or from the top of src/ ("screens/ui/Button.h").

The build lets each folder see only the headers of the folders below it, but a compiler
looks for a quoted include beside the including file first: "doubles/FakeDevice.h" from
src/services/ or "../scenes/GameRun.h" from anywhere would reach a folder that the build
hides. This closes that way round the layers.

Usage: check_includes.py SRC_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            where = f"{path.relative_to(src.parent)}:{number}"
            if ".." in pathlib.PurePosixPath(name).parts:
                yield f'{where}: "{name}" climbs out of its folder; name it from the top of src/'
            elif "/" in name and (path.parent / name).is_file() and not (src / name).is_file():
                yield f'{where}: "{name}" is found only beside the including file; name it from the top of src/'


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
