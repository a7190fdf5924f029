"""Colour science for the art checks: sRGB and CIELAB, the CIEDE2000 colour difference, and how
a colour looks to a viewer with each kind of dichromacy or in greyscale.

Every function works on one colour as an (r, g, b) triple of 0..255 integers or 0..1 floats, so
the same code judges the palette and recolours a whole screenshot.
"""

# ---------------------------------------------------------------- sRGB and CIELAB


def hex_rgb(text):
    """'#3f8fe6' -> (63, 143, 230)."""
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#" + "".join(f"{round(c):02x}" for c in rgb)


def to_linear(c8):
    """One sRGB channel (0..255) to linear light (0..1), IEC 61966-2-1."""
    c = c8 / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb8(lin):
    """Linear light (clipped to 0..1) back to an sRGB channel (0..255 float)."""
    lin = min(1.0, max(0.0, lin))
    c = lin * 12.92 if lin <= 0.0031308 else 1.055 * lin ** (1 / 2.4) - 0.055
    return c * 255.0


def linear_rgb(rgb):
    return tuple(to_linear(c) for c in rgb)


def srgb(lin_rgb):
    return tuple(to_srgb8(c) for c in lin_rgb)


# sRGB primaries with the D65 white point.
_RGB_TO_XYZ = ((0.4124564, 0.3575761, 0.1804375),
               (0.2126729, 0.7151522, 0.0721750),
               (0.0193339, 0.1191920, 0.9503041))
_WHITE = (0.95047, 1.0, 1.08883)


def _mul(m, v):
    return tuple(sum(m[r][k] * v[k] for k in range(3)) for r in range(3))


def _matmul(a, b):
    return tuple(tuple(sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)) for r in range(3))


def _inverse(m):
    (a, b, c), (d, e, f), (g, h, i) = m
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return ((( e * i - f * h) / det, -(b * i - c * h) / det, ( b * f - c * e) / det),
            (-(d * i - f * g) / det, ( a * i - c * g) / det, -(a * f - c * d) / det),
            (( d * h - e * g) / det, -(a * h - b * g) / det, ( a * e - b * d) / det))


def lab(rgb):
    """CIELAB (D65) of an sRGB colour."""
    xyz = _mul(_RGB_TO_XYZ, linear_rgb(rgb))

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = (f(v / w) for v, w in zip(xyz, _WHITE))
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def lightness(rgb):
    """CIE L* (0 black .. 100 white): what is left of a colour in greyscale."""
    return lab(rgb)[0]


def ciede2000(lab1, lab2):
    """The CIEDE2000 colour difference (Sharma, Wu and Dalal 2005), kL = kC = kH = 1."""
    from math import atan2, cos, degrees, exp, hypot, radians, sin, sqrt
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_bar = (hypot(a1, b1) + hypot(a2, b2)) / 2
    g = 0.5 * (1 - sqrt(c_bar ** 7 / (c_bar ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = hypot(a1p, b1), hypot(a2p, b2)
    h1p = degrees(atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = degrees(atan2(b2, a2p)) % 360 if c2p else 0.0

    dlp = l2 - l1
    dcp = c2p - c1p
    if c1p * c2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    dHp = 2 * sqrt(c1p * c2p) * sin(radians(dhp / 2))

    lbp = (l1 + l2) / 2
    cbp = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hbp = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hbp = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hbp = (h1p + h2p + 360) / 2
    else:
        hbp = (h1p + h2p - 360) / 2

    t = (1 - 0.17 * cos(radians(hbp - 30)) + 0.24 * cos(radians(2 * hbp))
         + 0.32 * cos(radians(3 * hbp + 6)) - 0.20 * cos(radians(4 * hbp - 63)))
    d_theta = 30 * exp(-(((hbp - 275) / 25) ** 2))
    rc = 2 * sqrt(cbp ** 7 / (cbp ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lbp - 50) ** 2 / sqrt(20 + (lbp - 50) ** 2)
    sc = 1 + 0.045 * cbp
    sh = 1 + 0.015 * cbp * t
    rt = -sin(radians(2 * d_theta)) * rc
    return sqrt((dlp / sl) ** 2 + (dcp / sc) ** 2 + (dHp / sh) ** 2
                + rt * (dcp / sc) * (dHp / sh))


# Worked pairs from Sharma, Wu and Dalal's CIEDE2000 test data: (Lab 1, Lab 2, difference).
CIEDE2000_REFERENCE = (
    ((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
    ((50.0, -1.3802, -84.2814), (50.0, 0.0, -82.7485), 1.0000),
    ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
    ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
    ((50.0, 2.5, 0.0), (50.0, 3.1736, 0.5854), 1.0000),
    ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
    ((22.7233, 20.0904, -46.6940), (23.0331, 14.9730, -42.5619), 2.0373),
    ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082),
)


# ---------------------------------------------------------------- dichromacy

# Protanopia and deuteranopia after Viénot, Brettel and Mollon (1999), "Digital video
# colourmaps for checking the legibility of displays by dichromats", Color Research and
# Application 24(4): linear RGB to LMS cone space by their matrix, the missing cone's response
# rebuilt from the other two on the plane through white and the 475 nm and 575 nm stimuli, which
# dichromats and trichromats see alike, and back to RGB.
_VIENOT_RGB_TO_LMS = ((17.8824, 43.5161, 4.11935),
                      (3.45565, 27.1554, 3.86714),
                      (0.0299566, 0.184309, 1.46709))
_VIENOT_LMS_TO_RGB = _inverse(_VIENOT_RGB_TO_LMS)
_PROTAN_LMS = ((0.0, 2.02344, -2.52581), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))
_DEUTAN_LMS = ((1.0, 0.0, 0.0), (0.494207, 0.0, 1.24827), (0.0, 0.0, 1.0))
PROTAN = _matmul(_VIENOT_LMS_TO_RGB, _matmul(_PROTAN_LMS, _VIENOT_RGB_TO_LMS))
DEUTAN = _matmul(_VIENOT_LMS_TO_RGB, _matmul(_DEUTAN_LMS, _VIENOT_RGB_TO_LMS))

# Tritanopia after Machado, Oliveira and Fernandes (2009), "A physiologically-based model for
# simulation of color vision deficiency", IEEE TVCG 15(6): their linear-RGB matrix for
# severity 1.0. Viénot's single plane does not fit the short-wave cone (Brettel 1997 needs two
# half-planes there), so the tritan view takes Machado's model.
TRITAN = ((1.255528, -0.076749, -0.178779),
          (-0.078411, 0.930809, 0.147602),
          (0.004733, 0.691367, 0.303900))

# Rec. 709 luminance: the grey a colour turns into keeps its luminance, hence its L*.
_LUMINANCE = (0.2126729, 0.7151522, 0.0721750)


def simulate(view, rgb):
    """How an sRGB colour (0..255) looks in `view`: 'normal', 'protan', 'deutan', 'tritan' or
    'grey'. Returns an sRGB triple of 0..255 floats."""
    lin = linear_rgb(rgb)
    if view == "normal":
        return tuple(float(c) for c in rgb)
    if view == "grey":
        y = sum(w * c for w, c in zip(_LUMINANCE, lin))
        return srgb((y, y, y))
    if view in ("protan", "deutan"):
        # Viénot et al. first squeeze the colour a little towards mid-grey so that the
        # simulated colour stays inside the display's gamut.
        lin = tuple(0.992052 * c + 0.003974 for c in lin)
        return srgb(_mul(PROTAN if view == "protan" else DEUTAN, lin))
    if view == "tritan":
        return srgb(_mul(TRITAN, lin))
    raise ValueError(f"unknown view '{view}'")


VIEWS = ("normal", "protan", "deutan", "tritan", "grey")
VIEW_NAMES = {"normal": "normal vision", "protan": "protanopia", "deutan": "deuteranopia",
              "tritan": "tritanopia", "grey": "greyscale"}
