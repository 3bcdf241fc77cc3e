#!/usr/bin/env python3
"""The folders of src/ are layered as the README's "Layering" line says: a file includes headers
of its own folder and of folders below it only, and a library links only libraries below it."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1])


def layers():
    for line in (root / "README.md").read_text().splitlines():
        if line.startswith("Layering, top to bottom"):
            names = line.split(":", 1)[1].strip().rstrip(".").split("→")
            return [name.strip() for name in names]
    sys.exit("README.md has no 'Layering, top to bottom' line")


def main():
    order = layers()
    rank = {name: len(order) - i for i, name in enumerate(order)}  # higher rank, higher layer
    folders = sorted(p.name for p in (root / "src").iterdir() if p.is_dir())
    if sorted(order) != folders:
        sys.exit(f"the layering names {sorted(order)}, src/ holds {folders}")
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
    print(f"{len(faults)} layering faults; order {' > '.join(order)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
