# SPDX-License-Identifier: MIT
"""The sanitizer report filter keeps our own leaks and every error, and drops leaks inside the
GL, X and GLUT libraries."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sanitizerReports import kept_reports  # noqa: E402

MESA_LEAK = """
Direct leak of 128 byte(s) in 1 object(s) allocated from:
    #0 0x7efc0b8b78d5 in __interceptor_realloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:85
    #1 0x7efc068bfed5  (<unknown module>)
"""
X_LEAK = """
Indirect leak of 56 byte(s) in 1 object(s) allocated from:
    #0 0x7f3 in __interceptor_malloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:69
    #1 0x7f4 in XrmInitialize (/lib/x86_64-linux-gnu/libX11.so.6+0x6a3b5)
    #2 0x55a in main /work/main/src/app/main.cpp:20
"""
OWN_LEAK = """
Direct leak of 40 byte(s) in 1 object(s) allocated from:
    #0 0x7f5 in operator new(unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:95
    #1 0x55b in Model::loadObj(char const*) /work/main/src/mesh/objLoader.cpp:42
    #2 0x7f6 in glutMainLoop (/lib/x86_64-linux-gnu/libglut.so.3+0x2a0b1)
"""
OWN_LEAK_UNSYMBOLISED = """
Direct leak of 8 byte(s) in 1 object(s) allocated from:
    #0 0x7f5 in malloc (/lib/x86_64-linux-gnu/libasan.so.8+0xbd9cf)
    #1 0x55b  (/work/main/build/asan/src/app/skyvarn+0x1234)
"""
# Mesa's driver, unloaded before the check, reported against the UBSan runtime mapped there since.
UNLOADED_MODULE_LEAK = """
Indirect leak of 56 byte(s) in 1 object(s) allocated from:
    #0 0x7fce960b83b7 in __interceptor_calloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:77
    #1 0x7fce91b8ec8f  (/usr/lib/x86_64-linux-gnu/libubsan.so.1.0.0+0xb5c8f)
"""
# The same, against the part of libc that holds no code (its symbol versions).
STALE_ADDRESS_LEAK = """
Indirect leak of 56 byte(s) in 1 object(s) allocated from:
    #0 0x7f4e786b83b7 in __interceptor_calloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:77
    #1 0x7f4e73f8ec8f  (%s+0x%x)
"""
UB_ERROR = "/work/main/src/mesh/objLoader.cpp:12:5: runtime error: signed integer overflow\n"


class KeptReports(unittest.TestCase):
    def test_leaks_inside_libraries_are_dropped(self):
        self.assertEqual(kept_reports(MESA_LEAK + X_LEAK + UNLOADED_MODULE_LEAK), [])

    def test_a_caller_at_no_code_of_the_library_named_is_an_unloaded_module(self):
        # libc's ELF header is no code; its entry point is, and a leak from there is kept.
        libc = os.path.realpath("/lib/x86_64-linux-gnu/libc.so.6")
        if not os.path.exists(libc):
            self.skipTest("no x86_64 libc here")
        with open(libc, "rb") as f:
            entry = int.from_bytes(f.read(32)[24:32], "little")
        self.assertEqual(kept_reports(STALE_ADDRESS_LEAK % (libc, 0x10)), [])
        self.assertEqual(len(kept_reports(STALE_ADDRESS_LEAK % (libc, entry))), 1)

    def test_leaks_from_our_code_are_kept_even_when_called_from_a_library(self):
        self.assertEqual(len(kept_reports(MESA_LEAK + OWN_LEAK + OWN_LEAK_UNSYMBOLISED)), 2)

    def test_errors_are_always_kept(self):
        self.assertEqual(len(kept_reports(UB_ERROR + X_LEAK)), 1)
        self.assertEqual(len(kept_reports("==1==ERROR: AddressSanitizer: heap-buffer-overflow")), 1)


if __name__ == "__main__":
    unittest.main()
