# SPDX-License-Identifier: MIT
"""How readable the overlay's texts are in a picture of the program's window.

For each text, given its raster position and the 8x13 bitmap font the program draws with:
  - the glyph pixels are the pixels the font sets for the text at that position;
  - the ring is every pixel next to a glyph pixel (the eight neighbours) that is not one itself;
  - the contrast is the ratio of the relative luminances of the two, as WCAG defines them, taken
    per character (the mean luminance of its glyph pixels against that of its ring), and the
    text's figure is its worst character. Small text needs at least 4.5:1.

Raster positions are viewport pixels from the bottom left, y up, as in GL; the viewport is the
square of the given side at the window's centre. Texts can also be read off the picture
(read_text), for those whose wording the caller does not know in advance, like the race time.

Run as a program on a saved picture:
    legibility.py --text-mask build/release/tests/textMask shot.png 0,787,"Nav: Camera" ...
(textMask needs an X display) prints one line per text and exits with status 1 when one is below 4.5:1.
"""

import argparse
import os
import subprocess
import sys

GLYPH_ADVANCE = 8       # pixels from one glyph to the next
CELL_BOTTOM = -2        # the cell's lowest row, relative to the raster position
CELL_HEIGHT = 13
SMALL_TEXT_MINIMUM = 4.5
FONT_CHARACTERS = "".join(chr(c) for c in range(32, 127))
# textMask draws its text at raster position (8, 10) of a window 32 pixels high.
MASK_ORIGIN = (8, 10)
MASK_HEIGHT = 32


class Font:
    """The set pixels of every printable character, as (dx, dy) from its raster position."""

    def __init__(self, glyphs):
        self.glyphs = glyphs

    @classmethod
    def from_text_mask(cls, program, env=None):
        # A tool, not under test: what Mesa keeps at exit must not fail it in a sanitized build.
        env = dict(os.environ if env is None else env, ASAN_OPTIONS="detect_leaks=0")
        rows = subprocess.run([program, FONT_CHARACTERS], env=env, stdout=subprocess.PIPE,
                              text=True, check=True).stdout.splitlines()
        if len(rows) != MASK_HEIGHT:
            raise RuntimeError("textMask printed %d rows, not %d" % (len(rows), MASK_HEIGHT))
        glyphs = {}
        for i, c in enumerate(FONT_CHARACTERS):
            left = MASK_ORIGIN[0] + GLYPH_ADVANCE * i
            glyphs[c] = frozenset(
                (x - left, (MASK_HEIGHT - 1 - r) - MASK_ORIGIN[1])
                for r, row in enumerate(rows) for x in range(left, left + GLYPH_ADVANCE)
                if row[x] == "#")
        return cls(glyphs)

    def glyph(self, c):
        return self.glyphs.get(c, frozenset())


class View:
    """A picture of the window with the square viewport of side pixels at its centre."""

    def __init__(self, picture, side=None):
        self.picture = picture
        self.side = side or min(picture.width, picture.height)
        self.left = (picture.width - self.side) // 2
        self.top = (picture.height - self.side) // 2

    def inside(self, x, y):
        return 0 <= x < self.side and 0 <= y < self.side

    def rgb(self, x, y):
        """The pixel at viewport position (x, y), y up."""
        return self.picture.pixel(self.left + x, self.top + self.side - 1 - y)


def _linear(channel):
    c = channel / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def relative_luminance(rgb):
    r, g, b = (_linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(first, second):
    light, dark = max(first, second), min(first, second)
    return (light + 0.05) / (dark + 0.05)


def glyph_pixels(font, text, at):
    """Viewport pixels the font sets for text at raster position at, one set per character."""
    x, y = at
    return [frozenset((x + GLYPH_ADVANCE * i + dx, y + dy) for dx, dy in font.glyph(c))
            for i, c in enumerate(text)]


def text_box(text, at):
    """The glyph cells of a text: (left, bottom, right, top), right and top exclusive."""
    x, y = at
    return (x, y + CELL_BOTTOM, x + GLYPH_ADVANCE * len(text), y + CELL_BOTTOM + CELL_HEIGHT)


def boxes_overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def _mean_luminance(view, pixels):
    values = [relative_luminance(view.rgb(x, y)) for x, y in pixels]
    return sum(values) / len(values)


class Measure:
    def __init__(self, text, at, ratio, glyph_luminance, ring_luminance, worst_character):
        self.text = text
        self.at = at
        self.ratio = ratio
        self.glyph_luminance = glyph_luminance
        self.ring_luminance = ring_luminance
        self.worst_character = worst_character

    def __repr__(self):
        return "%r at %s: %.2f:1 (glyphs %.3f, ring %.3f, worst %r)" % (
            self.text, self.at, self.ratio, self.glyph_luminance, self.ring_luminance,
            self.worst_character)


def measure(view, font, text, at):
    """The contrast of one text; None when none of its glyph pixels lies in the viewport."""
    worst = None
    for c, glyphs in zip(text, glyph_pixels(font, text, at)):
        glyphs = frozenset(p for p in glyphs if view.inside(*p))
        ring = frozenset((x + dx, y + dy) for x, y in glyphs for dx in (-1, 0, 1)
                         for dy in (-1, 0, 1)) - glyphs
        ring = frozenset(p for p in ring if view.inside(*p))
        if not glyphs or not ring:
            continue
        g, r = _mean_luminance(view, glyphs), _mean_luminance(view, ring)
        ratio = contrast_ratio(g, r)
        if worst is None or ratio < worst.ratio:
            worst = Measure(text, at, ratio, g, r, c)
    return worst


def read_text(view, font, at, colour, length, tolerance=40):
    """The characters drawn in a colour from raster position at, read cell by cell: a cell reads
    as the character with the most glyph pixels whose glyph pixels all have that colour and whose
    ring pixels in the cell all do not (a space when no other fits). Reading stops at the
    viewport's edge; trailing spaces are dropped."""
    def close(p):
        return max(abs(p[i] - colour[i]) for i in range(3)) <= tolerance

    text = ""
    x0, y0 = at
    for i in range(length):
        left = x0 + GLYPH_ADVANCE * i
        if not (view.inside(left, y0) and view.inside(left + GLYPH_ADVANCE - 1, y0)):
            break
        best = " "
        for c in FONT_CHARACTERS:
            glyph = font.glyph(c)
            if len(glyph) <= len(font.glyph(best)):
                continue
            ring = {(dx + ex, dy + ey) for dx, dy in glyph for ex in (-1, 0, 1)
                    for ey in (-1, 0, 1)} - glyph
            ring = {(dx, dy) for dx, dy in ring if 0 <= dx < GLYPH_ADVANCE}
            if all(close(view.rgb(left + dx, y0 + dy)) for dx, dy in glyph) and \
                    not any(close(view.rgb(left + dx, y0 + dy)) for dx, dy in ring
                            if view.inside(left + dx, y0 + dy)):
                best = c
        text += best
    return text.rstrip(" ")


class _RawPicture:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def load_picture(path):
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.split()
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    return _RawPicture(int(size[0]), int(size[1]), data)


def main(argv):
    parser = argparse.ArgumentParser(description="Contrast of overlay texts in a picture.")
    parser.add_argument("--text-mask", required=True, help="the textMask tool")
    parser.add_argument("--side", type=int, help="viewport side (default: the window's)")
    parser.add_argument("picture")
    parser.add_argument("texts", nargs="+", help='X,Y,TEXT: raster position from the bottom left')
    args = parser.parse_args(argv)
    font = Font.from_text_mask(args.text_mask)
    view = View(load_picture(args.picture), args.side)
    status = 0
    for placed in args.texts:
        x, y, text = placed.split(",", 2)
        m = measure(view, font, text, (int(x), int(y)))
        if m is None:
            print("%r: not in the viewport" % text)
            continue
        print(m)
        status |= m.ratio < SMALL_TEXT_MINIMUM
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
