#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the seven meshes of the city scene as OBJ files.

Run by hand from the repository root:

    python3 tools/sceneGen/generate.py assets/

The output is deterministic (its own pseudo-random sequence and fixed number formatting), so
running it again on any machine reproduces the committed files byte for byte.

Everything is modelled in world units, y up, and converted to each file's model coordinates on
output. The program places the buildings, the ground and the roads at (-62, 0, 62) with scale 2,
the sky at the origin with scale 1, and the cars (at height 2) and the saucer with their own
scales, so a point p of the world is written as (p - placement) / scale.

The loader cuts polygons into fans from their first corner and splits face references at full
stops, so every polygon written here is convex and every face line holds integers only. Faces
are counter-clockwise seen from outside (the sky: seen from inside, where the camera is), and
every face but the sky's carries a texture coordinate on each corner, in texel units: 32 is one
repeat of the 32-texel textures.
"""

import argparse
import math
import os
import sys

SCENERY_ORIGIN = (-62.0, 0.0, 62.0)
SCENERY_SCALE = 2.0
HCAR_SCALE = 0.3
CONCAR_SCALE = 0.35
SAUCER_SCALE = 0.9
CAR_HEIGHT = 2.0  # the cars' placement height: their wheels stand at world y = 0

ROAD_HEIGHT = 0.1  # just above the ground, so the two never fight for depth
ROAD_HALF_WIDTH = 4.0
# x of the north-south streets: the course's first leg, the street the player car stands on
# before any race (at x = 0), and the one through the finish.
STREETS_ALONG_Z = (-40.0, 0.0, 47.5)
# z of the east-west streets: the course's second leg, a middle street, the other car's lane.
STREETS_ALONG_X = (-47.5, -10.0, 28.0)
CITY_X = (-72.0, 94.0)  # the street grid covers the player's drivable area and a little more
CITY_Z = (-94.0, 72.0)
SIDEWALK = 2.5  # bare ground between a road's edge and the buildings
PARK_BLOCK = (2, 2)  # (column, row) of the block left open as a park

GROUND_RADIUS = 480.0  # fields to the horizon, still inside the sky
GROUND_CITY_MARGIN = 8.0  # the finely textured ground reaches this far beyond the streets
GROUND_CITY_CELLS = 7  # patches along each side of the city ground
SKY_RADIUS = 500.0

TEXELS_PER_UNIT_SCENERY = 4.0  # one repeat per 8 world units
TEXELS_PER_UNIT_FIELDS = 1.0  # one repeat per 32 world units
TEXELS_PER_UNIT_CAR = 8.0  # one repeat per 4 world units


class Random:
    """A small linear congruential sequence: the same numbers on every Python version."""

    def __init__(self, seed):
        self.state = seed

    def unit(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0

    def between(self, low, high):
        return low + (high - low) * self.unit()


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def mean(points):
    n = float(len(points))
    return tuple(sum(p[i] for p in points) / n for i in range(3))


def polygon_normal(points):
    """Newell's normal: points the way the corners turn counter-clockwise."""
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return tuple(n)


def number(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def box_uv(points, normal, texels_per_unit):
    """Projects the corners on the axis plane the face turns towards most."""
    axis = max(range(3), key=lambda i: abs(normal[i]))
    u_axis, v_axis = {0: (2, 1), 1: (0, 2), 2: (0, 1)}[axis]
    return [(p[u_axis] * texels_per_unit, p[v_axis] * texels_per_unit) for p in points]


class Mesh:
    """Collects polygons given in world coordinates and writes them in model coordinates."""

    def __init__(self, title, origin=(0.0, 0.0, 0.0), scale=1.0):
        self.title = title
        self.origin = origin
        self.scale = scale
        self.vertices = []
        self.vertex_index = {}
        self.texcoords = []
        self.texcoord_index = {}
        self.faces = []

    def _vertex(self, p):
        key = tuple(number((p[i] - self.origin[i]) / self.scale) for i in range(3))
        if key not in self.vertex_index:
            self.vertices.append(key)
            self.vertex_index[key] = len(self.vertices)
        return self.vertex_index[key]

    def _texcoord(self, uv):
        key = (number(uv[0]), number(uv[1]))
        if key not in self.texcoord_index:
            self.texcoords.append(key)
            self.texcoord_index[key] = len(self.texcoords)
        return self.texcoord_index[key]

    def polygon(self, points, facing, uvs=None):
        """Adds a convex planar polygon turned so that its normal agrees with `facing`."""
        normal = polygon_normal(points)
        size = length(normal)
        if size < 1e-9:
            raise ValueError("degenerate polygon in %s" % self.title)
        if dot(normal, facing) < 0:
            points = points[::-1]
            uvs = uvs[::-1] if uvs is not None else None
            normal = tuple(-c for c in normal)
        unit = tuple(c / size for c in normal)
        for i, a in enumerate(points):
            b = points[(i + 1) % len(points)]
            c = points[(i + 2) % len(points)]
            if abs(dot(sub(a, points[0]), unit)) > 1e-6:
                raise ValueError("non-planar polygon in %s" % self.title)
            if dot(cross(sub(b, a), sub(c, b)), unit) <= 1e-12:
                raise ValueError("non-convex polygon in %s" % self.title)
        corners = [self._vertex(p) for p in points]
        texcoords = [self._texcoord(uv) for uv in uvs] if uvs is not None else None
        self.faces.append((corners, texcoords))

    def solid(self, faces, texels_per_unit):
        """Adds the faces of a convex solid, each turned away from the solid's centre."""
        centre = mean([p for face in faces for p in face])
        for face in faces:
            facing = sub(mean(face), centre)
            normal = polygon_normal(face)
            if dot(normal, facing) < 0:
                normal = tuple(-c for c in normal)
            self.polygon(face, facing, box_uv(face, normal, texels_per_unit))

    def triangle_count(self):
        return sum(len(corners) - 2 for corners, _ in self.faces)

    def write(self, path):
        lines = ["# %s" % self.title, "# Written by tools/sceneGen/generate.py; edit that instead."]
        lines += ["v %s %s %s" % v for v in self.vertices]
        lines += ["vt %s %s" % t for t in self.texcoords]
        for corners, texcoords in self.faces:
            if texcoords is None:
                refs = ["%d" % c for c in corners]
            else:
                refs = ["%d/%d" % pair for pair in zip(corners, texcoords)]
            line = "f " + " ".join(refs)
            if len(line) > 1000:  # the loader keeps at most 1023 characters of a line
                raise ValueError("face line too long in %s" % self.title)
            lines.append(line)
        with open(path, "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")


# Shapes --------------------------------------------------------------------------------------


def box_faces(x0, x1, y0, y1, z0, z1, bottom=False):
    faces = [
        [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)],
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
        [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],
        [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)],
        [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)],
    ]
    if bottom:
        faces.append([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)])
    return faces


def prism_faces(profile, x0, x1):
    """A convex side profile given as (z, y) pairs, extruded across x from x0 to x1."""
    left = [(x0, y, z) for z, y in profile]
    right = [(x1, y, z) for z, y in profile]
    faces = [left, right]
    for i in range(len(profile)):
        j = (i + 1) % len(profile)
        faces.append([left[i], left[j], right[j], right[i]])
    return faces


def gabled_faces(x0, x1, z0, z1, wall, ridge):
    """A house: walls of height `wall` and a pitched roof whose ridge at height `ridge` runs
    along the longer side."""
    along_x = (x1 - x0) >= (z1 - z0)
    if along_x:
        zm = 0.5 * (z0 + z1)
        ends = [
            [(x, 0, z0), (x, 0, z1), (x, wall, z1), (x, ridge, zm), (x, wall, z0)] for x in (x0, x1)
        ]
        sides = [
            [(x0, 0, z0), (x1, 0, z0), (x1, wall, z0), (x0, wall, z0)],
            [(x0, 0, z1), (x1, 0, z1), (x1, wall, z1), (x0, wall, z1)],
            [(x0, wall, z0), (x1, wall, z0), (x1, ridge, zm), (x0, ridge, zm)],
            [(x0, wall, z1), (x1, wall, z1), (x1, ridge, zm), (x0, ridge, zm)],
        ]
    else:
        xm = 0.5 * (x0 + x1)
        ends = [
            [(x0, 0, z), (x1, 0, z), (x1, wall, z), (xm, ridge, z), (x0, wall, z)] for z in (z0, z1)
        ]
        sides = [
            [(x0, 0, z0), (x0, 0, z1), (x0, wall, z1), (x0, wall, z0)],
            [(x1, 0, z0), (x1, 0, z1), (x1, wall, z1), (x1, wall, z0)],
            [(x0, wall, z0), (x0, wall, z1), (xm, ridge, z1), (xm, ridge, z0)],
            [(x1, wall, z0), (x1, wall, z1), (xm, ridge, z1), (xm, ridge, z0)],
        ]
    return ends + sides


def wheel_profile(centre_z, centre_y, radius, segments=12):
    """A wheel's rim in the (z, y) plane, one corner straight below the hub so that the tyre
    touches the ground in a point of the mesh."""
    points = []
    for k in range(segments):
        angle = -0.5 * math.pi + 2.0 * math.pi * k / segments
        points.append((centre_z + radius * math.cos(angle), centre_y + radius * math.sin(angle)))
    return points


def lathe(mesh, profile, segments, facing_sign, texels_around=None, texels_per_unit=None):
    """Turns a profile of (radius, height) pairs, from the lower pole to the upper pole, about the
    y axis. facing_sign +1 turns the faces outwards, -1 towards the axis."""
    arc = [0.0]
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        arc.append(arc[-1] + math.hypot(r1 - r0, y1 - y0))

    def point(i, j):
        angle = 2.0 * math.pi * j / segments
        r, y = profile[i]
        return (r * math.cos(angle), y, r * math.sin(angle))

    def uv(i, j):
        return (texels_around * j / segments, arc[i] * texels_per_unit)

    for i in range(len(profile) - 1):
        (r0, y0), (r1, y1) = profile[i], profile[i + 1]
        for j in range(segments):
            middle = 2.0 * math.pi * (j + 0.5) / segments
            # Walking the profile upwards, the outside lies to the right of the direction.
            facing = (
                facing_sign * (y1 - y0) * math.cos(middle),
                facing_sign * -(r1 - r0),
                facing_sign * (y1 - y0) * math.sin(middle),
            )
            if r0 == 0:
                corners = [(i, j + 0.5), (i + 1, j), (i + 1, j + 1)]
            elif r1 == 0:
                corners = [(i, j), (i, j + 1), (i + 1, j + 0.5)]
            else:
                corners = [(i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j)]
            points = [point(a, b) for a, b in corners]
            uvs = [uv(a, b) for a, b in corners] if texels_around is not None else None
            mesh.polygon(points, facing, uvs)


# The scene files -----------------------------------------------------------------------------


def intervals(centres, low, high):
    """The stretches of a street between its crossings, and the crossings themselves."""
    open_parts, crossings = [], []
    start = low
    for c in centres:
        open_parts.append((start, c - ROAD_HALF_WIDTH))
        crossings.append((c - ROAD_HALF_WIDTH, c + ROAD_HALF_WIDTH))
        start = c + ROAD_HALF_WIDTH
    open_parts.append((start, high))
    return open_parts, crossings


def flat_rectangle(mesh, x0, x1, z0, z1, y):
    points = [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)]
    uvs = [(p[0] * TEXELS_PER_UNIT_SCENERY, p[2] * TEXELS_PER_UNIT_SCENERY) for p in points]
    mesh.polygon(points, (0, 1, 0), uvs)


def make_roads():
    mesh = Mesh("Roads: the street grid of the city", SCENERY_ORIGIN, SCENERY_SCALE)
    x_parts, x_crossings = intervals(STREETS_ALONG_Z, *CITY_X)
    z_parts, z_crossings = intervals(STREETS_ALONG_X, *CITY_Z)
    # Streets are cut at their crossings so that no two road pieces overlap in the same plane.
    for x0, x1 in x_crossings:
        for z0, z1 in z_parts + z_crossings:
            flat_rectangle(mesh, x0, x1, z0, z1, ROAD_HEIGHT)
    for z0, z1 in z_crossings:
        for x0, x1 in x_parts:
            flat_rectangle(mesh, x0, x1, z0, z1, ROAD_HEIGHT)
    return mesh


def clip_to_rim(points, rim):
    """The part of a convex polygon in the y = 0 plane inside the convex rim polygon."""
    for k in range(len(rim)):
        a, b = rim[k], rim[(k + 1) % len(rim)]

        def side(p):
            return (b[0] - a[0]) * (p[2] - a[2]) - (b[2] - a[2]) * (p[0] - a[0])

        clipped = []
        for i, p in enumerate(points):
            q = points[(i + 1) % len(points)]
            sp, sq = side(p), side(q)
            if sp <= 0:
                clipped.append(p)
            if (sp < 0 < sq) or (sq < 0 < sp):
                t = sp / (sp - sq)
                clipped.append((p[0] + t * (q[0] - p[0]), 0.0, p[2] + t * (q[2] - p[2])))
        points = clipped
        if len(points) < 3:
            return []
    return points


def make_ground():
    """A square grid of patches. Those under the city carry one texture repeat per 8 units; the
    fields around it one repeat per 32 units, each field shifted by its own amount. The coarser
    fields keep the distant ground out of the smallest texture levels, whose single texel is not
    the texture's colour."""
    mesh = Mesh("Ground: the city floor and the fields around it", SCENERY_ORIGIN, SCENERY_SCALE)
    rng = Random(7)
    rim = []
    for k in range(64):
        angle = -2.0 * math.pi * k / 64  # turning clockwise seen from above, as clip_to_rim wants
        rim.append((GROUND_RADIUS * math.cos(angle), 0.0, GROUND_RADIUS * math.sin(angle)))
    cell = (CITY_X[1] - CITY_X[0] + 2 * GROUND_CITY_MARGIN) / GROUND_CITY_CELLS
    x_start = CITY_X[0] - GROUND_CITY_MARGIN
    z_start = CITY_Z[0] - GROUND_CITY_MARGIN
    reach = int(math.ceil(2 * GROUND_RADIUS / cell)) + 1
    for i in range(-reach, reach):
        for j in range(-reach, reach):
            x0, z0 = x_start + i * cell, z_start + j * cell
            square = [(x0, 0.0, z0), (x0, 0.0, z0 + cell), (x0 + cell, 0.0, z0 + cell),
                      (x0 + cell, 0.0, z0)]
            points = clip_to_rim(square, rim)
            if not points:
                continue
            if 0 <= i < GROUND_CITY_CELLS and 0 <= j < GROUND_CITY_CELLS:
                scale, shift = TEXELS_PER_UNIT_SCENERY, (0.0, 0.0)
            else:
                scale, shift = TEXELS_PER_UNIT_FIELDS, (rng.between(0, 32), rng.between(0, 32))
            uvs = [(p[0] * scale + shift[0], p[2] * scale + shift[1]) for p in points]
            mesh.polygon(points, (0, 1, 0), uvs)
    return mesh


def building_height_limit(x, z):
    """Taller towards the far side of the city, low houses on the side the overview camera
    starts from, so that the first view looks over the city instead of into a wall."""
    if z > 30.0:
        return 11.0
    downtown = math.hypot(x - 30.0, z + 40.0)
    return max(12.0, min(40.0, 40.0 - 0.3 * downtown))


def add_building(mesh, rng, x0, x1, z0, z1):
    cx, cz = 0.5 * (x0 + x1), 0.5 * (z0 + z1)
    limit = building_height_limit(cx, cz)
    texels = TEXELS_PER_UNIT_SCENERY
    if cz > 30.0 and rng.unit() < 0.7:
        wall = round(rng.between(4.5, 6.5), 1)
        ridge = round(wall + rng.between(2.5, 4.0), 1)
        mesh.solid(gabled_faces(x0, x1, z0, z1, wall, ridge), texels)
        return
    height = round(rng.between(max(6.0, 0.45 * limit), limit), 1)
    if height > 22.0 and rng.unit() < 0.5:
        base = round(0.4 * height, 1)
        inset_x, inset_z = 0.22 * (x1 - x0), 0.22 * (z1 - z0)
        mesh.solid(box_faces(x0, x1, 0.0, base, z0, z1), texels)
        mesh.solid(
            box_faces(x0 + inset_x, x1 - inset_x, base, height, z0 + inset_z, z1 - inset_z), texels
        )
        return
    mesh.solid(box_faces(x0, x1, 0.0, height, z0, z1), texels)
    if height < 37.0 and min(x1 - x0, z1 - z0) > 6.0 and rng.unit() < 0.35:
        # A plant room on the roof.
        size = round(rng.between(1.5, 2.5), 1)
        px = round(rng.between(x0 + 1.0, x1 - 1.0 - size), 1)
        pz = round(rng.between(z0 + 1.0, z1 - 1.0 - size), 1)
        mesh.solid(box_faces(px, px + size, height, height + 1.5, pz, pz + size), texels)


def split_lots(rng, low, high, lot_size, gap):
    """Cuts a block's side into lots of about `lot_size`, their widths varied by a fifth."""
    count = max(1, int(round((high - low) / lot_size)))
    width = (high - low - gap * (count - 1)) / count
    cuts = [low]
    for k in range(1, count):
        cuts.append(low + k * (width + gap) - gap + rng.between(-0.2, 0.2) * width)
    cuts.append(high + gap)
    return [(cuts[k], cuts[k + 1] - gap) for k in range(count)]


def make_buildings():
    mesh = Mesh("Buildings: city blocks between the streets", SCENERY_ORIGIN, SCENERY_SCALE)
    rng = Random(20240611)
    x_blocks, _ = intervals(STREETS_ALONG_Z, *CITY_X)
    z_blocks, _ = intervals(STREETS_ALONG_X, *CITY_Z)
    for column, (bx0, bx1) in enumerate(x_blocks):
        for row, (bz0, bz1) in enumerate(z_blocks):
            if (column, row) == PARK_BLOCK:
                continue
            x_lots = split_lots(rng, bx0 + SIDEWALK, bx1 - SIDEWALK, 11.0, 1.5)
            z_lots = split_lots(rng, bz0 + SIDEWALK, bz1 - SIDEWALK, 11.0, 1.5)
            for lx0, lx1 in x_lots:
                for lz0, lz1 in z_lots:
                    if rng.unit() < 0.08:
                        continue  # an empty lot
                    insets = [round(rng.between(0.0, 1.2), 1) for _ in range(4)]
                    add_building(
                        mesh,
                        rng,
                        round(lx0 + insets[0], 1),
                        round(lx1 - insets[1], 1),
                        round(lz0 + insets[2], 1),
                        round(lz1 - insets[3], 1),
                    )
    return mesh


def make_sky():
    mesh = Mesh("Sky: a closed sphere around the origin, its faces turned inwards")
    rings = 18
    profile = []
    for i in range(rings + 1):
        latitude = -0.5 * math.pi + math.pi * i / rings
        radius = 0.0 if i in (0, rings) else SKY_RADIUS * math.cos(latitude)
        profile.append((radius, SKY_RADIUS * math.sin(latitude)))
    lathe(mesh, profile, 36, -1)
    return mesh


def car_mesh(title, scale, body, cabin, half_width, cabin_half_width, wheels, extras):
    """Modelled around the placement point: the ground is at local y = -CAR_HEIGHT."""
    mesh = Mesh(title, (0.0, 0.0, 0.0), scale)
    texels = TEXELS_PER_UNIT_CAR
    mesh.solid(prism_faces(body, -half_width, half_width), texels)
    mesh.solid(prism_faces(cabin, -cabin_half_width, cabin_half_width), texels)
    radius, inner_x, outer_x, axles = wheels
    for z in axles:
        rim = wheel_profile(z, radius - CAR_HEIGHT, radius)
        mesh.solid(prism_faces(rim, inner_x, outer_x), texels)
        mesh.solid(prism_faces(rim, -outer_x, -inner_x), texels)
    for faces in extras:
        mesh.solid(faces, texels)
    return mesh


def make_hcar():
    # A low coupe, 4.4 long and 1.8 wide: long bonnet in front, cabin set back, spoiler at the tail.
    body = [
        (-2.2, -1.72), (2.1, -1.72), (2.2, -1.55), (2.15, -1.4), (0.9, -1.2), (-1.9, -1.16),
        (-2.2, -1.3),
    ]
    cabin = [(-1.75, -1.25), (0.95, -1.25), (0.15, -0.72), (-1.05, -0.72)]
    spoiler = box_faces(-0.85, 0.85, -1.02, -0.95, -2.18, -1.85, bottom=True)
    posts = [box_faces(x0, x0 + 0.12, -1.2, -1.02, -2.08, -1.96) for x0 in (-0.62, 0.5)]
    wheels = (0.34, 0.7, 0.95, (1.4, -1.35))  # radius, inner and outer x, axle positions
    return car_mesh(
        "Player car: a coupe, nose towards +z, wheels on the ground at its placement",
        HCAR_SCALE, body, cabin, 0.9, 0.72, wheels, [spoiler] + posts,
    )


def make_concar():
    # A taxi, 4.6 long and 1.85 wide: short bonnet, tall cabin to the rear, a sign on the roof.
    body = [
        (-2.3, -1.72), (2.25, -1.72), (2.3, -1.45), (2.2, -1.22), (1.2, -1.06), (-2.25, -1.02),
        (-2.3, -1.2),
    ]
    cabin = [(-2.2, -1.1), (1.25, -1.1), (0.45, -0.45), (-2.0, -0.45)]
    sign = box_faces(-0.3, 0.3, -0.45, -0.3, -0.95, -0.55)
    wheels = (0.36, 0.72, 0.97, (1.5, -1.5))
    return car_mesh(
        "Other car: a taxi, nose towards +z, wheels on the ground at its placement",
        CONCAR_SCALE, body, cabin, 0.925, 0.8, wheels, [sign],
    )


def make_saucer():
    mesh = Mesh("Saucer: a turned disc with a dome")
    # The profile's bends are graded so that the crease angles of the menu smooth different
    # parts: about 10 degrees on the dome and the lower dish, about 20 where the dish meets the
    # rim, about 30 around the rim, and sharp edges where the dome rises from the deck. Around the
    # axis neighbouring faces are 18 degrees apart.
    points = [(0.0, -1.5)]
    # (direction of the next profile segment in degrees above the outward horizontal, length)
    segments = [
        (3, 1.4), (13, 1.3), (23, 1.2), (43, 0.7), (73, 0.45), (103, 0.35), (133, 0.45),
        (163, 0.9), (173, 0.8),
    ]
    for direction, step in segments:
        r, y = points[-1]
        a = math.radians(direction)
        points.append((r + step * math.cos(a), y + step * math.sin(a)))
    deck_r, deck_y = points[-1]
    dome_radius = deck_r / math.sin(math.radians(80))
    dome_centre = deck_y - dome_radius * math.cos(math.radians(80))
    for k in range(1, 9):
        polar = math.radians(80 - 10 * k)
        r = 0.0 if k == 8 else dome_radius * math.sin(polar)
        points.append((r, dome_centre + dome_radius * math.cos(polar)))
    profile = [(round(r, 4), round(y, 4)) for r, y in points]
    lathe(mesh, profile, 20, 1, texels_around=128.0, texels_per_unit=8.0)
    return mesh


def main():
    parser = argparse.ArgumentParser(
        prog="generate.py", description="Writes the seven OBJ files of the city scene into a "
        "folder, which is made if it does not exist.")
    parser.add_argument("out_dir", metavar="OUTPUT_DIRECTORY")
    out_dir = parser.parse_args().out_dir
    os.makedirs(out_dir, exist_ok=True)
    meshes = [
        ("hcar.obj", make_hcar()),
        ("buildings.obj", make_buildings()),
        ("ground.obj", make_ground()),
        ("roads.obj", make_roads()),
        ("sky.obj", make_sky()),
        ("concar.obj", make_concar()),
        ("saucer.obj", make_saucer()),
    ]
    total = 0
    for name, mesh in meshes:
        mesh.write(os.path.join(out_dir, name))
        count = mesh.triangle_count()
        total += count
        print("%-14s %6d triangles" % (name, count))
    print("%-14s %6d triangles" % ("total", total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
