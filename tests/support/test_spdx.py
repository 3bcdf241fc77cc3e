# SPDX-License-Identifier: MIT
"""tools/spdx.py puts the licence line first (second after a #! line) in every kind of source
file, moves or replaces a misplaced one, leaves other files alone, and changes nothing the
second time."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "spdx.py")
SLASH = "// SPDX-License-Identifier: MIT\n"
HASH = "# SPDX-License-Identifier: MIT\n"

# (path, text before, text after --fix)
CASES = [
    ("src/a.cpp", "// Loads.\n#include <x>\n", SLASH + "// Loads.\n#include <x>\n"),
    ("src/a.h", "#pragma once\n", SLASH + "#pragma once\n"),
    ("tests/e2e/support/b.c", "int x;\n", SLASH + "int x;\n"),
    ("tools/gen.py", '"""Doc."""\n', HASH + '"""Doc."""\n'),
    ("tools/run.py", "#!/usr/bin/env python3\nprint(1)\n",
     "#!/usr/bin/env python3\n" + HASH + "print(1)\n"),
    ("scripts/go", "#!/usr/bin/env bash\nset -e\n", "#!/usr/bin/env bash\n" + HASH + "set -e\n"),
    ("scripts/nolf", "#!/bin/sh", "#!/bin/sh\n" + HASH),
    ("scripts/opts.sh", "# shellcheck shell=bash\nx=1\n", HASH + "# shellcheck shell=bash\nx=1\n"),
    ("CMakeLists.txt", "project(X)\n", HASH + "project(X)\n"),
    ("packaging/rules.cmake", "set(a 1)\n", HASH + "set(a 1)\n"),
    ("fuzz/f.dict", '"v "\n', HASH + '"v "\n'),
    ("src/moved.cpp", "// Draws.\n" + SLASH + "int y;\n", SLASH + "// Draws.\nint y;\n"),
    ("src/other.h", "// SPDX-License-Identifier: GPL-2.0\n#pragma once\n", SLASH + "#pragma once\n"),
    ("src/done.cpp", SLASH + "int z;\n", SLASH + "int z;\n"),
    ("tools/says.py", '"""Puts `# SPDX-License-Identifier: MIT` first."""\n',
     HASH + '"""Puts `# SPDX-License-Identifier: MIT` first."""\n'),
    ("README.md", "# Title\n", "# Title\n"),
    ("notes.txt", "text\n", "text\n"),
    ("fuzz/corpus/0a1b", "v 1 2 3\n", "v 1 2 3\n"),
    ("build/gen.cpp", "int w;\n", "int w;\n"),
]


def tool(*args):
    return subprocess.run([sys.executable, TOOL] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


class SpdxTool(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.addCleanup(self.root.cleanup)
        for path, before, _ in CASES:
            os.makedirs(os.path.dirname(os.path.join(self.root.name, path)), exist_ok=True)
            with open(os.path.join(self.root.name, path), "w") as f:
                f.write(before)

    def read(self, path):
        with open(os.path.join(self.root.name, path)) as f:
            return f.read()

    def test_check_names_exactly_the_faulty_files(self):
        result = tool("--check", self.root.name)
        self.assertEqual(result.returncode, 1)
        named = sorted(line.split(":")[0] for line in result.stdout.splitlines())
        self.assertEqual(named, sorted(p for p, before, after in CASES if before != after))

    def test_fix_puts_the_line_in_place_once(self):
        self.assertEqual(tool("--fix", self.root.name).returncode, 0)
        for path, _, after in CASES:
            with self.subTest(path=path):
                self.assertEqual(self.read(path), after)
        again = tool("--fix", self.root.name)
        self.assertEqual((again.returncode, again.stdout), (0, ""))
        checked = tool("--check", self.root.name)
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))

    def test_bad_arguments_give_usage(self):
        for args in [(), ("--repair",), ("--check", "a", "b")]:
            with self.subTest(args=args):
                self.assertEqual(tool(*args).returncode, 2)


if __name__ == "__main__":
    unittest.main()
