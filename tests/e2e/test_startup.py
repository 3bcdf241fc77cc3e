"""Start-up and exit of the real program: window, first frames, ESC, missing scene files."""

from xsession import SCENE_FILES


def test_window_is_800_square_at_100_and_escape_exits_0(program):
    assert program.geometry() == (100, 100, 800, 800)
    program.wait_frames(30)
    assert program.alive(), "exited while drawing"
    assert program.escape() == 0
    assert not program.sanitizer_reports(), program.stderr()


def test_missing_scene_files_print_one_message_each_and_run_on(start):
    p = start(assets=False)
    p.wait_frames(10)
    assert p.alive()
    assert p.escape() == 0
    assert p.stdout() == "".join('Error opening file "%s"\n' % n for n in SCENE_FILES)


def test_escape_key_down_quits_at_once(program):
    program.pointer_into_window()
    program.key_down("Escape")
    assert program.wait_exit() == 0
