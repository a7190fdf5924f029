#!/usr/bin/env python3
"""Recolours a PNG (a screenshot, a sprite) as a viewer with a colour vision deficiency sees
it, or in greyscale, for looking at the art the way every player does.

usage: simulate_cvd.py protan|deutan|tritan|grey IN.png OUT.png

Reads and writes 8-bit RGB, RGBA and palette PNGs with zlib alone; alpha is kept as it is.
The simulations are the ones colour_check.py judges the palette with (cvd.py).
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cvd  # noqa: E402

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, prev))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown PNG row filter {kind}")
        rows.append(row)
        prev = row
    return rows


def read_png(path):
    """(width, height, channels, rows): rows of RGB or RGBA bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    idat, palette, alpha = [], None, None
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat.append(body)
    if depth != 8 or interlace or colour not in (2, 3, 6):
        raise ValueError(f"{path}: only 8-bit, non-interlaced RGB, RGBA or palette PNGs")
    bpp = {2: 3, 3: 1, 6: 4}[colour]
    rows = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    if colour != 3:
        return width, height, bpp, rows
    channels = 4 if alpha else 3
    lookup = []
    for i, rgb in enumerate(palette):
        lookup.append(bytes(rgb) + (bytes([alpha[i] if i < len(alpha) else 255]) if alpha else b""))
    return width, height, channels, [bytearray(b"".join(lookup[i] for i in row)) for row in rows]


def write_png(path, width, height, channels, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    colour = 6 if channels == 4 else 2
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(SIGNATURE
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def recolour(view, rows, channels):
    seen = {}
    for row in rows:
        for x in range(0, len(row), channels):
            rgb = bytes(row[x:x + 3])
            out = seen.get(rgb)
            if out is None:
                out = bytes(round(c) for c in cvd.simulate(view, rgb))
                seen[rgb] = out
            row[x:x + 3] = out
    return rows


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("protan", "deutan", "tritan", "grey"):
        print("usage: simulate_cvd.py protan|deutan|tritan|grey IN.png OUT.png", file=sys.stderr)
        return 2
    view, source, target = sys.argv[1:]
    width, height, channels, rows = read_png(source)
    write_png(target, width, height, channels, recolour(view, rows, channels))
    print(f"simulate_cvd: {cvd.VIEW_NAMES[view]} of {source} in {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
