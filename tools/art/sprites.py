#!/usr/bin/env python3
"""Writes every sprite of the game as SVG and renders it to PNG with rsvg-convert.

usage: sprites.py OUT_SPRITES_DIR SVG_WORK_DIR [NAME_FILTER]
"""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sprites_world import world_sprites  # noqa: E402
from sprites_ui import ui_sprites  # noqa: E402


def render(svg_path, png_path):
    subprocess.run(["rsvg-convert", "--format=png", "-o", png_path, svg_path], check=True)


def main():
    out_dir, work_dir = sys.argv[1], sys.argv[2]
    name_filter = sys.argv[3] if len(sys.argv) > 3 else ""
    sprites = dict(world_sprites())
    sprites.update(ui_sprites())
    jobs = []
    for name in sorted(sprites):
        if name_filter not in name:
            continue
        svg_path = os.path.join(work_dir, name + ".svg")
        png_path = os.path.join(out_dir, name + ".png")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        os.makedirs(os.path.dirname(png_path), exist_ok=True)
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(sprites[name])
        jobs.append((svg_path, png_path))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(lambda j: render(*j), jobs))
    print(f"sprites: {len(jobs)} PNG files in {out_dir}")


if __name__ == "__main__":
    main()
