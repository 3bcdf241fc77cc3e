# SPDX-License-Identifier: MIT
"""The build folder a program under test comes from, and installing it into a prefix."""

import contextlib
import fcntl
import os
import subprocess


def build_folder(binary):
    """The build folder the program was built in: the nearest folder above with a CMakeCache."""
    folder = os.path.dirname(os.path.abspath(binary))
    while not os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
        parent = os.path.dirname(folder)
        assert parent != folder, "no build folder above " + binary
        folder = parent
    return folder


def source_folder(build):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("Skyvarn_SOURCE_DIR:"):
                return line.split("=", 1)[1].strip()
    raise AssertionError("no source folder in the cache of " + build)


@contextlib.contextmanager
def manifest_held(build):
    """While held, no install() of these tests, in any process, rewrites the build's
    install_manifest.txt: a test that reads the manifest of its own install holds it."""
    with open(os.path.join(build, "install_manifest.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def install(build, prefix, held=False):
    """`cmake --install` of the build into prefix; held=True inside manifest_held(build)."""
    with contextlib.nullcontext() if held else manifest_held(build):
        result = subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert result.returncode == 0, result.stdout
