"""Small helpers for writing the game's SVG sprites: the palette, gradients and the
element symbols (drop, flame, rock) shared by blocks, traps and icons."""

import math

# One palette for the whole game: soft outlines are a darker shade of the fill.
# The three elements are told apart by lightness as well as hue, so that players who do not
# see red, green or blue, and a greyscale screen, still see three different blocks: fire is
# the light one (amber), water the middle one (blue), ground the dark one (brown).
# tools/art/colour_check.py checks these entries; run it after changing them.
PALETTE = {
    "ink": "#3d2f52",          # general soft outline
    "white": "#ffffff",
    "cream": "#fff7e8",
    "water": ("#6cb2f5", "#2f7ddc", "#17489a", "#eaf7ff"),   # light, main, dark, symbol
    "fire": ("#ffdc73", "#ff9f2e", "#c0501f", "#fff6dc"),
    "ground": ("#946640", "#6e4529", "#3b2414", "#f6ead6"),
    "ember": "#f0582a",        # the hot core of a flame, on blocks and the fire trap
    "gold": ("#fff1a8", "#ffc93c", "#c98a12", "#ffffff"),
    "slime": ("#9ff0c4", "#4fd39a", "#23916a", "#e9fff4"),
    "grass": ("#bfe59a", "#9bd27a", "#6fae55"),
    "path": ("#f3e2b8", "#e6cd98", "#c7a96f"),
}


def fmt(v):
    """Short, stable number text."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}" stop-opacity="{fmt(a)}"/>'
                for o, c, a in _stops(stops))
    return (f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
            f'y2="{fmt(y2)}">{s}</linearGradient>')


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}" stop-opacity="{fmt(a)}"/>'
                for o, c, a in _stops(stops))
    return (f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" '
            f'fx="{fmt(fx)}" fy="{fmt(fy)}">{s}</radialGradient>')


def _stops(stops):
    for st in stops:
        if len(st) == 2:
            yield st[0], st[1], 1
        else:
            yield st


def blur(fid, sd):
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')


def shadow(fid, dy=3, sd=2, opacity=0.3):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{fmt(sd)}"/>'
            f'<feOffset dy="{fmt(dy)}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{fmt(opacity)}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


# Element symbols in unit space: centred on (0, 0), about 2 units tall.
DROP = ("M0,-1 C0.32,-0.58 0.74,-0.16 0.74,0.3 C0.74,0.74 0.4,1 0,1 "
        "C-0.4,1 -0.74,0.74 -0.74,0.3 C-0.74,-0.16 -0.32,-0.58 0,-1 Z")
FLAME = ("M0.02,-1 C0.2,-0.7 0.36,-0.52 0.38,-0.28 C0.48,-0.38 0.52,-0.5 0.52,-0.64 "
         "C0.76,-0.36 0.84,-0.02 0.82,0.3 C0.8,0.76 0.44,1 0,1 C-0.44,1 -0.82,0.76 -0.82,0.3 "
         "C-0.82,-0.06 -0.62,-0.32 -0.46,-0.56 C-0.42,-0.4 -0.36,-0.3 -0.26,-0.24 "
         "C-0.34,-0.52 -0.2,-0.78 0.02,-1 Z")
FLAME_CORE = ("M0,-0.2 C0.16,0.02 0.42,0.2 0.42,0.52 C0.42,0.8 0.22,0.94 0,0.94 "
              "C-0.22,0.94 -0.42,0.8 -0.42,0.52 C-0.42,0.28 -0.2,0.1 0,-0.2 Z")
ROCK = ("M-0.82,0.86 L-0.96,0.28 L-0.62,-0.42 L-0.12,-0.8 L0.46,-0.66 L0.86,-0.18 "
        "L0.96,0.46 L0.72,0.86 Z")
ROCK_FACET = "M-0.62,-0.42 L-0.12,-0.8 L0.46,-0.66 L0.1,-0.3 L-0.38,-0.2 Z"
ROCK_CRACK = "M0.1,-0.3 L0.22,0.1 L0.05,0.36 M0.22,0.1 L0.52,0.22"


def symbol(kind, x, y, s, fill, stroke, sw=4.0, extra=True):
    """An element symbol at (x, y) with half-height s pixels and a soft outline of sw pixels."""
    k = 1.0 / s
    g = [f'<g transform="translate({fmt(x)},{fmt(y)}) scale({fmt(s)})" '
         f'stroke-linejoin="round" stroke-linecap="round">']
    if kind == "water":
        g.append(f'<path d="{DROP}" fill="{fill}" stroke="{stroke}" stroke-width="{fmt(sw * k)}"/>')
        if extra:
            g.append('<path d="M-0.42,0.22 C-0.42,0.5 -0.26,0.66 -0.08,0.72" fill="none" '
                     f'stroke="#ffffff" stroke-width="{fmt(sw * 0.9 * k)}" opacity="0.95"/>')
            g.append('<ellipse cx="0.18" cy="0.42" rx="0.24" ry="0.2" '
                     f'fill="{PALETTE["water"][1]}" opacity="0.25"/>')
    elif kind == "fire":
        g.append(f'<path d="{FLAME}" fill="{fill}" stroke="{stroke}" stroke-width="{fmt(sw * k)}"/>')
        if extra:
            g.append(f'<path d="{FLAME_CORE}" fill="{PALETTE["ember"]}" stroke="none"/>')
            g.append('<ellipse cx="0" cy="0.66" rx="0.16" ry="0.2" fill="#fff6c8"/>')
    elif kind == "ground":
        g.append(f'<path d="{ROCK}" fill="{fill}" stroke="{stroke}" stroke-width="{fmt(sw * k)}"/>')
        if extra:
            g.append(f'<path d="{ROCK_FACET}" fill="#ffffff" opacity="0.55"/>')
            g.append(f'<path d="{ROCK_CRACK}" fill="none" stroke="{stroke}" '
                     f'stroke-width="{fmt(sw * 0.7 * k)}" opacity="0.8"/>')
            g.append('<path d="M-0.7,0.6 L-0.3,0.72 L0.4,0.7" fill="none" stroke="#000000" '
                     f'stroke-width="{fmt(sw * 0.6 * k)}" opacity="0.15"/>')
    g.append('</g>')
    return "".join(g)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def sparkle_path(cx, cy, r, k=0.28):
    """A four-pointed twinkle."""
    i = r * k
    return (f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + i * 0.35)},{fmt(cy - i * 0.35)} {fmt(cx + r)},{fmt(cy)} "
            f"Q{fmt(cx + i * 0.35)},{fmt(cy + i * 0.35)} {fmt(cx)},{fmt(cy + r)} "
            f"Q{fmt(cx - i * 0.35)},{fmt(cy + i * 0.35)} {fmt(cx - r)},{fmt(cy)} "
            f"Q{fmt(cx - i * 0.35)},{fmt(cy - i * 0.35)} {fmt(cx)},{fmt(cy - r)} Z")


def gear_path(cx, cy, r_out, r_in, teeth=8):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def crown(x, y, w, fill="#ffd94a", stroke="#b97a10", sw=3.0):
    h = w * 0.62
    l, r, b, t = x - w / 2, x + w / 2, y + h / 2, y - h / 2
    d = (f"M{fmt(l)},{fmt(b)} L{fmt(l - w * 0.04)},{fmt(t + h * 0.12)} L{fmt(l + w * 0.27)},{fmt(t + h * 0.5)} "
         f"L{fmt(x)},{fmt(t)} L{fmt(r - w * 0.27)},{fmt(t + h * 0.5)} L{fmt(r + w * 0.04)},{fmt(t + h * 0.12)} "
         f"L{fmt(r)},{fmt(b)} Z")
    gems = "".join(f'<circle cx="{fmt(gx)}" cy="{fmt(b - h * 0.22)}" r="{fmt(w * 0.07)}" fill="#ff5d8f"/>'
                   for gx in (x - w * 0.28, x, x + w * 0.28))
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{fmt(sw)}" '
            f'stroke-linejoin="round"/>{gems}')
