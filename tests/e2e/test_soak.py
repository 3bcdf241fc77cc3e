# SPDX-License-Identifier: MIT
"""Soak: the real program draws many frames with a race started and the instructions page shown
part of the time, and its live heap must not grow.

After a warm-up that uses the menus as much as the whole run does, the page flips every 2,500
frames and the race restarts at every other flip (--toggle-every N changes that, 0 for never).
Two libraries preloaded into the program count its live heap blocks (support/heapCounter.c) and
log them with the frame count after every 50th buffer swap, the same point of every frame
(support/frameCounter.c). What is judged is the live bytes in blocks under 16 KiB: unlike the
resident size, which moves with what the kernel, the allocator and Mesa's rasterizer threads do on
a loaded machine, it only grows when the program keeps memory. The lowest sample of an early
window (frames 1,700-2,300) and of the last 1,000 frames, both in the same state (the page shown
during a race), may differ by at most 256 KiB. The larger blocks and the resident size are
printed, not judged: Mesa holds a few MiB more or less of them from one swap to the next.

In trials on a machine loaded far past its core count, the clean program's two windows were
equal to the byte, while a test-only library that leaks 256 bytes a frame
(support/leakPerFrame.c) put them about 1 MiB apart over the test command's 5,000 frames; the
test command runs that leaking soak too, and it must fail.

By hand:  python3 tests/e2e/test_soak.py --binary B --assets A [--frames N] [--toggle-every N]
          [--leak]   (20,000 frames by default; exit status 0 for a pass, 1 for a leak)
In the test command pytest runs both cases, with SKYVARN_SOAK_FRAMES frames (5,000 by default).
"""

import os
import sys

if __name__ == "__main__":
    try:
        import Xlib  # noqa: F401
    except ImportError:  # a python3 of its own comes first on PATH: use the system's
        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != \
                os.path.realpath("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise

import argparse  # noqa: E402
import statistics  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402

EARLY_WINDOW = (1700, 2300)
LATE_FRAMES = 1000
GROWTH_LIMIT_KIB = 256
TEST_FRAMES = int(os.environ.get("SKYVARN_SOAK_FRAMES", 5000))

# glibc moves its mmap threshold as blocks come and go, so a 1 MiB block Mesa allocates every
# frame sits in the heap or in a mapping of its own by turns. Fixed thresholds keep it in one
# place, which keeps the resident size (reported beside the heap) steady too.
MALLOC_TUNABLES = "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072"


def menu_schedule(frames_wanted, toggle_every):
    """(frame, menu entry) in order. Before the early window the menu is used as much as the
    whole run uses it (X, freeglut and Mesa keep memory from the first dozen or so uses), and
    every state of the run is met for hundreds of frames (the page shown and hidden during a
    race, the race restarted): Mesa keeps a little more the first time a state lasts a while.
    Both windows then see the same state: the page shown during a race."""
    page = "Show/Hide Instructions"
    schedule = [(0, "Start Race"), (0, page)]
    schedule += [(100 + 60 * i, page) for i in range(10)]
    schedule += [(700, "Start Race"), (760, "Start Race"), (800, page), (1400, page)]
    shown = True
    frame = toggle_every
    while toggle_every and frame < frames_wanted - LATE_FRAMES - 500:
        schedule.append((frame, page))
        shown = not shown
        if frame % (2 * toggle_every) == 0:
            schedule.append((frame, "Start Race"))
        frame += toggle_every
    if not shown:
        schedule.append((frames_wanted - LATE_FRAMES - 300, page))
    return schedule


def read_samples(log):
    """(frame, resident KiB, bytes in small blocks, bytes in large blocks) every 50th frame."""
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return [tuple(int(v) for v in line.split()) for line in f if len(line.split()) == 4]


def soak(binary, assets, frames_wanted, toggle_every=2500, leak=False):
    """Runs the soak; returns (passed, one line of figures)."""
    scratch = tempfile.mkdtemp(prefix="skyvarn-soak-")
    log = os.path.join(scratch, "frames.log")
    preload = [xsession.support_library("heapCounter")]
    if leak:
        preload.append(xsession.support_library("leakPerFrame"))
    env = {"SKYVARN_FRAME_LOG": log, "GLIBC_TUNABLES": MALLOC_TUNABLES,
           "LD_PRELOAD": " ".join(preload)}
    schedule = menu_schedule(frames_wanted, toggle_every)
    with xsession.Program(binary, assets=assets, env=env) as p:
        while p.frames() < frames_wanted and p.alive():
            while schedule and p.frames() >= schedule[0][0]:
                p.menu(schedule.pop(0)[1])
            time.sleep(0.1)
        alive = p.alive()
        status = p.escape() if alive else p.process.returncode
        reports = p.sanitizer_reports()

    found = read_samples(log)
    total = found[-1][0] if found else 0
    early = [s for s in found if EARLY_WINDOW[0] <= s[0] <= EARLY_WINDOW[1]]
    late = [s for s in found if s[0] > total - LATE_FRAMES]
    if not (early and late):
        return False, "frames %d: too few samples (status %r, reports %s)" % (total, status,
                                                                               reports[:3])
    if min(s[2] for s in found) < 0:
        return False, "the live heap was not counted (heapCounter not preloaded)"

    def growth(column, pick):
        return (pick(s[column] for s in late) - pick(s[column] for s in early)) / 1024
    heap_growth = growth(2, min)
    figures = ("frames %d, small blocks early %.0f KiB, late %.0f KiB (lowest samples), growth "
               "%.1f KiB (limit %d); not judged: large blocks %+.0f KiB, resident size %+.0f KiB "
               "(medians)" % (total, min(s[2] for s in early) / 1024,
                              min(s[2] for s in late) / 1024, heap_growth, GROWTH_LIMIT_KIB,
                              growth(3, statistics.median), growth(1, statistics.median) * 1024))
    ok = alive and status == 0 and not reports and total >= frames_wanted
    if not ok:
        figures += "; alive=%s status=%r reports=%s" % (alive, status, reports[:3])
    return ok and heap_growth <= GROWTH_LIMIT_KIB, figures


def sanitized(binary):
    return "libasan" in subprocess.run(["ldd", binary], stdout=subprocess.PIPE, text=True).stdout


SANITIZED_REASON = ("the soak measures the heap of a build without sanitizers: AddressSanitizer "
                    "keeps freed memory in quarantine and has an allocator of its own")


def test_soak_live_heap_does_not_grow(skyvarn):
    import pytest
    if skyvarn.sanitized:
        pytest.skip(SANITIZED_REASON)
    ok, figures = soak(skyvarn.binary, skyvarn.assets, TEST_FRAMES)
    print("clean:", figures)
    assert ok, figures


def test_soak_catches_an_injected_leak_of_256_bytes_a_frame(skyvarn):
    import pytest
    if skyvarn.sanitized:
        pytest.skip(SANITIZED_REASON)
    ok, figures = soak(skyvarn.binary, skyvarn.assets, TEST_FRAMES, leak=True)
    print("injected leak:", figures)
    assert not ok, "the leak went unnoticed: " + figures
    assert "alive=" not in figures, figures  # failed for the leak, not for anything else


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--frames", type=int, default=20000)
    parser.add_argument("--toggle-every", type=int, default=2500)
    parser.add_argument("--leak", action="store_true",
                        help="preload the test-only library that leaks 256 bytes a frame")
    parser.add_argument("--text-mask", help=argparse.SUPPRESS)  # accepted like the other tests
    args = parser.parse_args()
    if sanitized(args.binary):
        print("skipped:", SANITIZED_REASON)
        raise SystemExit(77)
    ok, figures = soak(args.binary, args.assets, args.frames, args.toggle_every, args.leak)
    print(figures)
    print("PASS" if ok else "FAIL")
    raise SystemExit(0 if ok else 1)


if __name__ == "__main__":
    main()
