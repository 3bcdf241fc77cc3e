# SPDX-License-Identifier: MIT
"""Race record files read and written from their description in docs/record-format.md, apart from
the program's own code, and the pose log that tests/e2e/support/poseProbe.c writes."""

import struct
import zlib

MAGIC = b"skyvrec\n"
VERSION = 1
HEADER = struct.Struct("<8sIQIIQ")  # magic, version, scene key, best ms, split ms, frames
POSE = struct.Struct("<4f")          # x, y, z, heading
CHECKSUM = struct.Struct("<I")


class Record:
    def __init__(self, key, best_ms, split_ms, poses):
        self.key = key
        self.best_ms = best_ms
        self.split_ms = split_ms
        self.poses = poses  # (x, y, z, heading) per frame, each a float32 value

    def __repr__(self):
        return "Record(best %d ms, split %d ms, %d frames)" % (self.best_ms, self.split_ms,
                                                                len(self.poses))


def encode(record):
    data = HEADER.pack(MAGIC, VERSION, record.key, record.best_ms, record.split_ms,
                       len(record.poses))
    data += b"".join(POSE.pack(*pose) for pose in record.poses)
    return data + CHECKSUM.pack(zlib.crc32(data))


def decode(data):
    """The record in a whole file; ValueError when it is not one."""
    if len(data) < HEADER.size + CHECKSUM.size:
        raise ValueError("%d bytes: shorter than any record" % len(data))
    magic, version, key, best_ms, split_ms, frames = HEADER.unpack_from(data)
    if magic != MAGIC or version != VERSION:
        raise ValueError("magic %r, version %d" % (magic, version))
    if len(data) != HEADER.size + POSE.size * frames + CHECKSUM.size:
        raise ValueError("%d bytes for %d frames" % (len(data), frames))
    (checksum,) = CHECKSUM.unpack_from(data, len(data) - CHECKSUM.size)
    if checksum != zlib.crc32(data[:-CHECKSUM.size]):
        raise ValueError("checksum")
    poses = [POSE.unpack_from(data, HEADER.size + POSE.size * i) for i in range(frames)]
    return Record(key, best_ms, split_ms, poses)


def float32(text):
    """A logged float as the float32 it was: nine digits name it exactly."""
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def read_pose_log(path):
    """Per frame: (car pose or None, ghost pose or None), each pose (x, y, z, heading)."""
    frames = []
    with open(path) as log:
        for line in log:
            if not line.endswith("\n"):
                break  # a line still being written
            words = line.split()
            car_end = words.index("ghost")
            car = words[1:car_end]
            ghost = words[car_end + 1:]
            frames.append((tuple(float32(w) for w in car) if car != ["-"] else None,
                           tuple(float32(w) for w in ghost) if ghost != ["-"] else None))
    return frames
