"""Start-up and exit of the real program: window, first frames, ESC, missing scene files."""

import os
import time

from skyvarnDriver import Session, run_checks, sanitizer_report


def window_is_800_square_at_100_and_escape_exits_0(args):
    with Session(args.binary, args.assets) as s:
        x, y, w, h = s.geometry()
        assert (x, y, w, h) == (100, 100, 800, 800), (x, y, w, h)
        time.sleep(1.0)
        assert s.alive(), "exited while drawing"
        status = s.escape()
        assert status == 0, "exit status %r" % status
        assert not sanitizer_report(s.stderr()), s.stderr()


def missing_scene_files_print_one_message_each_and_run_on(args):
    with Session(args.binary, None) as s:
        time.sleep(0.5)
        assert s.alive()
        assert s.escape() == 0
        names = ["hcar.obj", "buildings.obj", "ground.obj", "roads.obj", "sky.obj",
                 "concar.obj", "saucer.obj"]
        expected = "".join('Error opening file "%s"' % n for n in names)
        assert s.stdout() == expected, repr(s.stdout())


def escape_key_down_quits_at_once(args):
    with Session(args.binary, args.assets) as s:
        s.move_pointer_into_window()
        s.keydown("Escape")
        assert s.wait_exit(30) == 0


if __name__ == "__main__":
    run_checks([window_is_800_square_at_100_and_escape_exits_0,
                missing_scene_files_print_one_message_each_and_run_on,
                escape_key_down_quits_at_once])
