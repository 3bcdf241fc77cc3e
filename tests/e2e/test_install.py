# SPDX-License-Identifier: MIT
"""The installed program: `cmake --install` into a temporary prefix, started from an empty folder,
where it must find its installed scene, also after the prefix has been moved; started from a
folder that holds some scene file, it reads that folder alone; and the README's uninstall, which
empties the prefix again even after a package was made from the same build."""

import os
import re
import shutil
import subprocess

import pytest

import xsession
from buildTree import build_folder, install, manifest_held, source_folder
from xsession import SCENE_FILES


def looks_like_the_city(picture):
    """Not one colour and mostly not black: the scene was read and drawn, not an empty window."""
    pixels = [picture.data[i:i + 3] for i in range(0, len(picture.data), 3)]
    dark = sum(1 for p in pixels if max(p) < 24)
    return len(set(pixels)) > 100 and dark < len(pixels) // 4


@pytest.mark.parametrize("moved", [False, True], ids=["in-place", "moved-prefix"])
def test_installed_program_reads_its_scene_from_an_empty_folder(skyvarn, tmp_path, moved):
    prefix = tmp_path / "prefix"
    install(build_folder(skyvarn.binary), prefix)
    if moved:
        prefix = prefix.rename(tmp_path / "elsewhere")
    empty = tmp_path / "empty"
    empty.mkdir()
    with xsession.Program(str(prefix / "bin/skyvarn"), cwd=str(empty)) as program:
        program.wait_frames(2)
        assert looks_like_the_city(program.screenshot())
        assert program.escape() == 0
        assert program.stdout() == ""
        assert not [line for line in program.stderr().splitlines() if line.startswith("skyvarn")]
        assert not program.sanitizer_reports(), program.stderr()
    assert os.listdir(empty) == []


def test_uninstall_empties_the_prefix_even_after_cpack_ran_in_the_build(skyvarn, tmp_path):
    build = build_folder(skyvarn.binary)
    prefix = tmp_path / "prefix"
    manifest = os.path.join(build, "install_manifest.txt")
    with manifest_held(build):
        install(build, prefix, held=True)
        with open(manifest) as f:
            installed = f.read()
        packaged = subprocess.run(
            ["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB", "-B",
             str(tmp_path / "package")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)
        assert packaged.returncode == 0, packaged.stdout
        with open(manifest) as f:
            assert f.read() == installed, "cpack rewrote the manifest of the user's install"
        removed = subprocess.run(
            [os.path.join(source_folder(build), "scripts/uninstall"), build],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert removed.returncode == 0, removed.stdout
    assert os.listdir(prefix) == []


def test_uninstall_after_the_prefix_moved_says_nothing_was_removed(skyvarn, tmp_path):
    build = build_folder(skyvarn.binary)
    prefix = tmp_path / "prefix"
    with manifest_held(build):
        install(build, prefix, held=True)
        moved = prefix.rename(tmp_path / "elsewhere")
        removed = subprocess.run(
            [os.path.join(source_folder(build), "scripts/uninstall"), build],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert removed.returncode == 1, removed.stdout
    assert removed.stdout == ""
    assert "nothing removed" in removed.stderr and str(prefix) in removed.stderr
    assert os.path.exists(moved / "bin/skyvarn"), "the moved copy was touched"


def only_buildings(folder, assets):
    shutil.copy(os.path.join(assets, "buildings.obj"), folder)


def only_a_broken_link(folder, assets):
    os.symlink("nowhere.obj", os.path.join(folder, "roads.obj"))


@pytest.mark.parametrize("fill, not_opened", [
    (only_buildings, [n for n in SCENE_FILES if n != "buildings.obj"]),
    (only_a_broken_link, SCENE_FILES),
], ids=["only buildings.obj", "only a broken link roads.obj"])
def test_installed_program_reads_a_folder_with_some_scene_file_and_names_what_is_missing(
        skyvarn, tmp_path, fill, not_opened):
    prefix = tmp_path / "prefix"
    install(build_folder(skyvarn.binary), prefix)
    folder = tmp_path / "scene"
    folder.mkdir()
    fill(str(folder), skyvarn.assets)
    with xsession.Program(str(prefix / "bin/skyvarn"), cwd=str(folder)) as program:
        program.wait_frames(2)
        assert program.escape() == 0
        # Named as the working folder's own files: the installed scene was not read instead.
        assert re.findall(r'Error opening file "([^"]*)"', program.stdout()) == not_opened
        for name in not_opened:
            assert "skyvarn: %s: " % name in program.stderr(), program.stderr()
        assert not program.sanitizer_reports(), program.stderr()


def test_installed_readme_links_only_to_installed_files(skyvarn, tmp_path):
    prefix = tmp_path / "prefix"
    install(build_folder(skyvarn.binary), prefix)
    doc = prefix / "share/doc/skyvarn"
    targets = re.findall(r"\]\(([^)\s]+)\)", (doc / "README.md").read_text())
    assert targets, "not even the screenshot is linked"
    assert [t for t in targets if "://" not in t and not (doc / t.split("#")[0]).exists()] == []
