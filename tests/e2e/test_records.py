# SPDX-License-Identifier: MIT
"""Race records in the real program: three complete races in a state folder of the test's own,
two in one run of the program and one in the next. The record keeps the runs, fastest first,
whole; the gap to the ghost is on screen in every frame of a race against it; the finish shows the
table of the best runs with the run just driven marked; every text is legible; the ghost stands,
frame by frame, where the best run was; and a finish that skips the checkpoint counts for nothing.

The car is driven by holding keys until the pose probe (support/poseProbe.c) logs it where it
should be. The probe's log of the car's and the ghost's poses and of the texts drawn is compared
with the record file, read as docs/record-format.md describes it. The runs use no scene files, so
the car and the ghost are empty models: their GL calls, which the probe sees, are what is checked.
"""

import glob
import math
import os
import re
import subprocess
import time

import pytest

import legibility
import records
import xsession

SIDE = 800
WHITE = (255, 255, 255)
BLUE = (89, 166, 255)    # a gap ahead of the ghost
ORANGE = (255, 153, 38)  # a gap behind it
GOLD = (255, 217, 0)
START = (-40.0, 2.0, 30.0, 180.0)
TIME_AT = (SIDE // 2, 16)
ROW_SPACING = 15
BEST_AT = (SIDE // 2, 31)   # the row above the race time
ABOVE_AT = (SIDE // 2, 46)  # the row above Best: the gap or the finish's word
GAP = re.compile(r"[-+]\d+\.\d\d\d$")


def row_at(row):
    return (SIDE // 2, TIME_AT[1] + ROW_SPACING * row)


def in_first_checkpoint(pose):
    return -42 <= pose[0] <= -37 and -50 <= pose[2] <= -45


def in_finish(pose):
    return 45 <= pose[0] <= 50 and -50 <= pose[2] <= -45


class Racer:
    """One run of the program with the pose probe, in the given state folder."""

    def __init__(self, start, state, log, args=()):
        self.log = log
        self.p = start(args=args, assets=False,
                       env={"XDG_STATE_HOME": state, "SKYVARN_POSE_LOG": log,
                            "LD_PRELOAD": xsession.support_library("poseProbe")})

    def frames(self):
        return records.read_pose_log(self.log)

    def pose(self):
        return self.frames()[-1][0]

    def hold_until(self, key, arrived):
        """Holds a key until the car is where arrived says; the car moves 0.2 units a frame."""
        self.p.key_down(key)
        try:
            xsession.wait_until(lambda: arrived(self.pose()), what="the car to arrive (%s)" % key)
        finally:
            self.p.key_up(key)
        self.p.wait_frames(3)

    def read(self, view, font, at, colour, length=32):
        return legibility.read_text(view, font, at, colour, length)

    def view(self):
        return legibility.View(self.p.screenshot())

    def race_time(self, font):
        """The race time once it has stopped, in milliseconds."""
        def stopped():
            first = self.read(self.view(), font, TIME_AT, WHITE)
            self.p.wait_frames(3)
            return first if first and first == self.read(self.view(), font, TIME_AT, WHITE) \
                else None
        return round(float(xsession.wait_until(stopped, what="the race time to stop")) * 1000)


def seconds_text(ms):
    return "%d.%03d" % (ms // 1000, ms % 1000)


def best_text(ms):
    text = "%.6g" % (ms / 1000)  # six significant digits, as the race time reads
    return "Best: " + text


def gap_text(ms):
    return ("-" if ms < 0 else "+") + seconds_text(abs(ms))


def table_lines(runs, marked):
    return ["%s%d. %7s  %s" % ("> " if i == marked else "  ", i + 1, seconds_text(run.time_ms),
                               time.strftime("%Y-%m-%d", time.gmtime(run.finished)))
            for i, run in enumerate(runs)]


def race_frames(frames, run):
    """The index in the log of the first frame of the race that the run was made from: the run's
    poses are the car's, frame by frame, ending in the finish."""
    n = len(run.poses)
    found = [i for i in range(len(frames) - n + 1)
             if frames[i][0] == run.poses[0] and [f[0] for f in frames[i:i + n]] == run.poses]
    assert found, "the run's poses are not the car's poses of any run of frames"
    return found[-1]


def eye_distance(car, ghost):
    """How far the ghost is from the First Person eye, 8 units behind the car and 2 above."""
    h = car[3] * 3.1415926 / 180
    eye = (car[0] - 8 * math.sin(h), car[1] + 2, car[2] - 8 * math.cos(h))
    return math.dist(eye, ghost[:3])


def check_ghost(frames, first, race_frames, run):
    """In the race_frames frames of a race from frame first, the ghost stands at run's pose of
    the same frame of its race, drawn unless it is within a unit of the eye; after the run's last
    frame, and after the race, it is gone. Returns how many frames it was too near to be drawn."""
    hidden = 0
    for i, (car, ghost, _) in enumerate(frames[first:]):
        if i >= len(run.poses) or i >= race_frames:
            assert ghost is None, "a ghost after its run's last frame or the race's"
            continue
        distance = eye_distance(car, run.poses[i])
        if abs(distance - 1) < 1e-3:
            continue  # single precision decides
        if distance <= 1:
            assert ghost is None, "a ghost drawn %.3f units from the eye" % distance
            hidden += 1
        else:
            assert ghost == run.poses[i], "frame %d: the ghost left the run's path" % i
    return hidden


def gap_shown(texts):
    found = [t for t in texts if GAP.match(t)]
    assert len(found) <= 1, texts
    return found[0] if found else None


def record_file(state):
    files = glob.glob(os.path.join(state, "skyvarn", "*.record"))
    assert len(files) == 1, files
    return files[0]


def read_record(state):
    with open(record_file(state), "rb") as f:
        return records.decode(f.read())


def legible(view, font, texts):
    """Every text readable (WCAG 4.5:1) and no two overlapping."""
    for text, at in texts:
        m = legibility.measure(view, font, text, at)
        assert m.ratio >= legibility.SMALL_TEXT_MINIMUM, m
    for i, (a, at_a) in enumerate(texts):
        for b, at_b in texts[i + 1:]:
            assert not legibility.boxes_overlap(legibility.text_box(a, at_a),
                                                legibility.text_box(b, at_b)), (a, b)


def drive_course(racer, font, best_ms):
    """Straight ahead through the first checkpoint, then right to the finish. Against a ghost, the
    gap is read off the screen on the way, in its colour: (text, ahead)."""
    racer.hold_until("Up", lambda pose: pose[2] <= 0)
    gap = None
    if best_ms:
        view = racer.view()
        ahead = racer.read(view, font, ABOVE_AT, BLUE)
        behind = racer.read(view, font, ABOVE_AT, ORANGE)
        text = ahead or behind
        assert GAP.match(text) and (text[0] == "-") == bool(ahead), (ahead, behind)
        legible(view, font, [(text, ABOVE_AT), (best_text(best_ms), BEST_AT)])
        gap = text
    # Released just inside the checkpoint's near face: a release late by a few frames, as on a
    # busy machine, still leaves the car on the finish's line.
    racer.hold_until("Up", lambda pose: pose[2] <= -45.5)
    assert in_first_checkpoint(racer.pose()), racer.pose()
    racer.hold_until("w", lambda pose: pose[0] >= 46)
    return gap


def check_finish(racer, font, runs, place, ghost, word=None):
    """The finish display above the race time: New best!, the finish time against the ghost's in
    its colour, or the word given; then the table of the best runs with the run at place marked,
    the best highest; all legible and apart."""
    view = racer.view()
    texts = []
    if place == 0:
        word, colour = "New best!", GOLD
    elif word:
        colour = WHITE
    elif ghost:
        gap = runs[place].time_ms - ghost.time_ms
        word, colour = gap_text(gap), BLUE if gap < 0 else ORANGE
    if word:
        assert racer.read(view, font, row_at(1), colour) == word
        texts.append((word, row_at(1)))
    lines = table_lines(runs, place)
    first_row = 2 if word else 1
    for rank, line in enumerate(lines):
        at = row_at(first_row + len(lines) - 1 - rank)
        assert racer.read(view, font, at, GOLD if rank == place else WHITE) == line, rank
        texts.append((line, at))
    legible(view, font, texts)


def check_gaps(frames, run, ghost, new_best):
    """In every frame of run, the gap against ghost that the records give, to the millisecond
    (floats may round the last one either way); the finish frame shows the finish display: New
    best!, or the finish time against the ghost's."""
    first = race_frames(frames, run)
    finish = frames[first + len(run.poses) - 1][2]
    if new_best:
        assert "New best!" in finish and gap_shown(finish) is None, finish
    else:
        assert gap_shown(finish) == gap_text(run.time_ms - ghost.time_ms), finish
    expected = records.gaps(run, ghost)[:-1]
    for i, ms in enumerate(expected):
        shown = gap_shown(frames[first + i][2])
        assert shown is not None, "frame %d of the race shows no gap: %r" % (i, frames[first + i])
        value = round(float(shown) * 1000)
        assert abs(value - ms) <= 1, (i, shown, ms)
    return first


def test_three_races_keep_the_best_runs_with_a_gap_in_every_frame_and_the_ghost_frame_by_frame(
        start, skyvarn, tmp_path, font):
    state = str(tmp_path / "state")
    began = int(time.time())
    first = Racer(start, state, str(tmp_path / "poses1.log"))
    p = first.p
    assert not os.path.exists(os.path.join(state, "skyvarn")), "a folder made before any record"

    # Race 1, slowed by a wait at the start: the first record, and no ghost to race.
    p.menu("Start Race")
    assert first.read(first.view(), font, BEST_AT, WHITE) == "", "a best time without a record"
    time.sleep(3)
    drive_course(first, font, None)
    time1 = first.race_time(font)
    record = read_record(state)
    assert [r.time_ms for r in record.runs] == [time1]
    run1 = record.runs[0]
    assert 0 < run1.split_ms < run1.time_ms and run1.times[-1] == time1
    assert run1.times == sorted(run1.times)
    assert began <= run1.finished <= time.time()
    assert run1.poses[0] == START and in_finish(run1.poses[-1])
    check_finish(first, font, record.runs, 0, None)
    assert first.read(first.view(), font, BEST_AT, WHITE) == "", "Best beside the table"
    frames = first.frames()
    race1 = race_frames(frames, run1)
    assert not any(ghost for _, ghost, _ in frames), "a ghost without a record"
    assert not any(gap_shown(texts) for _, _, texts in frames[race1:]), "a gap without a ghost"

    # Race 2 at once: faster, most likely, and raced against the ghost of race 1.
    p.menu("Start Race")
    assert first.read(first.view(), font, BEST_AT, WHITE) == best_text(time1)
    drive_course(first, font, time1)
    time2 = first.race_time(font)
    record = read_record(state)
    assert sorted(r.time_ms for r in record.runs) == sorted([time1, time2])
    run2 = next(r for r in record.runs if r.time_ms == time2 and r.poses != run1.poses)
    place2 = record.runs.index(run2)
    check_finish(first, font, record.runs, place2, run1)
    frames = first.frames()
    race2 = check_gaps(frames, run2, run1, place2 == 0)
    hidden = check_ghost(frames, race2, len(run2.poses), run1)
    print("race 1: %d ms, race 2: %d ms, the ghost too near the eye in %d frames" % (
        time1, time2, hidden))
    assert p.escape() == 0
    assert not p.sanitizer_reports(), p.stderr()
    assert state not in p.stderr(), p.stderr()  # nothing said about the records

    # Race 3 in a new run of the program, slowed a little: the runs are read back and it is raced
    # against the best of them.
    best = record.runs[0]
    third = Racer(start, state, str(tmp_path / "poses2.log"))
    third.p.menu("Start Race")
    assert third.read(third.view(), font, BEST_AT, WHITE) == best_text(best.time_ms)
    time.sleep(1)
    drive_course(third, font, best.time_ms)
    time3 = third.race_time(font)
    record = read_record(state)
    assert sorted(r.time_ms for r in record.runs) == sorted([time1, time2, time3])
    assert [r.time_ms for r in record.runs] == sorted(r.time_ms for r in record.runs)
    run3 = next(r for r in record.runs if r.finished >= run2.finished and r.poses != run2.poses
                and r.poses != run1.poses)
    place3 = record.runs.index(run3)
    check_finish(third, font, record.runs, place3, best)
    frames = third.frames()
    race3 = check_gaps(frames, run3, best, place3 == 0)
    check_ghost(frames[:race3 + len(run3.poses)], race3, len(run3.poses), best)

    # A finish that skips the checkpoint counts for nothing, and says so; the ghost runs all of
    # the best run while the car waits at the start.
    with open(record_file(state), "rb") as f:
        kept = f.read()
    best = record.runs[0]  # race 3's, if it was the fastest
    third.p.menu("Start Race")
    third.p.wait_frames(len(best.poses) + 50)
    third.hold_until("w", lambda pose: pose[0] >= 46)
    third.hold_until("Up", lambda pose: pose[2] <= -45.5)
    third.race_time(font)
    # The car may run on past the box while the key's release is on its way.
    driven = [car for car, _, _ in third.frames()[race3 + len(run3.poses):]]
    assert any(car and in_finish(car) for car in driven)
    assert not any(car and in_first_checkpoint(car) for car in driven), "through the checkpoint"
    check_finish(third, font, record.runs, None, best, "Not counted: checkpoint missed")
    frames = third.frames()
    waiting = race3 + len(run3.poses) + 1
    while frames[waiting][0] != START:
        waiting += 1
    assert check_ghost(frames, waiting, len(best.poses), best) == 0
    with open(record_file(state), "rb") as f:
        assert f.read() == kept
    assert third.p.escape() == 0
    assert not third.p.sanitizer_reports(), third.p.stderr()

    # --records prints the same table without a window.
    shown = subprocess.run([skyvarn.binary, "--records"], cwd=third.p.cwd,
                           env=dict(os.environ, XDG_STATE_HOME=state, DISPLAY=""),
                           capture_output=True, text=True, timeout=60)
    assert shown.returncode == 0, shown.stderr
    lines = shown.stdout.splitlines()
    # After the missing scene files, which are named on standard output too.
    lines = lines[lines.index("Best runs of this scene:"):]
    assert len(lines) == 1 + len(record.runs)
    for i, (line, run) in enumerate(zip(lines[1:], record.runs)):
        assert line == "%d. %8s s  split %8s s  %s" % (
            i + 1, seconds_text(run.time_ms), seconds_text(run.split_ms),
            time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime(run.finished))), line


def scene_record_path(skyvarn, tmp_path, state):
    """Where the record of the runs' scene (no scene files) lives in the state folder."""
    if not skyvarn.record_name:
        pytest.fail("no recordName tool: give --record-name or SKYVARN_RECORD_NAME")
    empty = tmp_path / "no-scene"
    empty.mkdir()
    name = xsession.subprocess.run([skyvarn.record_name, str(empty)], check=True, text=True,
                                   stdout=xsession.subprocess.PIPE,
                                   stderr=xsession.subprocess.DEVNULL).stdout.split()[-1]
    os.makedirs(os.path.join(state, "skyvarn"), exist_ok=True)
    return os.path.join(state, "skyvarn", name)


def test_a_bad_file_is_named_and_kept_and_no_records_reads_and_writes_nothing(start, skyvarn,
                                                                              tmp_path, font):
    state = str(tmp_path / "state")
    path = scene_record_path(skyvarn, tmp_path, state)
    garbage = b"not a record at all\n" * 4
    with open(path, "wb") as f:
        f.write(garbage)

    # Named once at start-up, ignored; the first complete run replaces it and keeps it aside.
    racer = Racer(start, state, str(tmp_path / "poses1.log"))
    racer.p.menu("Start Race")
    drive_course(racer, font, None)
    time1 = racer.race_time(font)
    assert racer.read(racer.view(), font, row_at(1), GOLD) == "New best!"
    assert racer.p.escape() == 0
    said = [line for line in racer.p.stderr().splitlines() if state in line]
    assert said == ["skyvarn: %s: not a record file; the record is ignored" % path]
    with open(path + ".bad", "rb") as f:
        assert f.read() == garbage
    kept = read_record(state)
    assert [r.time_ms for r in kept.runs] == [time1]

    # --no-records: the record is not read (no best time) and a complete run, a best of this run
    # only, is not written.
    with open(path, "rb") as f:
        before = f.read()
    racer = Racer(start, state, str(tmp_path / "poses2.log"), args=["--no-records"])
    racer.p.menu("Start Race")
    assert racer.read(racer.view(), font, BEST_AT, WHITE) == ""
    drive_course(racer, font, None)
    time2 = racer.race_time(font)
    view = racer.view()
    # Not "(not saved)": nothing is meant to be saved.
    assert racer.read(view, font, row_at(1), GOLD) == "New best!"
    days = {time.strftime("%Y-%m-%d", time.gmtime(time.time() - s)) for s in (0, 60)}
    assert racer.read(view, font, row_at(2), GOLD) in \
        {"> 1. %7s  %s" % (seconds_text(time2), day) for day in days}
    assert racer.p.escape() == 0
    assert state not in racer.p.stderr()
    with open(path, "rb") as f:
        assert f.read() == before
    assert sorted(os.listdir(os.path.join(state, "skyvarn"))) == \
        sorted([os.path.basename(path), os.path.basename(path) + ".bad"])


def friends_record(key, frames=300):
    """A record as another machine would have written it: its best run drives straight ahead from
    the start, 10 ms a frame, and a slower one follows."""
    poses = [(-40.0, 2.0, records.float32(30 - 0.25 * (i + 1)), 180.0) for i in range(frames)]
    times = [10 * (i + 1) for i in range(frames)]
    best = records.Run(times[-1], times[-1] // 2, 1798700000, poses, times)
    slower = records.Run(times[-1] + 1, times[-1] // 2, 1798700000, poses, times[:-1] +
                         [times[-1] + 1])
    return records.Record(key, [best, slower])


def test_a_friends_best_run_is_the_ghost_and_a_file_that_is_none_is_named(start, skyvarn,
                                                                          tmp_path, font):
    state = str(tmp_path / "state")
    own = scene_record_path(skyvarn, tmp_path, state)
    key = int(os.path.basename(own)[:16], 16)
    friend = records.encode(friends_record(key))
    damaged = bytearray(friend)
    damaged[100] ^= 1
    files = {"good": friend, "other scene": records.encode(friends_record(key + 1)),
             "damaged": bytes(damaged)}
    for name, data in files.items():
        with open(str(tmp_path / name), "wb") as f:
            f.write(data)
    missing = str(tmp_path / "missing")
    cases = [
        ("good", None),
        ("other scene", "belongs to another scene"),
        ("damaged", "checksum does not match"),
        ("missing", "cannot read the record: No such file or directory"),
    ]
    best = friends_record(key).runs[0]
    for name, problem in cases:
        path = str(tmp_path / name) if name != "missing" else missing
        racer = Racer(start, state, str(tmp_path / (name + ".log")), args=["--ghost", path])
        racer.p.menu("Start Race")
        racer.p.wait_frames(len(best.poses) + 20)
        frames = racer.frames()
        first = next(i for i, f in enumerate(frames) if f[0] == START)
        if problem is None:
            check_ghost(frames, first, len(frames) - first, best)
            assert all(gap_shown(texts) for _, _, texts in frames[first:]), "a frame without a gap"
            assert path not in racer.p.stderr()
        else:
            assert not any(ghost for _, ghost, _ in frames), name
            said = [line for line in racer.p.stderr().splitlines() if path in line]
            assert said == ["skyvarn: %s: %s; raced without it" % (path, problem)], name
        assert racer.p.escape() == 0
        assert not racer.p.sanitizer_reports(), racer.p.stderr()
    # Nothing was saved: no race was finished, and the friend's file is no record of our own.
    assert not os.path.exists(own)
