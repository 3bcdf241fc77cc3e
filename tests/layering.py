#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The folders of src/ are layered: a file includes headers of its own folder and of folders of a
lower rank only, and a library links only libraries of a lower rank. Folders of one rank are
peers, which include and link neither each other nor anything above them. The README quotes
these ranks."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1])

# From the top layer down.
RANKS = [["app"], ["frame"], ["race", "render", "normals", "screenshot"], ["mesh"], ["texture"]]


def main():
    rank = {name: len(RANKS) - i for i, peers in enumerate(RANKS) for name in peers}
    folders = sorted(p.name for p in (root / "src").iterdir() if p.is_dir())
    if sorted(rank) != folders:
        sys.exit(f"the ranks name {sorted(rank)}, src/ holds {folders}")
    faults = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = path.relative_to(root / "src").parts[0]
        for number, line in enumerate(path.read_text().splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^/"]+)/', line)
            if m and m.group(1) in rank and m.group(1) != own and rank[m.group(1)] >= rank[own]:
                faults.append(f"{path.relative_to(root)}:{number}: {own} includes {m.group(1)}")
    for cmake in sorted((root / "src").glob("*/CMakeLists.txt")):
        own = cmake.parent.name
        for m in re.finditer(r"target_link_libraries\(\s*(\S+)([^)]*)\)", cmake.read_text()):
            for library in m.group(2).split():
                if library in rank and library != own and rank[library] >= rank[own]:
                    faults.append(f"{cmake.relative_to(root)}: {m.group(1)} links {library}")
    for fault in faults:
        print(fault)
    order = " → ".join("{" + ", ".join(p) + "}" if len(p) > 1 else p[0] for p in RANKS)
    print(f"{len(faults)} layering faults; ranks {order}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
