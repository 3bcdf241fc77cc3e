# SPDX-License-Identifier: MIT
"""What `cmake --install` and cpack put in place, checked with the tools a desktop, a software
centre and Debian use, the release notes made from CHANGELOG.md, and the run command's configure
on a machine without the test packages. The build folder is the one the program under test was
built in."""

import gzip
import os
import re
import struct
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

from buildTree import build_folder, install, source_folder
from xsession import SCENE_FILES

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "org.skyvarn.skyvarn"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
SHARED = sorted(
    ["share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
     "share/man/man6/skyvarn.6.gz", "share/doc/skyvarn/README.md",
     "share/doc/skyvarn/copyright", "share/doc/skyvarn/changelog.gz",
     "share/doc/skyvarn/docs/screenshot.png", "share/doc/skyvarn/docs/race-gap.png",
     "share/doc/skyvarn/docs/race-table.png", "share/doc/skyvarn/docs/model-view.png",
     "share/doc/skyvarn/docs/record-format.md"] +
    ["share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID) for size in ICON_SIZES] +
    ["share/skyvarn/" + name for name in SCENE_FILES])
INSTALLED = sorted(["bin/skyvarn"] + SHARED)
# A game's program goes to /usr/games in the package.
PACKAGED = sorted(["games/skyvarn"] + SHARED)


def run(*args, **kwargs):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs)


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].rstrip("\n")
    raise AssertionError("no %s in the cache of %s" % (name, build))


@pytest.fixture(scope="module")
def build(skyvarn):
    return build_folder(skyvarn.binary)


@pytest.fixture(scope="module")
def prefix(build, tmp_path_factory):
    path = tmp_path_factory.mktemp("prefix")
    install(build, path)
    return path


@pytest.fixture(scope="module")
def package(build, tmp_path_factory):
    folder = tmp_path_factory.mktemp("package")
    result = run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB",
                 "-B", str(folder))
    assert result.returncode == 0, result.stdout + result.stderr
    packages = list(folder.glob("skyvarn_*.deb"))
    assert len(packages) == 1, os.listdir(folder)
    return packages[0]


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
    entry = prefix / "share/applications" / (APP_ID + ".desktop")
    result = run("desktop-file-validate", str(entry))
    assert result.returncode == 0 and not (result.stdout + result.stderr).strip(), \
        result.stdout + result.stderr
    fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
    assert fields["Exec"].split()[0] == "skyvarn" and fields["Icon"] == APP_ID


def test_metainfo_is_valid_and_points_at_the_desktop_entry_icon_and_release(build, prefix):
    metainfo = prefix / "share/metainfo" / (APP_ID + ".metainfo.xml")
    result = run("appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo))
    output = result.stdout + result.stderr
    # Pedantic hints, infos, warnings and errors are lines "P: ...", "I: ...", ...
    assert result.returncode == 0 and not re.search("^[PIWE]: ", output, re.M), output
    component = ElementTree.parse(metainfo).getroot()
    assert component.findtext("id") == APP_ID
    launchable = component.findtext("launchable")
    assert (prefix / "share/applications" / launchable).is_file(), launchable
    # A software centre shows the largest size of the stock icon.
    assert component.findtext("icon") == APP_ID
    assert (prefix / "share/icons/hicolor/256x256/apps" / (APP_ID + ".png")).is_file()
    newest = component.find("releases/release")
    assert newest.get("version") == cache_value(build, "CMAKE_PROJECT_VERSION")
    assert re.fullmatch(r"\d{4}-\d\d-\d\d", newest.get("date"))


def test_every_icon_size_is_a_png_of_the_size_its_folder_names(prefix):
    sizes = []
    for icon in (prefix / "share/icons/hicolor").glob("*/apps/%s.png" % APP_ID):
        data = icon.read_bytes()
        assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", icon
        width, height = struct.unpack(">II", data[16:24])
        assert "%dx%d" % (width, height) == icon.parent.parent.name, icon
        sizes.append(width)
    assert sorted(sizes) == ICON_SIZES


def test_man_page_renders_without_warnings(prefix):
    page = prefix / "share/man/man6/skyvarn.6.gz"
    result = run("man", "--warnings", "-l", str(page),
                 env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80"))
    assert result.returncode == 0 and not result.stderr, result.stderr
    text = re.sub(".\b", "", result.stdout)
    for heading in ["NAME", "SYNOPSIS", "OPTIONS", "CONTROLS", "MENU", "FILES", "EXIT STATUS"]:
        assert re.search("^" + heading + "$", text, re.M), heading
    assert "--scene" in text and "--help" in text and "--version" in text


@pytest.mark.parametrize("path", ["share/man/man6/skyvarn.6.gz", "share/doc/skyvarn/changelog.gz"])
def test_compressed_files_are_gzip_9n(prefix, path):
    header = (prefix / path).read_bytes()[:10]
    assert header[:3] == b"\x1f\x8b\x08", path
    name_flag, mtime, extra_flags = header[3] & 0x08, struct.unpack("<I", header[4:8])[0], header[8]
    # -n: no file name and no time stamp; -9: the "best compression" flag.
    assert (name_flag, mtime, extra_flags) == (0, 0, 2), path


def test_changelog_is_a_debian_changelog_of_this_version(build, prefix, tmp_path):
    plain = tmp_path / "changelog"
    plain.write_bytes(gzip.decompress((prefix / "share/doc/skyvarn/changelog.gz").read_bytes()))
    parsed = run("dpkg-parsechangelog", "-l", str(plain))
    assert parsed.returncode == 0 and not parsed.stderr, parsed.stderr
    fields = dict(re.findall(r"^([A-Za-z-]+): (.*)$", parsed.stdout, re.M))
    assert fields["Version"] == cache_value(build, "CMAKE_PROJECT_VERSION")
    assert fields["Maintainer"] == cache_value(build, "SKYVARN_PACKAGE_CONTACT")


def test_copyright_is_machine_readable(prefix):
    text = (prefix / "share/doc/skyvarn/copyright").read_text()
    paragraphs = [dict(re.findall(r"^([A-Za-z-]+): (.*)$", p, re.M)) for p in text.split("\n\n")]
    assert paragraphs[0]["Format"] == \
        "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    files = [p for p in paragraphs if "Files" in p]
    assert files and files[0]["Files"] == "*" and files[0]["License"] == "Expat"
    assert "Permission is hereby granted, free of charge" in text


def test_debian_package_holds_the_files_and_depends_on_the_linked_libraries(build, package,
                                                                          tmp_path):
    listing = run("dpkg-deb", "-c", str(package))
    assert listing.returncode == 0, listing.stderr
    files = sorted(line.split()[-1][len("./usr/"):] for line in listing.stdout.splitlines()
                   if not line.startswith("d"))
    assert files == PACKAGED
    info = run("dpkg-deb", "-f", str(package), "Package", "Depends", "Section", "Maintainer")
    assert info.returncode == 0, info.stderr
    fields = dict(line.split(": ", 1) for line in info.stdout.splitlines())
    assert fields["Package"] == "skyvarn" and fields["Section"] == "games"
    assert fields["Maintainer"] == cache_value(build, "SKYVARN_PACKAGE_CONTACT")
    depends = [alternative.split()[0] for entry in fields["Depends"].split(",")
               for alternative in entry.split("|")]
    needed = [("libc6",), ("libstdc++6",), ("libglut",), ("libglu1",), ("libopengl0", "libgl1"),
              ("libpng16",), ("zlib1g",)]
    for names in needed:
        assert any(d.startswith(names) for d in depends), (names, fields["Depends"])
    shown = run("dpkg-deb", "-I", str(package))
    assert "Depends: " + fields["Depends"] in shown.stdout
    unpacked = tmp_path / "unpacked"
    assert run("dpkg-deb", "-x", str(package), str(unpacked)).returncode == 0
    sections = run("readelf", "--section-headers", "--wide", str(unpacked / "usr/games/skyvarn"))
    assert sections.returncode == 0 and ".text" in sections.stdout, sections.stderr
    assert ".symtab" not in sections.stdout and ".debug_info" not in sections.stdout


def test_lintian_finds_no_error_or_warning(skyvarn, package):
    if skyvarn.sanitized:
        pytest.skip("a package of a sanitized build is never shipped")
    result = run("lintian", "--tag-display-limit", "0", "--info", str(package))
    tags = [line for line in result.stdout.splitlines() if re.match("[EW]: ", line)]
    assert result.returncode == 0 and not tags, result.stdout


def test_run_command_configures_without_googletest_and_benchmark(build, tmp_path):
    # Exactly the options scripts/run uses, read from the file it reads them from.
    script = ('source "$1/scripts/runOptions.sh" && cmake -S "$1" -B "$2" '
              '"${runConfigureOptions[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON '
              '-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON')
    result = run("bash", "-c", script, "configure", source_folder(build), str(tmp_path))
    assert result.returncode == 0, result.stdout + result.stderr
    cache = (tmp_path / "CMakeCache.txt").read_text()
    assert "SKYVARN_WERROR:BOOL=OFF" in cache and "SKYVARN_TESTS:BOOL=OFF" in cache


def release_notes(tmp_path, changelog, version="2.0.0"):
    """Runs the release-notes step on a changelog text: (result, Debian changelog, metainfo)."""
    (tmp_path / "CHANGELOG.md").write_text(changelog)
    (tmp_path / "in.xml").write_text("<releases>\n    @RELEASES@\n</releases>\n")
    script = os.path.join(HERE, "..", "..", "packaging", "releaseNotes.cmake")
    result = run("cmake", "-DCHANGELOG=%s" % (tmp_path / "CHANGELOG.md"), "-DVERSION=" + version,
                 "-DPACKAGE=skyvarn", "-DCONTACT=A Packager <a@example.org>",
                 "-DDEBIAN_CHANGELOG=%s" % (tmp_path / "changelog"),
                 "-DMETAINFO_IN=%s" % (tmp_path / "in.xml"),
                 "-DMETAINFO=%s" % (tmp_path / "out.xml"), "-P", script)
    read = [(tmp_path / name).read_text() if (tmp_path / name).exists() else None
            for name in ["changelog", "out.xml"]]
    return result, read[0], read[1]


def test_release_notes_carry_every_release_and_item_into_both_files(tmp_path):
    result, debian, metainfo = release_notes(tmp_path, """# Changelog

Intro text; [not] a release.

## 2.0.0 - 2024-02-29

- Brackets [kept]; semicolons; too & <tags>.
- A long item that runs over the width of a Debian changelog line and is wrapped there,
  continued on an indented line.

## 1.0.0 - 2000-01-01

- First.
""")
    assert result.returncode == 0, result.stderr
    assert debian == """skyvarn (2.0.0) unstable; urgency=medium

  * Brackets [kept]; semicolons; too & <tags>.
  * A long item that runs over the width of a Debian changelog line and is
    wrapped there, continued on an indented line.

 -- A Packager <a@example.org>  Thu, 29 Feb 2024 00:00:00 +0000

skyvarn (1.0.0) unstable; urgency=medium

  * First.

 -- A Packager <a@example.org>  Sat, 01 Jan 2000 00:00:00 +0000
"""
    releases = ElementTree.fromstring(metainfo).findall("release")
    assert [(r.get("version"), r.get("date")) for r in releases] == \
        [("2.0.0", "2024-02-29"), ("1.0.0", "2000-01-01")]
    assert [li.text for li in releases[0].iter("li")][0] == \
        "Brackets [kept]; semicolons; too & <tags>."


@pytest.mark.parametrize("changelog,message", [
    ("## 1.0.0 - 2026-01-01\n\n- Old.\n", "the newest release is 1.0.0"),
    ("## 2.0.0 - 2026-01-01\n\n- Item.\nStray text.\n", "CHANGELOG.md:4: not a release heading"),
    ("# Changelog\n\nNothing released yet.\n", "names no release"),
], ids=["version-behind-project", "stray-line", "no-release"])
def test_release_notes_refuse_a_changelog_they_would_misread(tmp_path, changelog, message):
    result, debian, _ = release_notes(tmp_path, changelog)
    # CMake wraps its messages.
    assert result.returncode != 0 and message in " ".join(result.stderr.split()), result.stderr
    assert debian is None
