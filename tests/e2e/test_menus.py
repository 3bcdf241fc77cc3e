"""Menu choices with real mouse events change what the program shows."""

from xsession import overlay_text_mask

SKY_BAND = (220, 60, 800, 150)  # right of the status lines, above the horizon at start-up
BAND_PIXELS = (SKY_BAND[2] - SKY_BAND[0]) * (SKY_BAND[3] - SKY_BAND[1])


def identical_neighbours(picture, box):
    """Fraction of horizontally adjacent pixel pairs of exactly the same colour."""
    x0, y0, x1, y1 = box
    same = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1 - 1):
            total += 1
            same += picture.pixel(x, y) == picture.pixel(x + 1, y)
    return same / total


def test_crease_angle_shows_in_the_status_line_and_smooths_the_shading(program, text_mask):
    shown = overlay_text_mask(program.screenshot(), 180, 761, 4)
    assert shown == text_mask("0.0"), "\n".join(shown)

    program.menu("Crease Angle", "25 degrees")
    shown = overlay_text_mask(program.screenshot(), 180, 761, 4)
    assert shown == text_mask("25.0"), "\n".join(shown)

    # With the Diffuse preset the sky dome is lit, so its facets show at crease angle 0 and
    # blend into a smooth gradient at 25 degrees, where its 10-degree facets join.
    program.menu("Materials", "Diffuse")
    program.menu("Crease Angle", "Off")
    faceted = program.screenshot()
    program.menu("Crease Angle", "25 degrees")
    smooth = program.screenshot()
    changed = smooth.differs_from(faceted, threshold=2, box=SKY_BAND)
    assert changed > BAND_PIXELS // 4, "only %d of %d sky pixels changed" % (changed, BAND_PIXELS)
    assert identical_neighbours(smooth, SKY_BAND) < identical_neighbours(faceted, SKY_BAND)
    assert program.escape() == 0


def test_shading_flat_turns_every_model_flat(program):
    program.menu("Materials", "Diffuse")
    program.menu("Crease Angle", "25 degrees")
    smooth = program.screenshot()
    program.menu("Shading", "Flat")
    flat = program.screenshot()
    assert identical_neighbours(flat, SKY_BAND) > identical_neighbours(smooth, SKY_BAND)
    assert program.escape() == 0


def test_quit_ends_the_program_with_status_zero(program):
    program.menu("Quit")
    assert program.wait_exit() == 0
