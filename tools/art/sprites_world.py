"""World sprites of the game (32 px per world unit): merge blocks, traps, lane tiles,
the slime's frames, backgrounds and decorations, and the small effect particles."""

import math
import random

from svgkit import (PALETTE, fmt, svg, lin, rad, symbol, star_path,
                    sparkle_path, crown)

ELEMENTS = {"Water": "water", "Fire": "fire", "Ground": "ground"}


# ---------------------------------------------------------------- blocks

def tile_base(kind, gid, size=128, rx=26, lift=7):
    """A rounded square tile with a darker lip at the bottom and a soft top shine."""
    light, main, dark, _ = PALETTE[kind]
    m = 5
    w = size - 2 * m
    defs = (lin(gid + "g", [(0, light), (1, main)]) +
            lin(gid + "s", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
    body = (f'<rect x="{m}" y="{m + lift}" width="{w}" height="{w - lift}" rx="{rx}" fill="{dark}"/>'
            f'<rect x="{m}" y="{m}" width="{w}" height="{w - lift}" rx="{rx}" fill="url(#{gid}g)" '
            f'stroke="{dark}" stroke-width="4"/>'
            f'<rect x="{m + 10}" y="{m + 6}" width="{w - 20}" height="{(w - lift) * 0.38:.1f}" '
            f'rx="{rx - 8}" fill="url(#{gid}s)"/>')
    return defs, body


def level_badge(level, dark, cy=107):
    """The level as a row of white dots on a dark pill at the bottom of the tile: dots 16 px
    wide (about 9 px in a 1280 x 592 window), white on the element's darkest tone with a white
    rim, so they read in any colour vision and in grey."""
    gap, r, pad = 20, 8, 4
    w = gap * (level - 1) + 2 * (r + pad)
    h = 2 * (r + pad) - 2
    x0 = 64 - gap * (level - 1) / 2
    dots = "".join(f'<circle cx="{fmt(x0 + i * gap)}" cy="{cy}" r="{r}" fill="#ffffff"/>'
                   for i in range(level))
    return (f'<rect x="{fmt(64 - w / 2)}" y="{fmt(cy - h / 2)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(h / 2)}" fill="{dark}" stroke="#ffffff" stroke-width="2.5"/>' + dots)


def block(name, level):
    """A block of an element and level. The level shows three ways: the number of symbols
    (one, two, three; a crowned one for the top level), the tile's decoration (none, a soft
    disc, a white inner frame, a gold frame with sparkles) and the dots of the badge."""
    kind = ELEMENTS[name]
    light, main, dark, sym = PALETTE[kind]
    gid = f"{kind}{level}"
    defs, body = tile_base(kind, gid)
    layers = [body]
    if level == 1:
        layers.append(symbol(kind, 64, 52, 29, sym, dark, 4.5))
    elif level == 2:
        layers.append('<circle cx="64" cy="52" r="40" fill="#ffffff" opacity="0.22"/>')
        layers.append(symbol(kind, 43, 43, 21, sym, dark, 4))
        layers.append(symbol(kind, 85, 61, 21, sym, dark, 4))
    elif level == 3:
        layers.append('<rect x="13" y="11" width="102" height="82" rx="18" fill="none" '
                      'stroke="#ffffff" stroke-width="4.5" opacity="0.9"/>')
        layers.append(f'<rect x="19" y="17" width="90" height="70" rx="13" fill="{dark}" opacity="0.18"/>')
        layers.append(symbol(kind, 64, 35, 17, sym, dark, 3.5))
        layers.append(symbol(kind, 40, 66, 17, sym, dark, 3.5))
        layers.append(symbol(kind, 88, 66, 17, sym, dark, 3.5))
    else:
        defs += rad(gid + "glow", [(0, "#ffffff", 0.95), (0.5, "#fff4b0", 0.55), (1, "#fff4b0", 0)])
        layers.append('<rect x="11" y="9" width="106" height="88" rx="20" fill="none" '
                      'stroke="#ffffff" stroke-width="9"/>')
        layers.append('<rect x="11" y="9" width="106" height="88" rx="20" fill="none" '
                      'stroke="#ffd94a" stroke-width="5"/>')
        layers.append('<rect x="6.5" y="4.5" width="115" height="97" rx="24" fill="none" '
                      'stroke="#b97a10" stroke-width="1.5" opacity="0.7"/>')
        layers.append('<circle cx="64" cy="58" r="42" fill="url(#' + gid + 'glow)"/>')
        layers.append(symbol(kind, 64, 60, 28, sym, dark, 5))
        layers.append(crown(64, 24, 40))
        for cx, cy, r in ((26, 30, 8), (102, 34, 7), (102, 80, 6), (26, 78, 5)):
            layers.append(f'<path d="{sparkle_path(cx, cy, r)}" fill="#ffffff" stroke="{dark}" '
                          'stroke-width="1" stroke-opacity="0.5"/>')
    layers.append(level_badge(level, dark))
    return svg(128, 128, "".join(layers), defs)


def clear_block():
    light, main, dark, _ = PALETTE["gold"]
    defs, body = tile_base("gold", "clear")
    defs += rad("cglow", [(0, "#ffffff", 1), (0.45, "#ffffff", 0.7), (1, "#fff6c0", 0)])
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        a2 = math.radians(i * 30 + 9)
        r1, r2 = 14, 54
        rays.append(f"M{fmt(64 + r1 * math.cos(a))},{fmt(58 + r1 * math.sin(a))} "
                    f"L{fmt(64 + r2 * math.cos(a))},{fmt(58 + r2 * math.sin(a))} "
                    f"L{fmt(64 + r2 * math.cos(a2))},{fmt(58 + r2 * math.sin(a2))} Z")
    layers = [body,
             f'<path d="{" ".join(rays)}" fill="#ffffff" opacity="0.45"/>',
             '<circle cx="64" cy="58" r="42" fill="url(#cglow)"/>',
             f'<path d="{star_path(64, 58, 34, 15)}" fill="#ffffff" stroke="{dark}" '
             f'stroke-width="4" stroke-linejoin="round"/>',
             f'<path d="{star_path(64, 58, 18, 8)}" fill="#ffe680"/>',
             f'<path d="{sparkle_path(26, 26, 10)}" fill="#ffffff"/>',
             f'<path d="{sparkle_path(102, 30, 8)}" fill="#ffffff"/>',
             f'<path d="{sparkle_path(98, 92, 11)}" fill="#ffffff"/>',
             f'<path d="{sparkle_path(28, 90, 6)}" fill="#ffffff"/>',
             '<rect x="5" y="5" width="118" height="111" rx="26" fill="none" stroke="#ffffff" '
             'stroke-width="3" opacity="0.9"/>']
    return svg(128, 128, "".join(layers), defs)


# ---------------------------------------------------------------- lane

def grass_tile(seed, tufts=True):
    light, main, dark = PALETTE["grass"]
    rnd = random.Random(seed)
    layers = [f'<rect width="128" height="128" fill="{main}"/>']
    for _ in range(7):
        x, y = rnd.uniform(6, 122), rnd.uniform(6, 122)
        layers.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(8, 16))}" '
                     f'ry="{fmt(rnd.uniform(5, 9))}" fill="{light}" opacity="0.45"/>')
    if tufts:
        for _ in range(6):
            x, y = rnd.uniform(14, 114), rnd.uniform(14, 114)
            layers.append(f'<path d="M{fmt(x - 5)},{fmt(y + 3)} Q{fmt(x - 4)},{fmt(y - 4)} {fmt(x - 6)},{fmt(y - 7)} '
                         f'M{fmt(x)},{fmt(y + 3)} Q{fmt(x + 1)},{fmt(y - 6)} {fmt(x)},{fmt(y - 9)} '
                         f'M{fmt(x + 5)},{fmt(y + 3)} Q{fmt(x + 5)},{fmt(y - 4)} {fmt(x + 7)},{fmt(y - 6)}" '
                         f'fill="none" stroke="{dark}" stroke-width="2.2" stroke-linecap="round" opacity="0.7"/>')
    return layers


def lane_grass():
    """The walkable lane: a soft sandy path with a grassy hint at the tile corners."""
    light, main, dark = PALETTE["path"]
    rnd = random.Random(11)
    layers = [f'<rect width="128" height="128" fill="{main}"/>']
    for _ in range(10):
        x, y = rnd.uniform(4, 124), rnd.uniform(4, 124)
        layers.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(6, 14))}" '
                     f'ry="{fmt(rnd.uniform(4, 8))}" fill="{light}" opacity="0.6"/>')
    for _ in range(7):
        x, y = rnd.uniform(10, 118), rnd.uniform(10, 118)
        layers.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rnd.uniform(2, 3.5))}" '
                     f'ry="{fmt(rnd.uniform(1.5, 2.5))}" fill="{dark}" opacity="0.55"/>')
    return svg(128, 128, "".join(layers))


def lane_stone():
    light, main, dark = "#e9e6f0", "#cfcad9", "#9a93ab"
    layers = [f'<rect width="128" height="128" fill="{PALETTE["path"][1]}"/>']
    stones = [(4, 4, 58, 58), (66, 4, 58, 36), (66, 44, 58, 38), (4, 66, 36, 58),
              (44, 66, 38, 58), (86, 86, 38, 38)]
    for x, y, w, h in stones:
        layers.append(f'<rect x="{x}" y="{y + 3}" width="{w}" height="{h - 3}" rx="10" fill="{dark}"/>')
        layers.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h - 4}" rx="10" fill="{main}" '
                     f'stroke="{dark}" stroke-width="2"/>')
        layers.append(f'<rect x="{x + 5}" y="{y + 4}" width="{w - 14}" height="{(h - 4) * 0.3:.1f}" rx="6" '
                     f'fill="{light}" opacity="0.8"/>')
    return svg(128, 128, "".join(layers))


def lane_edge(corner=False):
    """Grass border: grass on the whole tile with a rounded path edge along the bottom
    (rotate it for the other sides); the corner variant has grass on two sides."""
    light, main, dark = PALETTE["grass"]
    layers = grass_tile(21 if not corner else 23)
    pl, pm, pd = PALETTE["path"]
    if corner:
        layers.append(f'<path d="M128,128 L128,92 Q92,92 92,128 Z" fill="{pm}"/>')
        layers.append(f'<path d="M128,92 Q92,92 92,128" fill="none" stroke="{dark}" stroke-width="5" stroke-linecap="round"/>')
    else:
        wave = "M0,108 Q16,100 32,108 T64,108 T96,108 T128,108 L128,128 L0,128 Z"
        layers.append(f'<path d="{wave}" fill="{pm}"/>')
        layers.append('<path d="M0,108 Q16,100 32,108 T64,108 T96,108 T128,108" fill="none" '
                     f'stroke="{dark}" stroke-width="5" stroke-linecap="round"/>')
        for x in (18, 70, 108):
            layers.append(f'<circle cx="{x}" cy="84" r="5" fill="#ffffff" />'
                         f'<circle cx="{x}" cy="84" r="2.4" fill="#ffd94a"/>')
    return svg(128, 128, "".join(layers))


def grass_plain():
    return svg(128, 128, "".join(grass_tile(31)))


def goal():
    """The goal: a little round-roofed house with an open door and a flag (128 x 160)."""
    layers = ['<ellipse cx="64" cy="150" rx="54" ry="8" fill="#000000" opacity="0.15"/>',
             # flag
             '<rect x="96" y="8" width="5" height="64" rx="2.5" fill="#8a6a4a"/>',
             '<path d="M101,10 Q114,6 124,14 Q114,22 101,26 Z" fill="#ff6b8b" stroke="#b83a5a" '
             'stroke-width="2.5" stroke-linejoin="round"/>',
             # walls
             '<rect x="18" y="70" width="92" height="78" rx="10" fill="#fff1d6" stroke="#b07a4a" stroke-width="4"/>',
             # roof
             '<path d="M8,76 Q64,18 120,76 Z" fill="#ff8a5c" stroke="#b8482e" stroke-width="4" stroke-linejoin="round"/>',
             '<path d="M22,68 Q64,30 106,68" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.5" stroke-linecap="round"/>',
             # door
             '<path d="M46,148 L46,112 Q64,94 82,112 L82,148 Z" fill="#7a4f2e" stroke="#5a3820" stroke-width="3"/>',
             '<path d="M50,148 L50,114 Q64,100 78,114 L78,148 Z" fill="#ffe9a8"/>',
             '<circle cx="64" cy="126" r="9" fill="#ffffff" opacity="0.6"/>',
             # window
             '<circle cx="64" cy="58" r="9" fill="#bfe8ff" stroke="#b8482e" stroke-width="3"/>',
             '<path d="M64,49 L64,67 M55,58 L73,58" stroke="#b8482e" stroke-width="2"/>',
             # step and heart
             '<rect x="40" y="144" width="48" height="8" rx="4" fill="#c9b49a"/>',
             '<path d="M30,96 c0,-5 7,-6 8,-1 c1,-5 8,-4 8,1 c0,5 -8,9 -8,11 c0,-2 -8,-6 -8,-11 z" '
             'fill="#ff6b8b"/>',
             '<path d="M92,96 c0,-5 7,-6 8,-1 c1,-5 8,-4 8,1 c0,5 -8,9 -8,11 c0,-2 -8,-6 -8,-11 z" '
             'fill="#ff6b8b"/>']
    return svg(128, 160, "".join(layers))


def spawn():
    defs = rad("sp", [(0, "#1c1030"), (0.55, "#4b2a7a"), (0.85, "#9a6ae0"), (1, "#c9a8ff")])
    layers = ['<ellipse cx="64" cy="70" rx="58" ry="46" fill="#6f5a48"/>',
             '<ellipse cx="64" cy="66" rx="56" ry="44" fill="url(#sp)" stroke="#3a2160" stroke-width="4"/>']
    for i in range(3):
        r = 40 - i * 12
        layers.append(f'<path d="M{64 - r},{66} A{r},{r * 0.78:.1f} 0 0 1 {64 + r},{66}" fill="none" '
                     f'stroke="#e6d4ff" stroke-width="{4 - i}" stroke-linecap="round" opacity="{0.8 - i * 0.2:.1f}" '
                     f'transform="rotate({i * 70 + 20} 64 66)"/>')
    for x, y, r in ((22, 28, 6), (108, 34, 5), (100, 110, 6), (30, 106, 4)):
        layers.append(f'<path d="{sparkle_path(x, y, r)}" fill="#f0e4ff"/>')
    return svg(128, 128, "".join(layers), defs)


# ---------------------------------------------------------------- traps

def trap_water():
    pl, pm, pd = PALETTE["path"]
    light, main, dark, sym = PALETTE["water"]
    defs = rad("tw", [(0, dark), (0.6, main), (1, light)])
    layers = [f'<rect width="128" height="128" fill="{pm}"/>',
             f'<path d="M14,70 C10,36 44,18 70,20 C104,22 122,46 116,74 C110,104 80,116 56,112 '
             f'C30,108 16,94 14,70 Z" fill="url(#tw)" stroke="{dark}" stroke-width="4"/>']
    # whirlpool spiral
    pts = []
    for i in range(90):
        t = i / 89.0
        a = t * 4.2 * math.pi
        r = 4 + t * 40
        pts.append(f"{fmt(66 + r * math.cos(a))},{fmt(66 + r * 0.72 * math.sin(a))}")
    layers.append(f'<path d="M{" L".join(pts)}" fill="none" stroke="#d8f1ff" stroke-width="4" '
                 f'stroke-linecap="round" opacity="0.85"/>')
    layers.append(symbol("water", 64, 56, 20, sym, dark, 3.5))
    for x, y in ((18, 22), (110, 110), (104, 18)):
        layers.append(f'<circle cx="{x}" cy="{y}" r="5" fill="{light}" stroke="{dark}" stroke-width="2"/>')
    return svg(128, 128, "".join(layers), defs)


def trap_fire():
    pl, pm, pd = PALETTE["path"]
    light, main, dark, sym = PALETTE["fire"]
    defs = rad("tf", [(0, light), (0.5, main), (1, PALETTE["ember"])])
    layers = [f'<rect width="128" height="128" fill="{pm}"/>',
             '<ellipse cx="64" cy="80" rx="54" ry="34" fill="#5a4a5a"/>',
             '<ellipse cx="64" cy="78" rx="44" ry="26" fill="url(#tf)"/>']
    # ring of stones
    for i in range(12):
        a = 2 * math.pi * i / 12
        x, y = 64 + 50 * math.cos(a), 80 + 30 * math.sin(a)
        layers.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="11" ry="8" fill="#b7adc4" stroke="#6d6180" stroke-width="2.5"/>')
    layers.append(symbol("fire", 44, 60, 20, main, dark, 3.5))
    layers.append(symbol("fire", 84, 60, 20, main, dark, 3.5))
    layers.append(symbol("fire", 64, 50, 30, light, dark, 4))
    return svg(128, 128, "".join(layers), defs)


def trap_ground():
    pl, pm, pd = PALETTE["path"]
    light, main, dark, sym = PALETTE["ground"]
    layers = [f'<rect width="128" height="128" fill="{pm}"/>',
             f'<rect x="8" y="60" width="112" height="56" rx="16" fill="{main}" stroke="{dark}" stroke-width="4"/>']
    # spikes
    for row, (y0, h, off) in enumerate(((74, 46, 0), (98, 40, 14))):
        for i in range(4 if row == 0 else 3):
            x = 22 + off + i * 28
            layers.append(f'<path d="M{x - 12},{y0} L{x},{y0 - h} L{x + 12},{y0} Z" fill="#e6e2ef" '
                         f'stroke="#5d5670" stroke-width="3.5" stroke-linejoin="round"/>')
            layers.append(f'<path d="M{x - 4},{y0 - 6} L{x},{y0 - h + 8}" stroke="#ffffff" '
                         f'stroke-width="3" stroke-linecap="round"/>')
    layers.append(symbol("ground", 22, 100, 12, sym, dark, 3))
    layers.append(symbol("ground", 106, 100, 12, sym, dark, 3))
    return svg(128, 128, "".join(layers))


# ---------------------------------------------------------------- slime

def slime_body(cx, by, w, h, lean=0.0, opacity=1.0, face="happy", gid="sl"):
    """A jelly dome standing on (cx, by), w wide and h tall, leaning by lean px at the top."""
    light, main, dark, _ = PALETTE["slime"]
    l, r, t = cx - w / 2, cx + w / 2, by - h
    tx = cx + lean
    d = (f"M{fmt(l)},{fmt(by)} C{fmt(l - 2)},{fmt(by - h * 0.62)} {fmt(tx - w * 0.34)},{fmt(t)} {fmt(tx)},{fmt(t)} "
         f"C{fmt(tx + w * 0.34)},{fmt(t)} {fmt(r + 2)},{fmt(by - h * 0.62)} {fmt(r)},{fmt(by)} "
         f"Q{fmt(cx)},{fmt(by + 5)} {fmt(l)},{fmt(by)} Z")
    layers = [f'<g opacity="{fmt(opacity)}">',
             f'<ellipse cx="{fmt(cx)}" cy="{fmt(by + 2)}" rx="{fmt(w * 0.52)}" ry="5" fill="#000000" opacity="0.14"/>',
             f'<path d="{d}" fill="url(#{gid})" stroke="{dark}" stroke-width="3.5" stroke-linejoin="round"/>',
             f'<ellipse cx="{fmt(tx - w * 0.2)}" cy="{fmt(t + h * 0.24)}" rx="{fmt(w * 0.12)}" ry="{fmt(h * 0.09)}" '
             f'fill="#ffffff" opacity="0.85" transform="rotate(-25 {fmt(tx - w * 0.2)} {fmt(t + h * 0.24)})"/>',
             f'<circle cx="{fmt(tx + w * 0.04)}" cy="{fmt(t + h * 0.16)}" r="{fmt(w * 0.035)}" fill="#ffffff" opacity="0.8"/>']
    fx = cx + lean * 0.5
    fy = by - h * 0.46
    er = max(2.0, min(w, h * 1.3) * 0.075)
    ex = w * 0.17
    if face == "dead":
        for sx in (-1, 1):
            x = fx + sx * ex
            layers.append(f'<path d="M{fmt(x - er)},{fmt(fy - er)} L{fmt(x + er)},{fmt(fy + er)} '
                         f'M{fmt(x + er)},{fmt(fy - er)} L{fmt(x - er)},{fmt(fy + er)}" stroke="#2b2340" '
                         f'stroke-width="3" stroke-linecap="round"/>')
        layers.append(f'<ellipse cx="{fmt(fx)}" cy="{fmt(fy + er * 1.9)}" rx="{fmt(er * 0.8)}" ry="{fmt(er * 0.55)}" fill="#2b2340"/>')
    elif face == "happy":
        for sx in (-1, 1):
            x = fx + sx * ex
            layers.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(fy)}" rx="{fmt(er)}" ry="{fmt(er * 1.25)}" fill="#2b2340"/>')
            layers.append(f'<circle cx="{fmt(x + er * 0.3)}" cy="{fmt(fy - er * 0.45)}" r="{fmt(er * 0.42)}" fill="#ffffff"/>')
            layers.append(f'<ellipse cx="{fmt(x + sx * er * 1.6)}" cy="{fmt(fy + er * 1.9)}" rx="{fmt(er * 1.0)}" '
                         f'ry="{fmt(er * 0.55)}" fill="#ff7fa8" opacity="0.6"/>')
    if face == "happy":
        my = fy + er * 1.5
        layers.append(f'<path d="M{fmt(fx - er * 0.8)},{fmt(my)} Q{fmt(fx)},{fmt(my + er * 1.1)} {fmt(fx + er * 0.8)},{fmt(my)}" '
                     f'fill="none" stroke="#2b2340" stroke-width="2.6" stroke-linecap="round"/>')
    layers.append('</g>')
    return "".join(layers)


def slime_defs(gid="sl"):
    light, main, dark, _ = PALETTE["slime"]
    return rad(gid, [(0, light), (0.7, main), (1, "#35b585")], cx=0.4, cy=0.35, r=0.75)


def slime_frame(w, h, lean=0.0, face="happy", opacity=1.0, drops=None, by=88):
    layers = [slime_body(48, by, w, h, lean, opacity, face)]
    if drops:
        light, main, dark, _ = PALETTE["slime"]
        for x, y, r in drops:
            layers.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{main}" stroke="{dark}" '
                         f'stroke-width="2" opacity="{fmt(opacity)}"/>')
    return svg(96, 96, "".join(layers), slime_defs())


def slime_splat(w, h, opacity, drops):
    light, main, dark, _ = PALETTE["slime"]
    cx, by = 48, 88
    layers = [f'<g opacity="{fmt(opacity)}">',
             f'<ellipse cx="{cx}" cy="{by - h / 2:.1f}" rx="{w / 2:.1f}" ry="{h / 2:.1f}" fill="url(#sl)" '
             f'stroke="{dark}" stroke-width="3"/>']
    for x, y, r in drops:
        layers.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{main}" stroke="{dark}" stroke-width="2"/>')
    layers.append(f'<ellipse cx="{cx - w * 0.18:.1f}" cy="{by - h * 0.65:.1f}" rx="{w * 0.12:.1f}" ry="{max(1.5, h * 0.14):.1f}" '
                 f'fill="#ffffff" opacity="0.7"/>')
    layers.append('</g>')
    return svg(96, 96, "".join(layers), slime_defs())


def slime_sprites():
    out = {}
    out["SlimeIdle0"] = slime_frame(70, 60)
    out["SlimeIdle1"] = slime_frame(74, 56)
    walk = [(70, 60, 0), (62, 72, 3), (72, 58, 2), (80, 50, 0)]
    for i, (w, h, lean) in enumerate(walk):
        out[f"SlimeWalk{i}"] = slime_frame(w, h, lean, by=88 if i != 1 else 84)
    out["SlimeDie0"] = slime_frame(84, 44, 0, "dead")
    out["SlimeDie1"] = slime_frame(94, 28, 0, "dead", 0.9,
                                   drops=[(12, 66, 5), (84, 62, 5), (30, 50, 3.5), (70, 48, 3.5)])
    out["SlimeDie2"] = slime_splat(90, 16, 0.65, [(8, 76, 5), (90, 74, 4.5), (22, 60, 3.5), (76, 58, 3.5)])
    out["SlimeDie3"] = slime_splat(80, 10, 0.3, [(6, 84, 4), (91, 82, 3.5)])
    return out


# ---------------------------------------------------------------- backgrounds and decorations

def hills(y, amp, color, seed, width=2340, height=1080, n=6, opacity=1.0):
    rnd = random.Random(seed)
    step = width / n
    d = [f"M0,{height} L0,{fmt(y)}"]
    x = 0.0
    for i in range(n):
        h = y - rnd.uniform(0.4, 1.0) * amp
        d.append(f"Q{fmt(x + step / 2)},{fmt(h)} {fmt(x + step)},{fmt(y + rnd.uniform(-0.2, 0.2) * amp)}")
        x += step
    d.append(f"L{width},{height} Z")
    return f'<path d="{" ".join(d)}" fill="{color}" opacity="{fmt(opacity)}"/>'


def cloud_shape(x, y, s, color="#ffffff", opacity=1.0):
    blobs = [(-0.55, 0.1, 0.38), (-0.15, -0.2, 0.5), (0.35, -0.08, 0.42), (0.7, 0.15, 0.3), (0.05, 0.18, 0.45)]
    c = "".join(f'<circle cx="{fmt(x + bx * s)}" cy="{fmt(y + by * s)}" r="{fmt(br * s)}"/>' for bx, by, br in blobs)
    return (f'<g fill="{color}" opacity="{fmt(opacity)}">{c}'
            f'<rect x="{fmt(x - 0.8 * s)}" y="{fmt(y + 0.05 * s)}" width="{fmt(1.6 * s)}" height="{fmt(0.43 * s)}" '
            f'rx="{fmt(0.2 * s)}"/></g>')


def game_background():
    defs = (lin("sky", [(0, "#cfeafb"), (0.55, "#e6f5fb"), (1, "#eaf6e4")]) +
            rad("sun", [(0, "#fffbe6", 0.9), (1, "#fffbe6", 0)]))
    rnd = random.Random(5)
    layers = ['<rect width="2340" height="1080" fill="url(#sky)"/>',
             '<circle cx="1900" cy="180" r="320" fill="url(#sun)"/>']
    for _ in range(6):
        layers.append(cloud_shape(rnd.uniform(100, 2240), rnd.uniform(90, 360), rnd.uniform(70, 130), opacity=0.55))
    layers.append(hills(640, 120, "#d6ecd2", 1))
    layers.append(hills(760, 100, "#cde7c6", 2, n=5))
    layers.append(hills(880, 70, "#c3e2bb", 3, n=7))
    for _ in range(60):
        x, y = rnd.uniform(0, 2340), rnd.uniform(900, 1070)
        c = rnd.choice(["#ffffff", "#fff3b0", "#ffd6e4"])
        layers.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(rnd.uniform(3, 6))}" fill="{c}" opacity="0.55"/>')
    return svg(2340, 1080, "".join(layers), defs)


def title_background():
    defs = (lin("sky", [(0, "#7fcaf5"), (0.6, "#c8ecfb"), (1, "#f2fbe9")]) +
            rad("sun", [(0, "#fff6c8", 1), (0.3, "#fff1a8", 0.7), (1, "#fff1a8", 0)]))
    rnd = random.Random(9)
    layers = ['<rect width="2340" height="1080" fill="url(#sky)"/>']
    rays = []
    for i in range(16):
        a1 = math.radians(i * 22.5)
        a2 = math.radians(i * 22.5 + 9)
        rays.append(f"M1170,1200 L{fmt(1170 + 2600 * math.cos(a1))},{fmt(1200 - 2600 * abs(math.sin(a1)))} "
                    f"L{fmt(1170 + 2600 * math.cos(a2))},{fmt(1200 - 2600 * abs(math.sin(a2)))} Z")
    layers.append(f'<path d="{" ".join(rays)}" fill="#ffffff" opacity="0.12"/>')
    layers.append('<circle cx="1170" cy="760" r="700" fill="url(#sun)"/>')
    for _ in range(8):
        layers.append(cloud_shape(rnd.uniform(80, 2260), rnd.uniform(80, 420), rnd.uniform(80, 150), opacity=0.9))
    layers.append(hills(700, 140, "#b4e2a4", 4))
    layers.append(hills(820, 110, "#9bd68a", 6, n=5))
    layers.append(hills(930, 80, "#84ca74", 7, n=7))
    for _ in range(140):
        x, y = rnd.uniform(0, 2340), rnd.uniform(930, 1075)
        c = rnd.choice(["#ffffff", "#ffe36b", "#ff9ec0", "#b8a4ff"])
        r = rnd.uniform(4, 8)
        layers.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{c}"/>'
                     f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 0.4)}" fill="#ffcf3a"/>')
    return svg(2340, 1080, "".join(layers), defs)


def cloud():
    body = (cloud_shape(132, 76, 100, "#b9d6ea") .replace('<g ', '<g transform="translate(0,6)" ') +
            cloud_shape(128, 70, 100, "#ffffff"))
    return svg(256, 128, body)


def bird(frame):
    wing = ("M30,26 Q20,4 6,10 Q16,18 26,30 Z" if frame == 0 else "M30,26 Q18,40 4,38 Q16,30 26,24 Z")
    wing2 = ("M38,26 Q46,8 58,12 Q48,20 40,30 Z" if frame == 0 else "M38,26 Q48,40 60,38 Q50,30 42,24 Z")
    body = (f'<path d="{wing2}" fill="#6f9fd8" stroke="#3d5f94" stroke-width="2" stroke-linejoin="round"/>'
            '<ellipse cx="34" cy="28" rx="14" ry="10" fill="#8ec0f0" stroke="#3d5f94" stroke-width="2.5"/>'
            '<circle cx="44" cy="24" r="7" fill="#8ec0f0" stroke="#3d5f94" stroke-width="2.5"/>'
            '<path d="M50,23 L57,25 L50,28 Z" fill="#ffb13d" stroke="#c9781a" stroke-width="1.5" stroke-linejoin="round"/>'
            '<circle cx="46" cy="22.5" r="1.8" fill="#2b2340"/>'
            f'<path d="{wing}" fill="#b8dcff" stroke="#3d5f94" stroke-width="2" stroke-linejoin="round"/>')
    return svg(64, 48, body)


def cat():
    ink = "#4a3a4e"
    fur, fur2 = "#ffb066", "#ffcf99"
    body = ('<ellipse cx="80" cy="150" rx="50" ry="8" fill="#000000" opacity="0.15"/>'
            f'<path d="M112,140 Q150,130 140,96 Q136,84 128,92 Q136,110 108,124 Z" fill="{fur}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M40,148 Q30,96 56,80 L104,80 Q130,96 120,148 Z" fill="{fur}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>'
            f'<ellipse cx="80" cy="124" rx="22" ry="22" fill="{fur2}"/>'
            f'<path d="M58,148 Q58,132 68,132 Q76,132 76,148 Z M84,148 Q84,132 94,132 Q102,132 102,148 Z" fill="{fur2}" stroke="{ink}" stroke-width="3"/>'
            f'<path d="M40,52 L44,14 L70,36 Z M120,52 L116,14 L90,36 Z" fill="{fur}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M48,40 L50,24 L62,36 Z M112,40 L110,24 L98,36 Z" fill="#ff9eb5"/>'
            f'<ellipse cx="80" cy="58" rx="46" ry="36" fill="{fur}" stroke="{ink}" stroke-width="4"/>'
            '<path d="M64,30 L66,42 M80,26 L80,40 M96,30 L94,42" stroke="#e08a40" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M58,58 Q64,52 70,58 M90,58 Q96,52 102,58" fill="none" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M76,66 L84,66 L80,71 Z" fill="#ff7fa0"/>'
            f'<path d="M80,71 Q76,78 70,75 M80,71 Q84,78 90,75" fill="none" stroke="{ink}" stroke-width="3" stroke-linecap="round"/>'
            '<ellipse cx="56" cy="70" rx="7" ry="4" fill="#ff7fa8" opacity="0.5"/>'
            '<ellipse cx="104" cy="70" rx="7" ry="4" fill="#ff7fa8" opacity="0.5"/>'
            f'<path d="M40,64 L22,60 M40,70 L22,72 M120,64 L138,60 M120,70 L138,72" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>')
    return svg(160, 160, body)


# ---------------------------------------------------------------- effect particles

def fx_sprites():
    out = {}
    out["Sparkle"] = svg(64, 64, f'<path d="{sparkle_path(32, 32, 30, 0.3)}" fill="#ffffff"/>'
                         f'<path d="{sparkle_path(32, 32, 14, 0.3)}" fill="#fff2a0"/>'
                         '<circle cx="32" cy="32" r="4" fill="#ffffff"/>')
    out["Star"] = svg(64, 64, f'<path d="{star_path(32, 33, 28, 12)}" fill="#ffd94a" stroke="#c98a12" '
                      'stroke-width="3.5" stroke-linejoin="round"/>'
                      f'<path d="{star_path(30, 30, 10, 5)}" fill="#fff6c0"/>')
    light, main, dark, _ = PALETTE["water"]
    drops = "".join(symbol("water", 32 + 22 * math.cos(a), 34 + 20 * math.sin(a), 7, light, dark, 2, extra=False)
                    for a in (math.radians(d) for d in (200, 250, 290, 340)))
    out["Splash"] = svg(64, 64, f'<ellipse cx="32" cy="44" rx="24" ry="9" fill="{main}" stroke="{dark}" stroke-width="2.5"/>'
                        f'<ellipse cx="28" cy="42" rx="8" ry="2.5" fill="#ffffff" opacity="0.7"/>' + drops)
    smoke = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in
                    ((22, 38, 14), (36, 30, 16), (44, 42, 12), (30, 46, 12)))
    out["Smoke"] = svg(64, 64, f'<g fill="#efeaf5" stroke="#b6aec4" stroke-width="2.5" opacity="0.9">{smoke}</g>'
                       f'<g fill="#efeaf5">{smoke}</g>'
                       '<circle cx="32" cy="26" r="6" fill="#ffffff"/>')
    # The board's effects are UI pictures drawn up to 440 px wide: the same drawings at four
    # times the pixels, so they stay sharp when a completion bursts over the board.
    for name in ("Sparkle", "Star"):
        out["Big" + name] = out[name].replace('width="64" height="64"', 'width="256" height="256"', 1)
    return out


def world_sprites():
    out = {}
    for name in ELEMENTS:
        for level in range(1, 5):
            out[f"blocks/{name}{level}"] = block(name, level)
    out["blocks/Clear"] = clear_block()
    out["traps/TrapWater"] = trap_water()
    out["traps/TrapFire"] = trap_fire()
    out["traps/TrapGround"] = trap_ground()
    out["lane/LaneGrass"] = lane_grass()
    out["lane/LaneStone"] = lane_stone()
    out["lane/LaneEdge"] = lane_edge()
    out["lane/LaneEdgeCorner"] = lane_edge(corner=True)
    out["lane/Grass"] = grass_plain()
    out["lane/Goal"] = goal()
    out["lane/Spawn"] = spawn()
    for k, v in slime_sprites().items():
        out["slime/" + k] = v
    out["background/GameBackground"] = game_background()
    out["background/TitleBackground"] = title_background()
    out["background/Cloud"] = cloud()
    out["background/Bird0"] = bird(0)
    out["background/Bird1"] = bird(1)
    out["background/Cat"] = cat()
    for k, v in fx_sprites().items():
        out["fx/" + k] = v
    return out
