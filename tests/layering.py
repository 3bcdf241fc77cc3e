#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The folders of src/ are layered: a file includes headers of its own folder and of folders of a
lower rank only, and a library links only libraries of a lower rank. Folders of one rank are
peers, which include and link neither each other nor anything above them. The README quotes
these ranks.

Inside mesh, the OBJ loader keeps to its folder src/mesh/obj: code outside that folder includes only
its entry (readObj.h) and its report types (objReport.h), the rest of mesh (Model, the scene, the
vectors) includes nothing of it, and no header of the loader includes the entry only to reach a
report type: the loader's own headers below the entry include objReport.h instead."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1])

# The loader's headers that code outside src/mesh/obj may include.
LOADER = "mesh/obj/"
LOADER_FACES = {"mesh/obj/readObj.h", "mesh/obj/objReport.h"}
# The loader's own files that may include its entry: the entry itself and the readers it chooses
# from, which take its options.
LOADER_ENTRY_USERS = {"readObj.cpp", "oneThread.h", "oneThread.cpp", "parallelReader.h",
                      "parallelReader.cpp"}

# From the top layer down.
RANKS = [["app"], ["frame"], ["race", "records", "render", "normals", "screenshot"], ["mesh"],
         ["texture"]]


def loader_faults():
    faults = []
    mesh = root / "src" / "mesh"
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        inside = (mesh / "obj") in path.parents
        for number, line in enumerate(path.read_text().splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"(mesh/obj/[^"]+)"', line)
            if not m:
                continue
            header = m.group(1)
            where = f"{path.relative_to(root)}:{number}"
            if not inside and mesh in path.parents:
                faults.append(f"{where}: mesh outside the loader includes {header}")
            elif not inside and header not in LOADER_FACES:
                faults.append(f"{where}: {header} is the loader's own")
            elif inside and header == "mesh/obj/readObj.h" and path.name not in LOADER_ENTRY_USERS:
                faults.append(f"{where}: includes the loader's entry; objReport.h has the report")
    return faults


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
    faults += loader_faults()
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
