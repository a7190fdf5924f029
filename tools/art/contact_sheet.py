#!/usr/bin/env python3
"""Lays PNG files side by side on one sheet, for looking at the art quickly.

usage: contact_sheet.py OUT.png CELL_PX COLUMNS BACKGROUND FILE.png...
"""

import base64
import struct
import subprocess
import sys
import tempfile


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    out, cell, cols, bg = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    files = sys.argv[5:]
    rows = (len(files) + cols - 1) // cols
    w, h = cols * (cell + 8) + 8, rows * (cell + 8) + 8
    layers = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{w}" height="{h}"><rect width="{w}" height="{h}" fill="{bg}"/>']
    for i, path in enumerate(files):
        pw, ph = png_size(path)
        k = min(1.0, cell / max(pw, ph))
        x = 8 + (i % cols) * (cell + 8) + (cell - pw * k) / 2
        y = 8 + (i // cols) * (cell + 8) + (cell - ph * k) / 2
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        layers.append(f'<image x="{x}" y="{y}" width="{pw * k}" height="{ph * k}" '
                     f'xlink:href="data:image/png;base64,{data}"/>')
    layers.append("</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write("".join(layers))
    subprocess.run(["rsvg-convert", "-o", out, f.name], check=True)


if __name__ == "__main__":
    main()
