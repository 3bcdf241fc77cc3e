# SPDX-License-Identifier: MIT
"""Reads sanitizer output and keeps what must fail a run.

Every AddressSanitizer or UndefinedBehaviorSanitizer error is kept. A leak is kept unless the
first frame of its allocation stack outside the C/C++ runtime lies in a shared library (Mesa,
GLX, X11, freeglut...) or in an unknown or unloaded module (Mesa's driver may be unloaded before
the leak check): a leak allocated from our own code is always kept.

Used as a module by the whole-program tests, and as a wrapper for test programs:
    python3 sanitizerReports.py PROGRAM ARGS...
runs PROGRAM with leak reports written to a scratch log, prints the kept reports and fails when
there is one or when PROGRAM fails.
"""

import glob
import os
import re
import struct
import subprocess
import sys
import tempfile

RUNTIME_MODULES = ("libasan", "libubsan", "liblsan", "libc.so", "libc++", "libstdc++", "libgcc_s",
                   "ld-linux", "libm.so", "libpthread")
SANITIZER_MODULES = ("libasan", "libubsan", "liblsan")
RUNTIME_FUNCTIONS = ("malloc", "calloc", "realloc", "free", "operator new", "operator new[]",
                     "__interceptor_", "strdup", "strndup", "posix_memalign", "aligned_alloc",
                     "memalign", "__libc_", "___interceptor_")

FRAME = re.compile(r"^\s*#\d+\s+0x[0-9a-f]+\s*(?:in\s+(?P<function>.*?))?\s*(?P<where>\(.*\)|/\S+.*)?$")


def _frame_parts(line):
    match = FRAME.match(line)
    if not match:
        return None
    function = (match.group("function") or "").strip()
    where = (match.group("where") or "").strip()
    # "in f (/lib/libX.so+0x12)" or "(/lib/libX.so+0x12)" or "in f /src/file.cpp:12"
    if function.endswith(")") and "(" in function and not where:
        head, _, tail = function.rpartition(" (")
        if tail.startswith("/") or tail.startswith("<"):
            function, where = head, "(" + tail
    return function, where


def _is_runtime(function, where):
    if any(module in where for module in RUNTIME_MODULES):
        return True
    return any(function.startswith(name) for name in RUNTIME_FUNCTIONS)


def _is_foreign(where):
    """True for frames in a shared library or an unknown module."""
    if "<unknown module>" in where:
        return True
    if where.startswith("("):
        module = where[1:].split("+")[0]
        return ".so" in os.path.basename(module)
    return False


_code_ranges = {}


def _executable_ranges(path):
    """The module offsets of an ELF file's executable segments; None when it cannot be read."""
    if path not in _code_ranges:
        ranges = None
        try:
            with open(path, "rb") as f:
                header = f.read(64)
                if header[:4] == b"\x7fELF" and header[4] == 2:  # 64-bit, little-endian
                    phoff, = struct.unpack_from("<Q", header, 32)
                    phentsize, phnum = struct.unpack_from("<HH", header, 54)
                    f.seek(phoff)
                    table = f.read(phentsize * phnum)
                    ranges = []
                    for k in range(phnum):
                        kind, flags, _, vaddr, _, _, memsz = struct.unpack_from(
                            "<IIQQQQQ", table, k * phentsize)
                        if kind == 1 and flags & 1:  # PT_LOAD, PF_X
                            ranges.append((vaddr, vaddr + memsz))
        except OSError:
            ranges = None
        _code_ranges[path] = ranges
    return _code_ranges[path]


def _is_stale_address(where):
    """True for "(/lib/libX.so+0x22c8f)" when that offset is not code of libX: the caller was a
    module unloaded before the leak check, and another library is mapped at its address now."""
    match = re.match(r"^\((?P<path>/[^+()]+)\+0x(?P<offset>[0-9a-f]+)\)$", where)
    if not match:
        return False
    ranges = _executable_ranges(match.group("path"))
    if ranges is None:
        return False
    offset = int(match.group("offset"), 16)
    return not any(start <= offset < end for start, end in ranges)


def leak_is_ours(stack_lines):
    for line in stack_lines:
        parts = _frame_parts(line)
        if parts is None:
            continue
        function, where = parts
        # A nameless caller "in" a sanitizer runtime, or at an offset that is no code of the
        # library named, is code of a module unloaded before the leak check (Mesa's driver): its
        # address is reported against whatever library is mapped there now, at an offset that
        # changes from run to run.
        if not function and (any(module in where for module in SANITIZER_MODULES) or
                             _is_stale_address(where)):
            return False
        if _is_runtime(function, where):
            continue
        return not _is_foreign(where)
    return True  # a stack with nothing but runtime frames is not explained away


def kept_reports(text):
    """The parts of sanitizer output that must fail the run, as a list of strings."""
    kept = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if "runtime error:" in line or "ERROR: AddressSanitizer" in line:
            kept.append("\n".join(lines[i:i + 30]))
            i += 1
            continue
        if re.match(r"^(Direct|Indirect) leak of", line):
            stack = []
            j = i + 1
            while j < len(lines) and lines[j].strip().startswith("#"):
                stack.append(lines[j])
                j += 1
            if leak_is_ours(stack):
                kept.append("\n".join(lines[i:j]))
            i = j
            continue
        i += 1
    return kept


def main(argv):
    if len(argv) < 2:
        print("usage: sanitizerReports.py PROGRAM ARGS...", file=sys.stderr)
        return 2
    logdir = tempfile.mkdtemp(prefix="sanitizer-")
    env = dict(os.environ)
    asan = env.get("ASAN_OPTIONS", "halt_on_error=1:detect_leaks=1")
    env["ASAN_OPTIONS"] = asan + ":log_path=" + os.path.join(logdir, "report")
    env["LSAN_OPTIONS"] = env.get("LSAN_OPTIONS", "") + ":exitcode=0"
    env["UBSAN_OPTIONS"] = env.get("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1") + \
        ":log_path=" + os.path.join(logdir, "report")
    status = subprocess.call(argv[1:], env=env)
    text = ""
    for path in sorted(glob.glob(os.path.join(logdir, "report*"))):
        with open(path, errors="replace") as f:
            text += f.read()
    kept = kept_reports(text)
    for report in kept:
        print(report, file=sys.stderr)
    if kept:
        print("sanitizer: %d report(s) kept" % len(kept), file=sys.stderr)
        return status or 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
