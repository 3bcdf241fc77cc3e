"""Menu choices with real mouse events change what the program shows."""

import time

from skyvarnDriver import Session, overlay_text_mask, run_checks, text_mask

SKY_BAND = (220, 60, 800, 150)  # right of the status lines, above the horizon at start-up


def identical_neighbours(picture, box):
    """Fraction of horizontally adjacent pixel pairs of exactly the same colour."""
    x0, y0, x1, y1 = box
    same = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1 - 1):
            total += 1
            same += picture.pixel(x, y) == picture.pixel(x + 1, y)
    return same / total


def crease_angle_shows_in_the_status_line_and_smooths_the_shading(args):
    with Session(args.binary, args.assets) as s:
        time.sleep(0.5)
        shown = overlay_text_mask(s.screenshot_rgb(), 180, 761, 4)
        assert shown == text_mask(args.text_mask, s.x.env, "0.0"), "\n".join(shown)

        s.menu("Crease Angle", "25 degrees")
        shown = overlay_text_mask(s.screenshot_rgb(), 180, 761, 4)
        assert shown == text_mask(args.text_mask, s.x.env, "25.0"), "\n".join(shown)

        # With the Diffuse preset the sky dome is lit, so its facets show at crease angle 0 and
        # blend into a smooth gradient at 25 degrees, where its 10-degree facets join.
        s.menu("Materials", "Diffuse")
        s.menu("Crease Angle", "Off")
        faceted = s.screenshot_rgb()
        s.menu("Crease Angle", "25 degrees")
        smooth = s.screenshot_rgb()
        changed = smooth.region_differs(faceted, SKY_BAND, threshold=2)
        band_pixels = (SKY_BAND[2] - SKY_BAND[0]) * (SKY_BAND[3] - SKY_BAND[1])
        assert changed > band_pixels // 4, "only %d of %d sky pixels changed" % (
            changed, band_pixels)
        assert identical_neighbours(smooth, SKY_BAND) < identical_neighbours(faceted, SKY_BAND)
        assert s.escape() == 0


def shading_flat_turns_every_model_flat(args):
    with Session(args.binary, args.assets) as s:
        s.menu("Materials", "Diffuse")
        s.menu("Crease Angle", "25 degrees")
        smooth = s.screenshot_rgb()
        s.menu("Shading", "Flat")
        flat = s.screenshot_rgb()
        assert identical_neighbours(flat, SKY_BAND) > identical_neighbours(smooth, SKY_BAND)
        assert s.escape() == 0


def quit_ends_the_program_with_status_zero(args):
    with Session(args.binary, args.assets) as s:
        s.menu("Quit")
        assert s.wait_exit(30) == 0


if __name__ == "__main__":
    run_checks([crease_angle_shows_in_the_status_line_and_smooths_the_shading,
                shading_flat_turns_every_model_flat,
                quit_ends_the_program_with_status_zero])
