"""UI sprites of the game: the logo, buttons, panels, switches, icons, the health gauge
and its slime face, counters, the merge board's frame and the first-run lesson's arrows and ring."""

import math

from svgkit import PALETTE, fmt, svg, lin, blur, shadow, sparkle_path, gear_path
from sprites_world import slime_body, slime_defs

INK = PALETTE["ink"]
FONT = "Comfortaa"


# ---------------------------------------------------------------- logo

def logo():
    defs = (lin("lg1", [(0, "#c6ffd9"), (0.5, "#6be3a4"), (1, "#2fb37e")]) +
            lin("lg2", [(0, "#ffe9a0"), (0.5, "#ffb54a"), (1, "#ff7a3d")]) +
            slime_defs())
    text_attr = (f'font-family="{FONT}" font-weight="bold" font-size="180" '
                 'text-anchor="middle"')

    def word(x, text, fill):
        return (f'<text x="{x}" y="356" {text_attr} fill="{INK}" stroke="{INK}" stroke-width="34" '
                f'stroke-linejoin="round" opacity="0.35" transform="translate(0,12)">{text}</text>'
                f'<text x="{x}" y="356" {text_attr} fill="{INK}" stroke="{INK}" stroke-width="30" '
                f'stroke-linejoin="round">{text}</text>'
                f'<text x="{x}" y="356" {text_attr} fill="#ffffff" stroke="#ffffff" stroke-width="12" '
                f'stroke-linejoin="round">{text}</text>'
                f'<text x="{x}" y="356" {text_attr} fill="url(#{fill})">{text}</text>')

    body = (word(318, "Slime", "lg1") + word(905, "Lane", "lg2") +
            slime_body(670, 214, 140, 122, 0, 1.0, "happy") +
            f'<path d="{sparkle_path(120, 110, 28)}" fill="#ffffff" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="{sparkle_path(1110, 120, 22)}" fill="#fff3a0" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="{sparkle_path(1060, 60, 13)}" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return svg(1200, 400, body, defs)


# ---------------------------------------------------------------- buttons and panels

def button_shape(w, h, rx, top, bottom, lip, outline, gid, lift=10, shine=True):
    m = 4
    defs = lin(gid, [(0, top), (1, bottom)]) + lin(gid + "s", [(0, "#ffffff", 0.7), (1, "#ffffff", 0)])
    body = (f'<rect x="{m}" y="{m + lift}" width="{w - 2 * m}" height="{h - 2 * m - lift}" rx="{rx}" fill="{lip}" '
            f'stroke="{outline}" stroke-width="4"/>'
            f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m - lift}" rx="{rx}" fill="url(#{gid})" '
            f'stroke="{outline}" stroke-width="4"/>')
    if shine:
        body += (f'<rect x="{m + rx * 0.5:.1f}" y="{m + 7}" width="{w - 2 * m - rx:.1f}" '
                 f'height="{(h - 2 * m - lift) * 0.32:.1f}" rx="{(h - 2 * m - lift) * 0.16:.1f}" fill="url(#{gid}s)"/>')
    return defs, body


def button():
    defs, body = button_shape(320, 120, 40, "#ffffff", "#e3e1ec", "#b9b5c9", "#8f89a6", "bt")
    return svg(320, 120, body, defs)


def button_start():
    defs, body = button_shape(480, 180, 64, "#9ef08c", "#3fc25e", "#25914a", "#1f6e3c", "bs", lift=14)
    tri = "M196,44 L196,122 Q196,132 205,127 L284,88 Q292,83 284,78 L205,39 Q196,34 196,44 Z"
    body += (f'<path d="{tri}" fill="#1f6e3c" transform="translate(2,6)" opacity="0.5"/>'
             f'<path d="{tri}" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>')
    return svg(480, 180, body, defs)


def button_round():
    defs = (lin("br", [(0, "#ffffff"), (1, "#e3e1ec")]) +
            lin("brs", [(0, "#ffffff", 0.8), (1, "#ffffff", 0)]))
    body = ('<circle cx="60" cy="66" r="52" fill="#b9b5c9" stroke="#8f89a6" stroke-width="4"/>'
            '<circle cx="60" cy="58" r="52" fill="url(#br)" stroke="#8f89a6" stroke-width="4"/>'
            '<ellipse cx="60" cy="30" rx="34" ry="16" fill="url(#brs)"/>')
    return svg(120, 120, body, defs)


def panel():
    defs = lin("pn", [(0, "#fffaf0"), (1, "#ffefd2")])
    body = ('<rect x="8" y="20" width="884" height="612" rx="56" fill="#c77d3e" opacity="0.45"/>'
            '<rect x="8" y="8" width="884" height="612" rx="56" fill="#ffb561" stroke="#b8652a" stroke-width="6"/>'
            '<rect x="30" y="30" width="840" height="568" rx="40" fill="url(#pn)" stroke="#e9a15a" stroke-width="4"/>'
            '<rect x="54" y="46" width="792" height="14" rx="7" fill="#ffffff" opacity="0.7"/>')
    for x, y in ((30, 30), (870, 30), (30, 598), (870, 598)):
        body += f'<circle cx="{x}" cy="{y}" r="9" fill="#fff1c8" stroke="#b8652a" stroke-width="3"/>'
    return svg(900, 640, body, defs)


def panel_dim():
    return svg(4, 4, '<rect width="4" height="4" fill="#ffffff"/>')


def ribbon():
    """The banner behind "WAVE n": a ribbon with folded tails (800 x 200)."""
    defs = lin("rb", [(0, "#ff9a6b"), (1, "#ff5d6e")])
    body = ('<path d="M20,70 L150,70 L150,170 L20,170 L60,120 Z" fill="#d8405a" stroke="#8e2a44" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M780,70 L650,70 L650,170 L780,170 L740,120 Z" fill="#d8405a" stroke="#8e2a44" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M110,150 L150,170 L150,150 Z M690,150 L650,170 L650,150 Z" fill="#8e2a44"/>'
            '<path d="M110,30 Q400,0 690,30 L690,150 Q400,120 110,150 Z" fill="url(#rb)" stroke="#8e2a44" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M130,48 Q400,20 670,48" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.55"/>')
    return svg(800, 200, body, defs)


def switch(on):
    if on:
        track, edge, knob_x = ("#7fe08a", "#2f9a4e"), "#2a7a42", 150
    else:
        track, edge, knob_x = ("#d8d5e2", "#a9a4bb"), "#8a84a0", 50
    defs = lin("sw", [(0, track[1]), (1, track[0])]) + lin("kn", [(0, "#ffffff"), (1, "#e9e6f2")])
    body = (f'<rect x="6" y="10" width="188" height="80" rx="40" fill="url(#sw)" stroke="{edge}" stroke-width="5"/>'
            f'<circle cx="{knob_x}" cy="54" r="34" fill="#000000" opacity="0.18"/>'
            f'<circle cx="{knob_x}" cy="50" r="34" fill="url(#kn)" stroke="{edge}" stroke-width="4"/>')
    if on:
        body += ('<path d="M42,50 L56,63 L78,38" fill="none" stroke="#ffffff" stroke-width="9" '
                 'stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        body += ('<circle cx="148" cy="50" r="16" fill="none" stroke="#ffffff" stroke-width="8"/>')
    return svg(200, 100, body, defs)


# ---------------------------------------------------------------- icons (white glyphs)

def icon(glyph):
    defs = shadow("ish", dy=3, sd=2.2, opacity=0.45)
    body = (f'<g filter="url(#ish)" fill="#ffffff" stroke="#ffffff" stroke-linejoin="round" '
            f'stroke-linecap="round">{glyph}</g>')
    return svg(96, 96, body, defs)


NOTE = ('<path d="M34,66 L34,22 L74,14 L74,58" fill="none" stroke-width="7"/>'
        '<path d="M34,22 L74,14 L74,26 L34,34 Z" stroke-width="4"/>'
        '<ellipse cx="26" cy="68" rx="11" ry="9" stroke-width="2" transform="rotate(-20 26 68)"/>'
        '<ellipse cx="66" cy="60" rx="11" ry="9" stroke-width="2" transform="rotate(-20 66 60)"/>')
SPEAKER = ('<path d="M14,38 L28,38 L46,20 L46,76 L28,58 L14,58 Z" stroke-width="6"/>')
SLASH = ('<path d="M14,82 L82,14" fill="none" stroke="#ff5d6e" stroke-width="12"/>'
         '<path d="M14,82 L82,14" fill="none" stroke-width="5"/>')


def icons():
    out = {}
    out["IconMusic"] = icon(NOTE)
    out["IconMusicOff"] = icon(NOTE + SLASH)
    out["IconSound"] = icon(SPEAKER +
                            '<path d="M58,36 Q66,48 58,60 M68,26 Q84,48 68,70" fill="none" stroke-width="7"/>')
    out["IconSoundOff"] = icon(SPEAKER + '<path d="M60,36 L82,58 M82,36 L60,58" fill="none" stroke-width="8"/>')
    out["IconPause"] = icon('<rect x="26" y="20" width="16" height="56" rx="5" stroke-width="2"/>'
                            '<rect x="54" y="20" width="16" height="56" rx="5" stroke-width="2"/>')
    out["IconPlay"] = icon('<path d="M32,18 L78,48 L32,78 Z" stroke-width="8"/>')
    out["IconHome"] = icon('<path d="M14,46 L48,16 L82,46" fill="none" stroke-width="9"/>'
                           '<path d="M24,44 L48,24 L72,44 L72,80 L56,80 L56,60 L40,60 L40,80 L24,80 Z" stroke-width="4"/>')
    # the gear: teeth and a round hole, filled even-odd
    gear = gear_path(48, 48, 38, 28, 8)
    hole = "M60,48 A12,12 0 1 0 36,48 A12,12 0 1 0 60,48 Z"
    out["IconSettings"] = icon(f'<path d="{gear} {hole}" stroke-width="5" fill-rule="evenodd"/>')
    arc = []
    for i in range(0, 41):
        a = math.radians(-60 + i * 7.0)
        arc.append(f"{fmt(48 + 28 * math.cos(a))},{fmt(50 + 28 * math.sin(a))}")
    end = math.radians(-60 + 40 * 7.0)
    ex, ey = 48 + 28 * math.cos(end), 50 + 28 * math.sin(end)
    dx, dy = -math.sin(end), math.cos(end)
    head = (f"M{fmt(ex + dx * 16)},{fmt(ey + dy * 16)} L{fmt(ex - dy * 15 - dx * 4)},{fmt(ey + dx * 15 - dy * 4)} "
            f"L{fmt(ex + dy * 15 - dx * 4)},{fmt(ey - dx * 15 - dy * 4)} Z")
    out["IconRestart"] = icon(f'<path d="M{" L".join(arc)}" fill="none" stroke-width="10"/>'
                              f'<path d="{head}" stroke-width="5"/>')
    out["IconClose"] = icon('<path d="M24,24 L72,72 M72,24 L24,72" fill="none" stroke-width="14"/>')
    out["IconCheck"] = icon('<path d="M18,50 L38,70 L78,26" fill="none" stroke-width="14"/>')
    return out


# ---------------------------------------------------------------- gauge, faces, counters

def gauge_back():
    defs = lin("gb", [(0, "#4a3d5e"), (1, "#6a5a80")])
    body = ('<rect x="2" y="6" width="596" height="56" rx="28" fill="#000000" opacity="0.2"/>'
            '<rect x="2" y="2" width="596" height="56" rx="28" fill="#fff4e0" stroke="#b8652a" stroke-width="4"/>'
            '<rect x="10" y="10" width="580" height="40" rx="20" fill="url(#gb)"/>')
    return svg(600, 64, body, defs)


def gauge_fill():
    """Lines up with GaugeBack's inner track (x 10..590, y 10..50); cut it from the right."""
    defs = lin("gf", [(0, "#ff9fb0"), (0.5, "#ff5d7a"), (1, "#e23d62")])
    body = ('<rect x="10" y="10" width="580" height="40" rx="20" fill="url(#gf)"/>'
            '<rect x="22" y="15" width="556" height="10" rx="5" fill="#ffffff" opacity="0.55"/>')
    return svg(600, 64, body, defs)


def slime_face(cry):
    light, main, dark, _ = PALETTE["slime"]
    defs = slime_defs()
    body = ('<circle cx="64" cy="64" r="60" fill="#fff4e0" stroke="#b8652a" stroke-width="4"/>')
    if not cry:
        body += slime_body(64, 108, 96, 80, 0, 1.0, "happy")
    else:
        body += slime_body(64, 108, 100, 74, 0, 1.0, "cry_base")
        fx, fy = 64, 108 - 74 * 0.46
        # closed, squeezed eyes, brows and a wobbly open mouth
        for sx in (-1, 1):
            x = fx + sx * 17
            body += (f'<path d="M{fmt(x - 8 * sx)},{fmt(fy - 6)} L{fmt(x + 6 * sx)},{fmt(fy)} L{fmt(x - 8 * sx)},{fmt(fy + 6)}" '
                     'fill="none" stroke="#2b2340" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
            body += (f'<path d="M{fmt(x - 9)},{fmt(fy - 14 - 3 * sx)} L{fmt(x + 9)},{fmt(fy - 14 + 3 * sx)}" '
                     'stroke="#2b2340" stroke-width="3.5" stroke-linecap="round"/>')
            # tears
            tx = x + sx * 4
            body += (f'<path d="M{fmt(tx)},{fmt(fy + 8)} C{fmt(tx + 7)},{fmt(fy + 18)} {fmt(tx + 7)},{fmt(fy + 28)} '
                     f'{fmt(tx)},{fmt(fy + 30)} C{fmt(tx - 7)},{fmt(fy + 28)} {fmt(tx - 7)},{fmt(fy + 18)} {fmt(tx)},{fmt(fy + 8)} Z" '
                     'fill="#7fd0ff" stroke="#2f7fd0" stroke-width="2"/>')
        body += (f'<path d="M{fmt(fx - 9)},{fmt(fy + 16)} Q{fmt(fx)},{fmt(fy + 6)} {fmt(fx + 9)},{fmt(fy + 16)} '
                 f'Q{fmt(fx)},{fmt(fy + 22)} {fmt(fx - 9)},{fmt(fy + 16)} Z" fill="#8a2d4a" stroke="#2b2340" '
                 'stroke-width="2.5" stroke-linejoin="round"/>')
    return svg(128, 128, body, defs)


HEART = ("M48,84 C40,76 10,58 10,34 C10,20 20,12 31,12 C39,12 45,16 48,23 "
         "C51,16 57,12 65,12 C76,12 86,20 86,34 C86,58 56,76 48,84 Z")


def heart():
    defs = lin("ht", [(0, "#ff9fb0"), (1, "#ff4d6d")])
    body = (f'<path d="{HEART}" fill="url(#ht)" stroke="#b02a4a" stroke-width="5" stroke-linejoin="round"/>'
            '<ellipse cx="30" cy="30" rx="9" ry="6" fill="#ffffff" opacity="0.8" transform="rotate(-30 30 30)"/>')
    return svg(96, 96, body, defs)


def saved_icon():
    body = (slime_body(44, 84, 70, 58, 0, 1.0, "happy") +
            '<circle cx="72" cy="28" r="19" fill="#5cc45a" stroke="#2a7a42" stroke-width="4"/>'
            '<path d="M63,28 L70,35 L82,21" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(96, 96, body, slime_defs())


def slot_well(x, y, s=128):
    return (f'<rect x="{x + 4}" y="{y + 4}" width="{s - 8}" height="{s - 8}" rx="24" fill="#c9b59a"/>'
            f'<rect x="{x + 4}" y="{y + 4}" width="{s - 8}" height="{s - 8}" rx="24" fill="none" '
            f'stroke="#a88f70" stroke-width="4"/>'
            f'<rect x="{x + 8}" y="{y + 10}" width="{s - 16}" height="{s - 18}" rx="20" fill="#d9c8ae"/>')


def slot():
    return svg(128, 128, slot_well(0, 0))


# The board: 4 x 4 wells of 128 px at a pitch of 132 px, the first well at (18, 18).
BOARD_PITCH = 132
BOARD_MARGIN = 18


def board_frame():
    defs = lin("bf", [(0, "#fff1d8"), (1, "#f3dcb8")])
    body = ('<rect x="2" y="10" width="556" height="548" rx="40" fill="#9a6a3e" opacity="0.5"/>'
            '<rect x="2" y="2" width="556" height="548" rx="40" fill="url(#bf)" stroke="#b8652a" stroke-width="4"/>')
    for r in range(4):
        for c in range(4):
            body += slot_well(BOARD_MARGIN - 4 + c * BOARD_PITCH, BOARD_MARGIN - 4 + r * BOARD_PITCH, 136)
    return svg(560, 560, body, defs)


# ---------------------------------------------------------------- lesson hints

def hint_arrow(direction):
    """A fat golden arrow for the first-run lesson, pointing down or right (160 x 160)."""
    defs = lin("ha", [(0, "#fff1a8"), (1, "#ffb02e")]) + shadow("has", dy=4, sd=3, opacity=0.4)
    shape = "M58,8 L102,8 L102,78 L140,78 L80,150 L20,78 L58,78 Z"
    turn = ' transform="rotate(-90 80 80)"' if direction == "right" else ""
    body = (f'<g filter="url(#has)"{turn}>'
            f'<path d="{shape}" fill="url(#ha)" stroke="#b86a10" stroke-width="7" stroke-linejoin="round"/>'
            '<path d="M68,20 L68,84" fill="none" stroke="#ffffff" stroke-width="7" '
            'stroke-linecap="round" opacity="0.7"/></g>')
    return svg(160, 160, body, defs)


def hint_ring():
    """The glowing frame the lesson lays around the board (352 x 352, drawn stretched square).
    The picture has 16 px of room round the glow so it fades out inside it: cut by the
    picture's edges, it showed as a hard line over the clouds behind."""
    defs = blur("hrg", 6)
    body = ('<rect x="30" y="30" width="292" height="292" rx="40" fill="none" stroke="#ffd94a" '
            'stroke-width="16" filter="url(#hrg)" opacity="0.9"/>'
            '<rect x="30" y="30" width="292" height="292" rx="40" fill="none" stroke="#fff6c8" '
            'stroke-width="6"/>')
    return svg(352, 352, body, defs)


def hint_bubble():
    """The lesson's hint strip under the board (1560 x 176): cream, with a golden edge."""
    defs = lin("hb", [(0, "#fffdf6"), (1, "#fff0cf")])
    body = ('<rect x="6" y="14" width="1548" height="156" rx="48" fill="#9a6a3e" opacity="0.35"/>'
            '<rect x="6" y="6" width="1548" height="156" rx="48" fill="url(#hb)" stroke="#e0a030" stroke-width="8"/>'
            '<rect x="40" y="20" width="1480" height="10" rx="5" fill="#ffffff" opacity="0.8"/>')
    return svg(1560, 176, body, defs)


def ui_sprites():
    out = {
        "ui/Logo": logo(),
        "ui/Button": button(),
        "ui/ButtonStart": button_start(),
        "ui/ButtonRound": button_round(),
        "ui/Panel": panel(),
        "ui/PanelDim": panel_dim(),
        "ui/Ribbon": ribbon(),
        "ui/SwitchOn": switch(True),
        "ui/SwitchOff": switch(False),
        "ui/GaugeBack": gauge_back(),
        "ui/GaugeFill": gauge_fill(),
        "ui/SlimeFace": slime_face(False),
        "ui/SlimeFaceCry": slime_face(True),
        "ui/Heart": heart(),
        "ui/SavedIcon": saved_icon(),
        "ui/BoardFrame": board_frame(),
        "ui/Slot": slot(),
        "ui/HintArrowDown": hint_arrow("down"),
        "ui/HintArrowRight": hint_arrow("right"),
        "ui/HintRing": hint_ring(),
        "ui/HintBubble": hint_bubble(),
    }
    for k, v in icons().items():
        out["ui/" + k] = v
    return out
