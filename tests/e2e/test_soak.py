"""Soak: 20,000 frames by default (--frames N to change), with a race started and the
instructions page shown part of the time: after the warm-up the page flips every 2,500 frames
and the race restarts at every other flip (--toggle-every N changes that, 0 for never).
Resident memory may not grow by more than 1 MiB between an early window (frames 1,000-1,600,
after the menu has been used: X and Mesa keep several MiB from the first menu use) and the last
1,000 frames, comparing medians.

Frames are counted by a small library preloaded into the real program that wraps the buffer swap
and logs the frame count with the resident set size every 50 frames.
"""

import os
import statistics
import sys
import subprocess
import tempfile
import time

from skyvarnDriver import Session, parse_args, sanitizer_report

EARLY_WINDOW = (1000, 1600)
LATE_FRAMES = 1000
GROWTH_LIMIT_KIB = 1024


def build_counter(workdir):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "support", "frameCounter.c")
    library = os.path.join(workdir, "frameCounter.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def samples(log):
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return [tuple(int(v) for v in line.split()) for line in f if len(line.split()) == 2]


def main():
    args = parse_args()
    options = dict(zip(sys.argv, sys.argv[1:]))
    frames_wanted = int(options.get("--frames", 20000))
    # After the warm-up the page flips every this many frames (0: never again).
    toggle_every = int(options.get("--toggle-every", 2500))
    scratch = tempfile.mkdtemp(prefix="skyvarn-soak-")
    library = build_counter(scratch)
    log = os.path.join(scratch, "frames.log")
    # glibc moves its mmap threshold as blocks come and go, so a 1 MiB block Mesa allocates
    # every frame sits in the heap or in a mapping of its own by turns, and the resident size
    # jumps between two levels 1 MiB apart. Fixed thresholds keep it in one place.
    thresholds = "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072"
    env = {"LD_PRELOAD": library, "SKYVARN_FRAME_LOG": log, "GLIBC_TUNABLES": thresholds}
    if "libasan" in subprocess.run(["ldd", args.binary], stdout=subprocess.PIPE,
                                   text=True).stdout:
        print("the soak measures memory of a build without sanitizers; skipped")
        print("0 passed, 0 failed, 1 skipped")
        return

    def frames():
        found = samples(log)
        return found[-1][0] if found else 0

    with Session(args.binary, args.assets, env=env) as s:
        # Before the early window, use the menu as much as the whole run will: X, freeglut and
        # Mesa keep memory from the first dozen or so menu uses before their use settles, and
        # every state of the run (page shown and hidden, race restarted) is met once. Both
        # windows then see the same state: the page shown during a race.
        page = "Show/Hide Instructions"
        schedule = [(0, "Start Race"), (0, page)]
        for i in range(10):
            schedule.append((100 + 60 * i, page))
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
        started = time.monotonic()
        while frames() < frames_wanted and s.alive() and time.monotonic() - started < 1800:
            while schedule and frames() >= schedule[0][0]:
                s.menu(schedule.pop(0)[1])
            time.sleep(0.2)
        alive = s.alive()
        status = s.escape(60) if alive else s.process.returncode
        reports = sanitizer_report(s.stderr())

    found = samples(log)
    total = found[-1][0] if found else 0
    early = [kib for frame, kib in found if EARLY_WINDOW[0] <= frame <= EARLY_WINDOW[1]]
    late = [kib for frame, kib in found if frame > total - LATE_FRAMES]
    ok = alive and status == 0 and not reports and total >= frames_wanted and early and late
    growth = statistics.median(late) - statistics.median(early) if early and late else None
    print("frames %d, early median %s KiB, late median %s KiB, growth %s KiB (limit %d)" % (
        total, statistics.median(early) if early else "-", statistics.median(late) if late else "-",
        growth, GROWTH_LIMIT_KIB))
    ok = ok and growth is not None and growth <= GROWTH_LIMIT_KIB
    if not ok:
        print("FAIL alive=%s status=%r reports=%s" % (alive, status, reports[:3]))
    print("%d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    raise SystemExit(0 if ok else 1)


if __name__ == "__main__":
    main()
