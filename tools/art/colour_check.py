#!/usr/bin/env python3
"""Checks that the three block elements stay apart for every player: the colour difference
between each pair of element colours under protanopia, deuteranopia and tritanopia, and their
lightness difference in greyscale. Prints the table; exits 1 when a pair is too close.

usage: colour_check.py

The colours are read from the palette in svgkit.py, the one the sprites are drawn from. Each
element's tile face is a gradient from its light tone (top) to its main tone (bottom), so both
tones are checked.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cvd  # noqa: E402
from svgkit import PALETTE  # noqa: E402

ELEMENTS = ("water", "fire", "ground")
TONES = (("light", 0), ("main", 1))
PAIRS = (("water", "fire"), ("water", "ground"), ("fire", "ground"))

# Thresholds. A CIEDE2000 difference near 1-2 is just noticeable with two swatches side by side;
# around 10 two colours start to read as different colour names. A block is read alone, at a
# glance, 70 px wide on a small phone, in motion, on screens of any calibration, and players'
# deficiencies vary in severity around the simulated full dichromacy, so every pair must be
# twice that far apart: 20. In greyscale only lightness is left: 15 L* is about one step of a
# seven-step grey scale from black to white, a step nobody misreads, so every pair of
# elements must be at least that far apart in L*.
MIN_DELTA_E = 20.0
MIN_DELTA_L = 15.0


def element_colour(element, tone_index):
    return cvd.hex_rgb(PALETTE[element][tone_index])


def differences(tone_index):
    """{view: {pair: difference}}: CIEDE2000 in the colour views, |ΔL*| in greyscale."""
    out = {}
    for view in cvd.VIEWS:
        seen = {e: cvd.simulate(view, element_colour(e, tone_index)) for e in ELEMENTS}
        row = {}
        for a, b in PAIRS:
            if view == "grey":
                row[(a, b)] = abs(cvd.lightness(seen[a]) - cvd.lightness(seen[b]))
            else:
                row[(a, b)] = cvd.ciede2000(cvd.lab(seen[a]), cvd.lab(seen[b]))
        out[view] = row
    return out


def check_reference():
    """The colour difference itself against published worked pairs, before it judges anything."""
    for lab1, lab2, want in cvd.CIEDE2000_REFERENCE:
        got = cvd.ciede2000(lab1, lab2)
        if abs(got - want) > 1e-4:
            print(f"colour_check: CIEDE2000 of {lab1} and {lab2} is {got:.4f}, expected {want:.4f}")
            return False
    return True


def main():
    if not check_reference():
        return 2
    failures = []
    print("Element colours (svgkit.PALETTE), light and main tone of each tile face:")
    for e in ELEMENTS:
        light, main = element_colour(e, 0), element_colour(e, 1)
        print(f"  {e:<7} light {PALETTE[e][0]} L*={cvd.lightness(light):5.1f}   "
              f"main {PALETTE[e][1]} L*={cvd.lightness(main):5.1f}")
    print()
    print(f"Pass: CIEDE2000 >= {MIN_DELTA_E:g} in every view, |dL*| >= {MIN_DELTA_L:g} in greyscale.")
    header = "".join(f"{a[0].upper()}-{b[0].upper()}".rjust(8) for a, b in PAIRS)
    for tone, index in TONES:
        print()
        print(f"{tone} tone           {header}")
        for view, row in differences(index).items():
            limit = MIN_DELTA_L if view == "grey" else MIN_DELTA_E
            measure = "dL*" if view == "grey" else "dE00"
            cells = ""
            for pair, value in row.items():
                low = value < limit
                cells += f"{value:7.1f}{'!' if low else ' '}"
                if low:
                    failures.append(f"{tone} {pair[0]}-{pair[1]} in {cvd.VIEW_NAMES[view]}: "
                                    f"{measure} {value:.1f} < {limit:g}")
            print(f"  {cvd.VIEW_NAMES[view]:<13} {measure:<4} {cells}".rstrip())
    print()
    if failures:
        print("FAIL: " + "; ".join(failures))
        return 1
    print("OK: every pair of elements stays apart in every view")
    return 0


if __name__ == "__main__":
    sys.exit(main())
