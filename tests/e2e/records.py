# SPDX-License-Identifier: MIT
"""Race record files read and written from their description in docs/record-format.md, apart from
the program's own code; the gap to the ghost worked out the same way; and the log of poses and
texts that tests/e2e/support/poseProbe.c writes."""

import struct
import zlib

MAGIC = b"skyvrec\n"
VERSION = 2
HEADER = struct.Struct("<8sIQI")   # magic, version, scene key, run count
RUN = struct.Struct("<IIqQ")        # time ms, split ms, finished (s since 1970), frames
POSE = struct.Struct("<4fI")        # x, y, z, heading, race time ms
CHECKSUM = struct.Struct("<I")


class Run:
    def __init__(self, time_ms, split_ms, finished, poses, times):
        self.time_ms = time_ms
        self.split_ms = split_ms
        self.finished = finished  # seconds since 1970, UTC
        self.poses = poses  # (x, y, z, heading) per frame, each a float32 value
        self.times = times  # race time of each frame, ms

    def __repr__(self):
        return "Run(%d ms, split %d ms, %d frames)" % (self.time_ms, self.split_ms,
                                                       len(self.poses))


class Record:
    def __init__(self, key, runs):
        self.key = key
        self.runs = runs  # fastest first

    def __repr__(self):
        return "Record(%r)" % self.runs


def encode(record):
    data = HEADER.pack(MAGIC, VERSION, record.key, len(record.runs))
    for run in record.runs:
        data += RUN.pack(run.time_ms, run.split_ms, run.finished, len(run.poses))
    for run in record.runs:
        data += b"".join(POSE.pack(*pose, ms) for pose, ms in zip(run.poses, run.times))
    return data + CHECKSUM.pack(zlib.crc32(data))


def decode(data):
    """The record in a whole version 2 file; ValueError when it is not one."""
    if len(data) < HEADER.size + CHECKSUM.size:
        raise ValueError("%d bytes: shorter than any record" % len(data))
    magic, version, key, count = HEADER.unpack_from(data)
    if magic != MAGIC or version != VERSION:
        raise ValueError("magic %r, version %d" % (magic, version))
    entries = [RUN.unpack_from(data, HEADER.size + RUN.size * i) for i in range(count)]
    at = HEADER.size + RUN.size * count
    if len(data) != at + POSE.size * sum(e[3] for e in entries) + CHECKSUM.size:
        raise ValueError("%d bytes for %r" % (len(data), entries))
    (checksum,) = CHECKSUM.unpack_from(data, len(data) - CHECKSUM.size)
    if checksum != zlib.crc32(data[:-CHECKSUM.size]):
        raise ValueError("checksum")
    runs = []
    for time_ms, split_ms, finished, frames in entries:
        poses = [POSE.unpack_from(data, at + POSE.size * i) for i in range(frames)]
        at += POSE.size * frames
        runs.append(Run(time_ms, split_ms, finished, [p[:4] for p in poses], [p[4] for p in poses]))
    return Record(key, runs)


def float32(text):
    """A logged float as the float32 it was: nine digits name it exactly."""
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def read_pose_log(path):
    """Per frame: (car pose or None, ghost pose or None, texts drawn), each pose (x, y, z,
    heading), the texts in the order drawn."""
    frames = []
    with open(path) as log:
        for line in log:
            if not line.endswith("\n"):
                break  # a line still being written
            fields = line[:-1].split("\t")
            words = fields[0].split()
            car_end = words.index("ghost")
            car = words[1:car_end]
            ghost = words[car_end + 1:]
            frames.append((tuple(float32(w) for w in car) if car != ["-"] else None,
                           tuple(float32(w) for w in ghost) if ghost != ["-"] else None,
                           fields[1:]))
    return frames


# The course's centre line on the ground (x, z): the start, the first checkpoint's middle, the
# finish's middle.
CENTRE_LINE = [(-40.0, 30.0), (-39.5, -47.5), (47.5, -47.5)]


def progress(x, z):
    """How far along the centre line a position is, at the nearest point of the line."""
    best, along, before = None, 0.0, 0.0
    for (ax, az), (bx, bz) in zip(CENTRE_LINE, CENTRE_LINE[1:]):
        dx, dz = bx - ax, bz - az
        length_squared = dx * dx + dz * dz
        t = min(max(((x - ax) * dx + (z - az) * dz) / length_squared, 0.0), 1.0)
        distance = (x - ax - t * dx) ** 2 + (z - az - t * dz) ** 2
        if best is None or distance < best:
            best, along = distance, before + t * length_squared ** 0.5
        before += length_squared ** 0.5
    return along


def ghost_marks(run):
    """(progress, race time) the first time the run came so far, from (0, 0) at the start."""
    marks = [(0.0, 0)]
    for pose, ms in zip(run.poses, run.times):
        p = progress(pose[0], pose[2])
        if p > marks[-1][0]:
            marks.append((p, ms))
    return marks


def ghost_ms_at(marks, p, finish_ms):
    for i, (mark, ms) in enumerate(marks):
        if mark >= p:
            if i == 0:
                return ms
            before, before_ms = marks[i - 1]
            return before_ms + round((p - before) / (mark - before) * (ms - before_ms))
    return finish_ms


def gaps(run, ghost):
    """The gap the program shows in each frame of run against ghost, in ms: the split for three
    seconds of race time from the checkpoint's frame, else the race time against the ghost's at
    the farthest the car has come."""
    marks = ghost_marks(ghost)
    farthest = 0.0
    shown = []
    for pose, ms in zip(run.poses, run.times):
        farthest = max(farthest, progress(pose[0], pose[2]))
        if run.split_ms <= ms < run.split_ms + 3000:
            shown.append(run.split_ms - ghost.split_ms)
        else:
            shown.append(ms - ghost_ms_at(marks, farthest, ghost.time_ms))
    return shown
