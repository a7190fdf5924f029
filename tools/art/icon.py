#!/usr/bin/env python3
"""The game's application icon: the happy slime on a sky-and-meadow tile with the board's
orange edge, a completed block's sparkle beside it. Written as SVG (the scalable icon) and
rendered to the PNG sizes the desktop's icon theme and the window use.

usage: icon.py OUT_ICON_DIR
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import PALETTE, fmt, lin, rad, shadow, sparkle_path, svg, symbol  # noqa: E402
from sprites_world import slime_body  # noqa: E402

SIZES = (48, 64, 128, 256)


def icon():
    light, main, dark, _ = PALETTE["slime"]
    grass_light, grass, grass_dark = PALETTE["grass"]
    defs = (lin("sky", [(0, "#bfe8ff"), (0.62, "#e9f8ff")]) +
            lin("meadow", [(0, grass_light), (1, grass)]) +
            rad("sl", [(0, light), (0.7, main), (1, "#35b585")], cx=0.4, cy=0.35, r=0.75) +
            shadow("soft", dy=2, sd=1.5, opacity=0.35) +
            '<clipPath id="tile"><rect x="6" y="6" width="116" height="116" rx="26"/></clipPath>')
    body = [
        # The tile: sky above, a meadow hill below, the board's orange edge around it.
        '<rect x="6" y="9" width="116" height="116" rx="26" fill="#9a6a3e" opacity="0.45"/>',
        '<g clip-path="url(#tile)">',
        '<rect x="6" y="6" width="116" height="116" fill="url(#sky)"/>',
        f'<path d="M0,92 Q40,78 72,86 Q104,94 128,84 L128,128 L0,128 Z" fill="url(#meadow)"/>',
        f'<path d="M0,92 Q40,78 72,86 Q104,94 128,84" fill="none" stroke="{grass_dark}" stroke-width="2" '
        'opacity="0.6"/>',
        '</g>',
        '<rect x="6" y="6" width="116" height="116" rx="26" fill="none" stroke="#b8652a" stroke-width="4"/>',
        # The slime, big enough to read at 48 px.
        '<g filter="url(#soft)">',
        slime_body(60, 104, 80, 68, 0, 1.0, "happy"),
        '</g>',
        # A water drop and a gold sparkle: the board's blocks and a completed block.
        symbol("water", 101, 40, 12, PALETTE["water"][0], PALETTE["water"][2], 2.5),
        f'<path d="{sparkle_path(24, 30, 11)}" fill="{PALETTE["gold"][1]}" stroke="{PALETTE["gold"][2]}" '
        'stroke-width="1.5" stroke-linejoin="round"/>',
        f'<path d="{sparkle_path(36, 16, 5)}" fill="#ffffff" stroke="{PALETTE["gold"][2]}" stroke-width="1"/>',
    ]
    return svg(128, 128, "".join(body), defs)


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    svg_path = os.path.join(out_dir, "slimelane.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(icon())
    for size in SIZES:
        png = os.path.join(out_dir, f"slimelane-{size}.png")
        subprocess.run(["rsvg-convert", "--format=png", "-w", str(size), "-h", str(size), "-o", png, svg_path],
                       check=True)
    print(f"icon: slimelane.svg and {len(SIZES)} PNG sizes in {out_dir}")


if __name__ == "__main__":
    main()
