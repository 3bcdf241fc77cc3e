"""What `cmake --install` and cpack put in place, checked with the tools a desktop and Debian use,
and the run command's configure on a machine without the test packages. The build folder is the
one the program under test was built in."""

import os
import re
import struct
import subprocess

import pytest

from buildTree import build_folder, install, source_folder
from xsession import SCENE_FILES

INSTALLED = sorted(
    ["bin/skyvarn", "share/applications/skyvarn.desktop",
     "share/icons/hicolor/128x128/apps/skyvarn.png", "share/man/man6/skyvarn.6",
     "share/doc/skyvarn/README.md", "share/doc/skyvarn/docs/screenshot.png"] +
    ["share/skyvarn/" + name for name in SCENE_FILES])


def run(*args, **kwargs):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs)


@pytest.fixture(scope="module")
def build(skyvarn):
    return build_folder(skyvarn.binary)


@pytest.fixture(scope="module")
def prefix(build, tmp_path_factory):
    path = tmp_path_factory.mktemp("prefix")
    install(build, path)
    return path


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


def test_install_puts_exactly_the_program_scene_and_desktop_files_in_place(build, prefix):
    assert files_under(prefix) == INSTALLED
    assert os.access(prefix / "bin/skyvarn", os.X_OK)
    for name in SCENE_FILES:
        with open(prefix / "share/skyvarn" / name, "rb") as installed, \
                open(os.path.join(source_folder(build), "assets", name), "rb") as shipped:
            assert installed.read() == shipped.read(), name


def test_desktop_entry_is_valid(prefix):
    entry = prefix / "share/applications/skyvarn.desktop"
    result = run("desktop-file-validate", str(entry))
    assert result.returncode == 0 and not (result.stdout + result.stderr).strip(), \
        result.stdout + result.stderr
    fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
    assert fields["Exec"].split()[0] == "skyvarn" and fields["Icon"] == "skyvarn"


def test_icon_is_a_png_of_the_size_its_folder_names(prefix):
    icons = list((prefix / "share/icons/hicolor").glob("*/apps/skyvarn.png"))
    assert icons
    for icon in icons:
        data = icon.read_bytes()
        assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", icon
        width, height = struct.unpack(">II", data[16:24])
        assert "%dx%d" % (width, height) == icon.parent.parent.name, icon


def test_man_page_renders_without_warnings(prefix):
    page = prefix / "share/man/man6/skyvarn.6"
    result = run("man", "--warnings", "-l", str(page),
                 env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80"))
    assert result.returncode == 0 and not result.stderr, result.stderr
    text = re.sub(".\b", "", result.stdout)
    for heading in ["NAME", "SYNOPSIS", "OPTIONS", "CONTROLS", "MENU", "FILES", "EXIT STATUS"]:
        assert re.search("^" + heading + "$", text, re.M), heading
    assert "--scene" in text and "--help" in text and "--version" in text


def test_debian_package_holds_the_files_and_depends_on_the_linked_libraries(build, tmp_path):
    result = run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB",
                 "-B", str(tmp_path))
    assert result.returncode == 0, result.stdout + result.stderr
    packages = list(tmp_path.glob("skyvarn_*.deb"))
    assert len(packages) == 1, os.listdir(tmp_path)
    listing = run("dpkg-deb", "-c", str(packages[0]))
    assert listing.returncode == 0, listing.stderr
    files = sorted(line.split()[-1][len("./usr/"):] for line in listing.stdout.splitlines()
                   if not line.startswith("d"))
    assert files == INSTALLED
    info = run("dpkg-deb", "-f", str(packages[0]), "Package", "Depends")
    assert info.returncode == 0, info.stderr
    fields = dict(line.split(": ", 1) for line in info.stdout.splitlines())
    assert fields["Package"] == "skyvarn"
    depends = [alternative.split()[0] for entry in fields["Depends"].split(",")
               for alternative in entry.split("|")]
    needed = [("libc6",), ("libstdc++6",), ("libglut",), ("libglu1",), ("libopengl0", "libgl1")]
    for names in needed:
        assert any(d.startswith(names) for d in depends), (names, fields["Depends"])
    shown = run("dpkg-deb", "-I", str(packages[0]))
    assert "Depends: " + fields["Depends"] in shown.stdout


def test_run_command_configures_without_googletest_and_benchmark(build, tmp_path):
    # Exactly the options scripts/run uses, read from the file it reads them from.
    script = ('source "$1/scripts/runOptions.sh" && cmake -S "$1" -B "$2" '
              '"${runConfigureOptions[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON '
              '-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON')
    result = run("bash", "-c", script, "configure", source_folder(build), str(tmp_path))
    assert result.returncode == 0, result.stdout + result.stderr
    cache = (tmp_path / "CMakeCache.txt").read_text()
    assert "SKYVARN_WERROR:BOOL=OFF" in cache and "SKYVARN_TESTS:BOOL=OFF" in cache
