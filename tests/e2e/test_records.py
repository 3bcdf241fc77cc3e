# SPDX-License-Identifier: MIT
"""Race records in the real program: two complete races and one that skips the checkpoint, in a
state folder of the test's own. The record is the faster complete run, whole; Best, the split and
New best! show and are legible; the ghost stands, frame by frame, where the record's run was.

The car is driven by holding keys until the pose probe (support/poseProbe.c) logs it where it
should be, and the probe's log of the car's and the ghost's poses is compared with the record
file, read as docs/record-format.md describes it. The runs use no scene files, so the car and
the ghost are empty models: their GL calls, which the probe sees, are what is checked.
"""

import glob
import os
import re
import time

import pytest

import legibility
import records
import xsession

SIDE = 800
WHITE = (255, 255, 255)
GREEN = (0, 255, 0)
RED = (255, 64, 64)
GOLD = (255, 217, 0)
START = (-40.0, 2.0, 30.0, 180.0)
TIME_AT = (SIDE // 2, 16)
BEST_AT = (SIDE // 2, 31)   # the row above the race time
ABOVE_AT = (SIDE // 2, 46)  # the row above Best: the split or New best!
SPLIT = re.compile(r"[-+]\d+\.\d\d\d$")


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

    def read(self, view, font, at, colour, length=16):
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


def split_text(ms, record_ms):
    difference = ms - record_ms
    return ("-" if difference < 0 else "+") + seconds_text(abs(difference))


def race_frames(frames, record):
    """The index in the pose log of the first frame of the race that the record was made from:
    the record's poses are the car's, frame by frame, ending in the finish."""
    n = len(record.poses)
    found = [i for i in range(len(frames) - n + 1)
             if frames[i][0] == record.poses[0] and
             [f[0] for f in frames[i:i + n]] == record.poses]
    assert found, "the record's poses are not the car's poses of any run of frames"
    return found[-1]


def ghost_run(frames):
    """The ghost's poses, which must come in one run of consecutive frames."""
    shown = [i for i, (_, ghost) in enumerate(frames) if ghost is not None]
    if not shown:
        return []
    assert shown == list(range(shown[0], shown[-1] + 1)), "the ghost skipped a frame"
    return [frames[i][1] for i in shown]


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


def drive_course(racer, font, record):
    """Straight ahead through the first checkpoint, then right to the finish. With a record, the
    split is read off the screen just after the checkpoint: (text, ahead)."""
    racer.hold_until("Up", lambda pose: pose[2] <= -46.5)
    split = None
    if record:
        view = racer.view()
        ahead = racer.read(view, font, ABOVE_AT, GREEN)
        behind = racer.read(view, font, ABOVE_AT, RED)
        text = ahead or behind
        assert SPLIT.match(text) and (text[0] == "-") == bool(ahead), (ahead, behind)
        legible(view, font, [(text, ABOVE_AT), (best_text(record.best_ms), BEST_AT)])
        split = text
    assert in_first_checkpoint(racer.pose()), racer.pose()
    racer.hold_until("w", lambda pose: pose[0] >= 46)
    return split


def test_the_faster_complete_run_is_kept_and_its_ghost_runs_frame_by_frame(start, tmp_path,
                                                                           font):
    state = str(tmp_path / "state")
    first = Racer(start, state, str(tmp_path / "poses1.log"))
    p = first.p
    assert not os.path.exists(os.path.join(state, "skyvarn")), "a folder made before any record"

    # Race 1, slowed by a wait at the start: the first record.
    p.menu("Start Race")
    assert first.read(first.view(), font, BEST_AT, WHITE) == "", "a best time without a record"
    time.sleep(3)
    drive_course(first, font, None)
    time1 = first.race_time(font)
    view = first.view()
    assert first.read(view, font, ABOVE_AT, GOLD) == "New best!"
    assert first.read(view, font, BEST_AT, WHITE) == best_text(time1)
    legible(view, font, [("New best!", ABOVE_AT), (best_text(time1), BEST_AT),
                         (seconds_text(time1).rstrip("0").rstrip("."), TIME_AT)])
    record1 = read_record(state)
    assert record1.best_ms == time1
    assert 0 < record1.split_ms < record1.best_ms
    race1 = race_frames(first.frames(), record1)
    assert record1.poses[0] == START and in_finish(record1.poses[-1])
    assert not any(ghost for _, ghost in first.frames()), "a ghost without a record"

    # Race 2 at once: faster, most likely, and raced against the ghost of race 1.
    p.menu("Start Race")
    assert first.read(first.view(), font, BEST_AT, WHITE) == best_text(time1)
    split2 = drive_course(first, font, record1)
    time2 = first.race_time(font)
    frames = first.frames()
    ghost = ghost_run(frames[race1 + len(record1.poses):])
    assert ghost and ghost == record1.poses[:len(ghost)], "the ghost left the record's path"

    record2 = read_record(state)
    if time2 < time1:
        assert first.read(first.view(), font, ABOVE_AT, GOLD) == "New best!"
        assert record2.best_ms == time2
        assert split2 == split_text(record2.split_ms, record1.split_ms)
        race2 = race_frames(frames, record2)
        assert len(ghost) == min(len(record1.poses), len(record2.poses))
        assert race2 > race1
    else:
        assert first.read(first.view(), font, ABOVE_AT, GOLD) == ""
        assert record2.poses == record1.poses and record2.best_ms == time1
    best = record2
    print("race 1: %d ms, race 2: %d ms; the record: %r" % (time1, time2, best))
    assert p.escape() == 0
    assert not p.sanitizer_reports(), p.stderr()
    assert state not in p.stderr(), p.stderr()  # nothing said about the records

    # Race 3 in a new run of the program: the record is read back, the ghost runs all of it while
    # the car waits at the start, and a finish without the checkpoint leaves the record alone.
    with open(record_file(state), "rb") as f:
        kept = f.read()
    third = Racer(start, state, str(tmp_path / "poses2.log"))
    third.p.menu("Start Race")
    assert third.read(third.view(), font, BEST_AT, WHITE) == best_text(best.best_ms)
    third.p.wait_frames(len(best.poses) + 50)
    third.hold_until("w", lambda pose: pose[0] >= 46)
    third.hold_until("Up", lambda pose: pose[2] <= -46.5)
    assert in_finish(third.pose())
    assert not any(car and in_first_checkpoint(car) for car, _ in third.frames()), "checkpoint"
    third.race_time(font)
    assert third.read(third.view(), font, ABOVE_AT, GOLD) == ""
    assert ghost_run(third.frames()) == best.poses, "the ghost is not the record, frame by frame"
    with open(record_file(state), "rb") as f:
        assert f.read() == kept
    assert third.p.escape() == 0
    assert not third.p.sanitizer_reports(), third.p.stderr()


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
    assert racer.read(racer.view(), font, ABOVE_AT, GOLD) == "New best!"
    assert racer.p.escape() == 0
    said = [line for line in racer.p.stderr().splitlines() if state in line]
    assert said == ["skyvarn: %s: not a record file; the record is ignored" % path]
    with open(path + ".bad", "rb") as f:
        assert f.read() == garbage
    kept = read_record(state)
    assert kept.best_ms == time1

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
    assert racer.read(view, font, ABOVE_AT, GOLD) == "New best!"
    assert racer.read(view, font, BEST_AT, WHITE) == best_text(time2)
    assert racer.p.escape() == 0
    assert state not in racer.p.stderr()
    with open(path, "rb") as f:
        assert f.read() == before
    assert sorted(os.listdir(os.path.join(state, "skyvarn"))) == \
        sorted([os.path.basename(path), os.path.basename(path) + ".bad"])
