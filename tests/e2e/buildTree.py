"""The build folder a program under test comes from, and installing it into a prefix."""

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


def install(build, prefix):
    """`cmake --install` of the build into prefix."""
    result = subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert result.returncode == 0, result.stdout
