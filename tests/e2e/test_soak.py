"""Soak: the real program draws many frames with a race started and the instructions page shown
part of the time, and its resident memory must not grow.

After a warm-up that uses the menus as much as the whole run does, the page flips every 2,500
frames and the race restarts at every other flip (--toggle-every N changes that, 0 for never).
Resident memory may not grow by more than 1 MiB between an early window (frames 1,000-1,600) and
the last 1,000 frames, both in the same state (the page shown during a race), comparing medians.
A library preloaded into the program logs the frame count with the resident size every 50 frames.

By hand:  python3 tests/e2e/test_soak.py --binary B --assets A [--frames N] [--toggle-every N]
          [--leak]   (20,000 frames by default; exit status 0 for a pass, 1 for a leak)
In the test command: SKYVARN_SOAK_FRAMES frames, 5,000 by default.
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

EARLY_WINDOW = (1000, 1600)
LATE_FRAMES = 1000
GROWTH_LIMIT_KIB = 1024
TEST_FRAMES = int(os.environ.get("SKYVARN_SOAK_FRAMES", 5000))

# glibc moves its mmap threshold as blocks come and go, so a 1 MiB block Mesa allocates every
# frame sits in the heap or in a mapping of its own by turns. Fixed thresholds keep it in one
# place, which keeps the resident size (reported beside the heap) steady too.
MALLOC_TUNABLES = "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072"


def menu_schedule(frames_wanted, toggle_every):
    """(frame, menu entry) in order. Before the early window the menu is used as much as the
    whole run uses it (X, freeglut and Mesa keep memory from the first dozen or so uses), and
    every state of the run (page shown and hidden, race restarted) is met once. Both windows
    then see the same state: the page shown during a race."""
    page = "Show/Hide Instructions"
    schedule = [(0, "Start Race"), (0, page)]
    schedule += [(100 + 60 * i, page) for i in range(10)]
    schedule += [(700, "Start Race"), (760, "Start Race")]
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
    """(frame, resident KiB, heap bytes) for every 50th frame."""
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return [tuple(int(v) for v in line.split()) for line in f if len(line.split()) == 4]


def soak(binary, assets, frames_wanted, toggle_every=2500, leak=False):
    """Runs the soak; returns (passed, one line of figures)."""
    scratch = tempfile.mkdtemp(prefix="skyvarn-soak-")
    log = os.path.join(scratch, "frames.log")
    env = {"SKYVARN_FRAME_LOG": log, "GLIBC_TUNABLES": MALLOC_TUNABLES}
    if leak:
        env["LD_PRELOAD"] = xsession.support_library("leakPerFrame")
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
    early_kib = statistics.median(s[1] for s in early)
    late_kib = statistics.median(s[1] for s in late)
    growth = late_kib - early_kib
    figures = "frames %d, early median %s KiB, late median %s KiB, growth %s KiB (limit %d)" % (
        total, early_kib, late_kib, growth, GROWTH_LIMIT_KIB)
    ok = alive and status == 0 and not reports and total >= frames_wanted
    if not ok:
        figures += "; alive=%s status=%r reports=%s" % (alive, status, reports[:3])
    return ok and growth <= GROWTH_LIMIT_KIB, figures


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
