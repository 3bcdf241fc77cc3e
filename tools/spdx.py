#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every source file starts with the licence line: `// SPDX-License-Identifier: MIT` in C and
C++, `# SPDX-License-Identifier: MIT` in Python, shell, CMake and fuzz dictionaries (on the
second line when the first is a `#!` line).

    python3 tools/spdx.py --check [ROOT]   lists the files without it; status 1 if there are any
    python3 tools/spdx.py --fix [ROOT]     puts the line in place; running it again changes nothing

The files are those git knows in ROOT (tracked, or new and not ignored), else every file below
ROOT outside build folders.
"""

import os
import re
import subprocess
import sys

IDENTIFIER = "SPDX-License-Identifier: MIT"
SLASH_SUFFIXES = {".c", ".cpp", ".h", ".hpp"}
HASH_SUFFIXES = {".py", ".sh", ".cmake", ".dict"}
SKIPPED_FOLDERS = {".git", "build", "__pycache__", ".pytest_cache"}
# A licence line further down than this is taken as a misplaced one and moved.
HEAD_LINES = 5
LICENCE_LINE = re.compile(r"\s*(//|#)\s*SPDX-License-Identifier:")


def comment_marker(path, first_line):
    """The comment that starts the licence line of this file, or None for a file that is not a
    source file."""
    name = os.path.basename(path)
    suffix = os.path.splitext(name)[1]
    if suffix in SLASH_SUFFIXES:
        return "//"
    if suffix in HASH_SUFFIXES or name == "CMakeLists.txt" or first_line.startswith("#!"):
        return "#"
    return None


def listed_files(root):
    try:
        listing = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        names = [name for name in listing.decode().split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = [s for s in subfolders
                             if s not in SKIPPED_FOLDERS and not s.startswith("build-")]
            names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(name for name in names if os.path.isfile(os.path.join(root, name)))


def read_text(path):
    """The file's text, or None for a file that is not UTF-8 text."""
    with open(path, "rb") as f:
        data = f.read()
    if b"\0" in data:
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return None


def with_licence_line(text, marker):
    """The text with the licence line in its place and nowhere else in the first lines."""
    lines = text.splitlines(keepends=True)
    wanted = "%s %s\n" % (marker, IDENTIFIER)
    at = 1 if lines and lines[0].startswith("#!") else 0
    if at and not lines[0].endswith("\n"):
        lines[0] += "\n"
    head = [line for line in lines[at:at + HEAD_LINES] if not LICENCE_LINE.match(line)]
    return "".join(lines[:at] + [wanted] + head + lines[at + HEAD_LINES:])


def faulty_files(root):
    """(relative path, fixed text) of each source file whose licence line is missing or wrong."""
    faults = []
    for name in listed_files(root):
        text = read_text(os.path.join(root, name))
        if text is None:
            continue
        marker = comment_marker(name, text.split("\n", 1)[0])
        if marker is None:
            continue
        fixed = with_licence_line(text, marker)
        if fixed != text:
            faults.append((name, fixed))
    return faults


def main(argv):
    if len(argv) not in (2, 3) or argv[1] not in ("--check", "--fix"):
        print("usage: tools/spdx.py --check | --fix [ROOT]", file=sys.stderr)
        return 2
    root = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(__file__), "..")
    faults = faulty_files(root)
    if argv[1] == "--fix":
        for name, fixed in faults:
            with open(os.path.join(root, name), "w", encoding="utf-8", newline="") as f:
                f.write(fixed)
            print("fixed", name)
        return 0
    for name, _ in faults:
        print("%s: does not start with the line '... %s'" % (name, IDENTIFIER))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
