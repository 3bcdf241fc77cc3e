# SPDX-License-Identifier: MIT
"""Makers of bad scene files, shared by the hostile-file and the message tests.

Each maker takes the path of one scene file (which does not exist yet) and puts something bad
there. make(folder, name, maker) replaces the file of that name; None leaves it missing.
"""

import os
import random
import threading
import time

TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0.5\n"


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def random_bytes(size, seed, leave_out=b""):
    rng = random.Random(seed)
    return bytes(b for b in (rng.randrange(256) for _ in range(size)) if b not in leave_out)


def line_count(data):
    return data.count(b"\n") + (0 if data.endswith(b"\n") or not data else 1)


def text(data):
    """A maker that writes exactly this text or these bytes."""
    def maker(path):
        write(path, data)
    maker.__name__ = "text"
    return maker


def empty(path):
    write(path, "")


def garbage(path):
    write(path, random_bytes(65536, path.rsplit("/", 1)[-1]))


def huge_line(path):
    # A face line of several megabytes, then a vertex line with a huge number.
    write(path, TRIANGLE + "f " + " ".join(str(i % 5) for i in range(2_000_000)) + "\n" +
          "v " + "9" * 1_000_000 + " 1 2\nf 1 2 3\n")


def bad_indices(path):
    write(path, TRIANGLE + "\n".join([
        "f 0 1 2", "f -1 -2 -3", "f -100 1 2", "f 1 2 5", "f 1 2 999999999",
        "f 2147483647 1 2", "f 2147483648 1 2", "f -2147483648 1 2", "f -2147483649 1 2",
        "f 0x7fffffff 1 2", "f 0777 1 2", "f 1 2", "f 1", "f", "f / // ///", "f 1/2/3/4/5 2 3",
        "f 1 2 3 4 5 6 7 8 9 10 11", "f a b c", "f 1 1 1", "f 3 2 1",
    ]) + "\nv 5 5 5\nf 5 1 2\n")


def bad_attribute_indices(path):
    write(path, TRIANGLE + "vt 0 0\nvn 0 0 1\n" + "\n".join([
        "f 1/99999/99999 2/99999/99999 3/99999/99999",
        "f 1/-5/-5 2/-6/-7 3/-100/-100",
        "f 1/2147483647/2147483647 2/1/1 3/1/1",
        "f 1/0x7fffffff/1 2/1/0x7fffffff 3/1/1 4/2/2",
        "f 1//9 2//9 3//9", "f 1/9 2/9 3/9",
    ]) + "\n")


def odd_numbers(path):
    write(path, "\n".join([
        "v 1e40 -1e40 0", "v nan 1 2", "v -inf inf 0", "v 0x1p3 -0x1.8p1 1e-50",
        "v -0 +5 .5", "v 1e 2e+ 3e-", "vt inf nan", "vt 1e40 -1e40", "vn nan 0 0",
        "vn 1e40 1e40 1e40", "vp 1 2", "v", "vt", "vn",
        "f 1 2 3", "f 4 5 6", "f 1/1/1 2/2/2 3/3/3", "f 7 8 9 10", "f 1 2 3 4 5 6 7 8 9 10",
    ]) + "\n")


def directory(path):
    os.mkdir(path)


def unreadable(path):
    write(path, TRIANGLE + "f 1 2 3\n")
    os.chmod(path, 0)


def fifo(path):
    os.mkfifo(path)


def symlink_loop(path):
    os.symlink(os.path.basename(path), path)


def device(path):
    os.symlink("/dev/zero", path)


def degenerate_mixture(path):
    write(path, "v 0 0 0\r\nv\t1\t0\t0\r\nv 2 0 0\r\nv 0 0 0\r\n" +
          "f 1 1 1\r\nf 1 2 3\r\nf\t1\t4\t2\r\nf 1.2.3\r\n" * 50)


class SlowWriter:
    """A maker that makes a named pipe whose writer is attached before the program starts and
    sends the text in pieces, pausing between them, then closes it. stop() ends it."""

    def __init__(self, data, pieces=8, pause=0.1):
        self.data, self.pieces, self.pause = data.encode(), pieces, pause
        self.thread = None
        self.__name__ = "slow_writer"

    def __call__(self, path):
        os.mkfifo(path)
        # Read and write access opens a pipe without waiting for the other end, and keeps what
        # is written in it until the program reads it.
        self.descriptor = os.open(path, os.O_RDWR)
        self.thread = threading.Thread(target=self._send, daemon=True)
        self.thread.start()

    def _send(self):
        size = -(-len(self.data) // self.pieces)
        for at in range(0, len(self.data), size):
            time.sleep(self.pause)
            os.write(self.descriptor, self.data[at:at + size])
        # A pipe that nobody else holds open loses what is in it when this end closes, so on a
        # slow machine the program could open it empty: close only once it holds it.
        self._await_other_holder(timeout=60)
        os.close(self.descriptor)

    def _await_other_holder(self, timeout):
        pipe = os.fstat(self.descriptor)
        ours = str(os.getpid())
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for process in os.listdir("/proc"):
                if not process.isdigit() or process == ours:
                    continue
                try:
                    descriptors = os.listdir(f"/proc/{process}/fd")
                except OSError:
                    continue
                for descriptor in descriptors:
                    try:
                        held = os.stat(f"/proc/{process}/fd/{descriptor}")
                    except OSError:
                        continue
                    if (held.st_dev, held.st_ino) == (pipe.st_dev, pipe.st_ino):
                        return
            time.sleep(0.02)

    def stop(self):
        if self.thread:
            self.thread.join()


def make(folder, name, maker):
    path = os.path.join(folder, name)
    if os.path.lexists(path):
        if os.path.isdir(path) and not os.path.islink(path):
            os.rmdir(path)
        else:
            os.remove(path)
    if maker is not None:
        maker(path)
