#!/usr/bin/env python3
"""Makes the 33 skin files of the skin library: assets/skins/skin01.she ... skin33.she.

Each theme is a handful of choices (light or dark, hue, caption style, gloss, corners, caption
texture, glyph weight); every colour of the skin is derived from them. Skin 20 is the program's
default look. A file is the head (".SHE", 0, 3, unpacked size, LZMA properties 0x5D and the
8 MiB dictionary) and then the LZMA stream of the body; desktop/skin_library/skin_format.h
describes the body. Only the Python standard library is used.
    python3 tools/make_skins.py [OUTPUT_DIR]
"""
import colorsys
import lzma
import math
import os
import struct
import sys

# name, dark, hue, saturation, caption ('deep' coloured, 'light' pale with dark text, 'ink'
# near-black), gloss, window corner radius, button radius, caption-button shape (0 square,
# 1 rounded, 2 round), texture, glyph stroke (px at 14 px), centred caption text
THEMES = [
    ("Azure", False, 210, 0.70, "deep", 35, 6, 3, 1, "none", 1.4, False),
    ("Azure Slate", True, 210, 0.55, "deep", 20, 6, 3, 1, "none", 1.4, False),
    ("Meadow", False, 120, 0.45, "deep", 40, 6, 4, 1, "leaves", 1.5, False),
    ("Forest Night", True, 140, 0.40, "deep", 15, 4, 3, 0, "grid", 1.3, False),
    ("Sunset", False, 22, 0.80, "deep", 45, 8, 6, 2, "waves", 1.6, True),
    ("Ember", True, 15, 0.65, "deep", 25, 6, 4, 1, "diagonal", 1.5, False),
    ("Lavender", False, 270, 0.45, "light", 30, 8, 6, 2, "dots", 1.3, True),
    ("Amethyst", True, 280, 0.45, "deep", 30, 8, 5, 2, "dots", 1.4, True),
    ("Rose", False, 340, 0.55, "deep", 40, 8, 8, 2, "hearts", 1.5, True),
    ("Mulberry", True, 330, 0.40, "deep", 20, 6, 4, 1, "diagonal", 1.4, False),
    ("Teal", False, 180, 0.55, "deep", 30, 5, 3, 1, "waves", 1.4, False),
    ("Deep Sea", True, 195, 0.60, "deep", 35, 6, 4, 1, "waves", 1.5, False),
    ("Paper", False, 40, 0.20, "light", 0, 2, 2, 0, "none", 1.2, False),
    ("Graphite", True, 220, 0.08, "ink", 10, 2, 2, 0, "none", 1.3, False),
    ("Gold Leaf", False, 45, 0.70, "deep", 55, 6, 5, 1, "diagonal", 1.6, True),
    ("Bronze", True, 32, 0.50, "deep", 40, 6, 4, 1, "grid", 1.6, True),
    ("Sky", False, 200, 0.60, "light", 25, 10, 8, 2, "clouds", 1.3, True),
    ("Midnight", True, 235, 0.50, "deep", 30, 8, 5, 2, "stars", 1.4, True),
    ("Mint", False, 155, 0.45, "light", 20, 6, 6, 1, "dots", 1.3, False),
    ("Harbour Blue", False, 212, 0.62, "deep", 30, 7, 4, 1, "fine", 1.5, False),
    ("Cherry", False, 355, 0.70, "deep", 45, 6, 4, 1, "diagonal", 1.6, False),
    ("Crimson Night", True, 350, 0.55, "deep", 25, 4, 3, 0, "grid", 1.5, False),
    ("Olive", False, 75, 0.40, "deep", 30, 4, 3, 0, "leaves", 1.5, False),
    ("Moss", True, 90, 0.30, "deep", 15, 4, 3, 1, "leaves", 1.4, False),
    ("Steel", False, 215, 0.15, "deep", 50, 3, 3, 0, "fine", 1.6, False),
    ("Charcoal", True, 30, 0.06, "ink", 15, 0, 0, 0, "diagonal", 1.4, False),
    ("Coral", False, 8, 0.65, "light", 35, 8, 8, 2, "waves", 1.4, True),
    ("Indigo", False, 240, 0.50, "deep", 35, 6, 4, 1, "stars", 1.5, False),
    ("Violet Dusk", True, 260, 0.55, "deep", 30, 8, 6, 2, "clouds", 1.4, True),
    ("Sand", False, 35, 0.35, "light", 25, 4, 4, 1, "grid", 1.5, False),
    ("Ocean", False, 190, 0.70, "deep", 50, 10, 8, 2, "waves", 1.5, True),
    ("Aurora", True, 165, 0.60, "deep", 40, 8, 6, 2, "stars", 1.5, True),
    ("Snow", False, 210, 0.10, "light", 10, 4, 3, 0, "none", 1.2, False),
]
DEFAULT_SKIN = 20

COLOUR_NAMES = [
    "CaptionActiveTop", "CaptionActiveBottom", "CaptionInactiveTop", "CaptionInactiveBottom",
    "CaptionText", "CaptionInactiveText", "FrameBorder", "FrameFill", "Face", "FaceText",
    "ButtonTop", "ButtonBottom", "ButtonBorder", "ButtonText",
    "ButtonHotTop", "ButtonHotBottom", "ButtonHotBorder",
    "ButtonPressedTop", "ButtonPressedBottom", "ButtonPressedBorder", "ButtonPressedText",
    "ButtonDisabledTop", "ButtonDisabledBottom", "ButtonDisabledBorder", "ButtonDisabledText",
    "FocusRing", "EditBack", "EditText", "EditBorder", "ListBack", "ListText",
    "HeaderTop", "HeaderBottom", "HeaderText", "HeaderDivider",
    "CaptionButtonHot", "CaptionButtonPressed", "CloseButtonHot", "CloseButtonPressed",
    "CaptionGlyph", "CloseGlyphHot",
]
METRIC_NAMES = ["WindowCornerRadius", "ButtonCornerRadius", "CaptionButtonWidth", "CaptionButtonHeight",
                "Gloss", "CaptionTextBold", "CaptionTextCentred", "CaptionButtonShape"]
KIND_TEXTURE, KIND_MINIMISE, KIND_MAXIMISE, KIND_RESTORE, KIND_CLOSE = 1, 2, 3, 4, 5
FORMAT_BGRA, FORMAT_MASK = 1, 2
GLYPH_SIZES = [10, 14, 20, 28]


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0.0, min(1.0, l)), max(0.0, min(1.0, s)))
    return (round(r * 255), round(g * 255), round(b * 255))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def luminance(c):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def readable(text, *backs, at_least=4.5):
    """The text colour moved towards black or white until it reads on every background."""
    lighter = luminance(text) > sum(luminance(b) for b in backs) / len(backs)
    target = WHITE if lighter else BLACK
    for step in range(0, 21):
        c = mix(text, target, step / 20)
        if all(contrast(c, b) >= at_least for b in backs):
            return c
    return target


def palette(dark, h, s, caption):
    c = {}
    if caption == "deep":
        c["CaptionActiveTop"] = hsl(h, s, 0.50 if not dark else 0.40)
        c["CaptionActiveBottom"] = hsl(h, s, 0.36 if not dark else 0.27)
        c["CaptionText"] = (255, 255, 255)
    elif caption == "light":
        c["CaptionActiveTop"] = hsl(h, s * 0.55, 0.94)
        c["CaptionActiveBottom"] = hsl(h, s * 0.60, 0.82)
        c["CaptionText"] = hsl(h, min(1, s), 0.18)
    else:  # ink
        c["CaptionActiveTop"] = hsl(h, s, 0.22)
        c["CaptionActiveBottom"] = hsl(h, s, 0.12)
        c["CaptionText"] = hsl(h, s, 0.94)
    if dark:
        # Dark chrome (caption, frame, buttons, header, boxes) around a grey face: the program
        # draws some labels' text in its own black, blue and red, which must still read on it.
        c["CaptionInactiveTop"] = hsl(h, s * 0.20, 0.34)
        c["CaptionInactiveBottom"] = hsl(h, s * 0.20, 0.28)
        c["CaptionInactiveText"] = hsl(h, 0.10, 0.75)
        c["Face"] = hsl(h, s * 0.28, 0.78)
        c["FaceText"] = hsl(h, 0.30, 0.08)
        c["ButtonTop"] = hsl(h, s * 0.30, 0.34)
        c["ButtonBottom"] = hsl(h, s * 0.30, 0.24)
        c["ButtonBorder"] = hsl(h, s * 0.45, 0.16)
        c["ButtonText"] = hsl(h, 0.10, 0.95)
        c["ButtonHotTop"] = hsl(h, s * 0.70, 0.44)
        c["ButtonHotBottom"] = hsl(h, s * 0.70, 0.32)
        c["ButtonHotBorder"] = hsl(h, s, 0.20)
        c["ButtonPressedTop"] = hsl(h, s * 0.60, 0.16)
        c["ButtonPressedBottom"] = hsl(h, s * 0.60, 0.24)
        c["ButtonPressedBorder"] = hsl(h, s, 0.12)
        c["ButtonPressedText"] = hsl(h, 0.20, 0.97)
        c["ButtonDisabledTop"] = hsl(h, 0.08, 0.56)
        c["ButtonDisabledBottom"] = hsl(h, 0.08, 0.52)
        c["ButtonDisabledBorder"] = hsl(h, 0.08, 0.45)
        c["ButtonDisabledText"] = hsl(h, 0.05, 0.32)
        c["FocusRing"] = hsl(h, s, 0.72)
        c["EditBack"] = hsl(h, s * 0.25, 0.14)
        c["EditText"] = hsl(h, 0.10, 0.93)
        c["EditBorder"] = hsl(h, s * 0.45, 0.22)
        c["ListBack"] = hsl(h, s * 0.25, 0.16)
        c["ListText"] = hsl(h, 0.10, 0.92)
        c["HeaderTop"] = hsl(h, s * 0.30, 0.32)
        c["HeaderBottom"] = hsl(h, s * 0.30, 0.24)
        c["HeaderText"] = hsl(h, 0.10, 0.94)
        c["HeaderDivider"] = hsl(h, s * 0.30, 0.42)
        c["FrameBorder"] = hsl(h, s * 0.50, 0.08)
    else:
        c["CaptionInactiveTop"] = hsl(h, s * 0.25, 0.80)
        c["CaptionInactiveBottom"] = hsl(h, s * 0.25, 0.72)
        c["CaptionInactiveText"] = hsl(h, 0.15, 0.30)
        c["Face"] = hsl(h, s * 0.60, 0.92)
        c["FaceText"] = hsl(h, 0.30, 0.13)
        c["ButtonTop"] = hsl(h, s * 0.45, 0.98)
        c["ButtonBottom"] = hsl(h, s * 0.55, 0.85)
        c["ButtonBorder"] = hsl(h, s * 0.45, 0.62)
        c["ButtonText"] = hsl(h, 0.30, 0.13)
        c["ButtonHotTop"] = hsl(h, s * 0.80, 0.96)
        c["ButtonHotBottom"] = hsl(h, s * 0.80, 0.83)
        c["ButtonHotBorder"] = hsl(h, s, 0.45)
        c["ButtonPressedTop"] = hsl(h, s * 0.70, 0.72)
        c["ButtonPressedBottom"] = hsl(h, s * 0.70, 0.84)
        c["ButtonPressedBorder"] = hsl(h, s, 0.35)
        c["ButtonPressedText"] = hsl(h, 0.40, 0.10)
        c["ButtonDisabledTop"] = hsl(h, 0.08, 0.93)
        c["ButtonDisabledBottom"] = hsl(h, 0.08, 0.90)
        c["ButtonDisabledBorder"] = hsl(h, 0.08, 0.78)
        c["ButtonDisabledText"] = hsl(h, 0.05, 0.60)
        c["FocusRing"] = hsl(h, s, 0.42)
        c["EditBack"] = hsl(h, s * 0.30, 0.995)
        c["EditText"] = hsl(h, 0.30, 0.10)
        c["EditBorder"] = hsl(h, s * 0.45, 0.62)
        c["ListBack"] = hsl(h, s * 0.30, 0.995)
        c["ListText"] = hsl(h, 0.30, 0.10)
        c["HeaderTop"] = hsl(h, s * 0.35, 0.98)
        c["HeaderBottom"] = hsl(h, s * 0.45, 0.88)
        c["HeaderText"] = hsl(h, 0.30, 0.15)
        c["HeaderDivider"] = hsl(h, s * 0.40, 0.72)
        c["FrameBorder"] = hsl(h, s * 0.60, 0.22 if caption != "light" else 0.55)
    c["FrameFill"] = c["CaptionActiveBottom"]
    top, bottom = c["CaptionActiveTop"], c["CaptionActiveBottom"]
    toward = WHITE if luminance(bottom) < 0.35 else BLACK
    c["CaptionButtonHot"] = mix(bottom, toward, 0.22)
    c["CaptionButtonPressed"] = mix(bottom, toward, 0.40)
    c["CloseButtonHot"] = hsl(356, 0.78, 0.50)
    c["CloseButtonPressed"] = hsl(356, 0.78, 0.38)
    # Texts that must read on their backgrounds.
    c["CaptionText"] = readable(c["CaptionText"], top, bottom)
    c["CaptionInactiveText"] = readable(c["CaptionInactiveText"], c["CaptionInactiveTop"],
                                        c["CaptionInactiveBottom"], at_least=3.0)
    c["CaptionGlyph"] = c["CaptionText"]
    c["CloseGlyphHot"] = WHITE
    c["FaceText"] = readable(c["FaceText"], c["Face"])
    c["ButtonText"] = readable(c["ButtonText"], c["ButtonTop"], c["ButtonBottom"])
    c["ButtonPressedText"] = readable(c["ButtonPressedText"], c["ButtonPressedTop"], c["ButtonPressedBottom"])
    c["ButtonDisabledText"] = readable(c["ButtonDisabledText"], c["ButtonDisabledTop"], at_least=2.2)
    c["EditText"] = readable(c["EditText"], c["EditBack"])
    c["ListText"] = readable(c["ListText"], c["ListBack"])
    c["HeaderText"] = readable(c["HeaderText"], c["HeaderTop"], c["HeaderBottom"])
    return c


def polished_default(c):
    """Skin 20, the program's own look: a calm harbour blue with crisp white surfaces."""
    c.update({
        "CaptionActiveTop": (58, 132, 214), "CaptionActiveBottom": (28, 92, 176),
        "CaptionInactiveTop": (176, 196, 222), "CaptionInactiveBottom": (154, 176, 206),
        "CaptionText": (255, 255, 255), "CaptionInactiveText": (40, 58, 86),
        "FrameBorder": (20, 66, 130), "FrameFill": (28, 92, 176),
        "Face": (236, 243, 251), "FaceText": (24, 38, 60),
        "ButtonTop": (255, 255, 255), "ButtonBottom": (222, 233, 247), "ButtonBorder": (128, 160, 204),
        "ButtonText": (24, 38, 60),
        "ButtonHotTop": (240, 248, 255), "ButtonHotBottom": (196, 222, 250), "ButtonHotBorder": (52, 124, 210),
        "ButtonPressedTop": (160, 196, 238), "ButtonPressedBottom": (198, 222, 248),
        "ButtonPressedBorder": (28, 92, 176), "ButtonPressedText": (12, 30, 58),
        "ButtonDisabledTop": (240, 242, 245), "ButtonDisabledBottom": (232, 235, 240),
        "ButtonDisabledBorder": (200, 207, 216), "ButtonDisabledText": (146, 154, 166),
        "FocusRing": (40, 110, 200),
        "EditBack": (255, 255, 255), "EditText": (16, 28, 46), "EditBorder": (136, 166, 206),
        "ListBack": (255, 255, 255), "ListText": (16, 28, 46),
        "HeaderTop": (250, 252, 255), "HeaderBottom": (220, 231, 245), "HeaderText": (24, 44, 74),
        "HeaderDivider": (176, 196, 224),
        "CaptionButtonHot": (82, 148, 224), "CaptionButtonPressed": (20, 70, 140),
        "CloseButtonHot": (226, 56, 64), "CloseButtonPressed": (176, 34, 44),
        "CaptionGlyph": (255, 255, 255), "CloseGlyphHot": (255, 255, 255),
    })


def texture(kind, dark):
    """A small straight-alpha BGRA tile laid over the caption: light marks on the gradient."""
    w, h = {"none": (1, 1), "fine": (4, 4), "grid": (12, 12), "dots": (12, 12), "diagonal": (16, 16),
            "waves": (48, 24), "leaves": (32, 24), "hearts": (24, 24), "stars": (48, 32),
            "clouds": (96, 32)}[kind]
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            a = 0.0
            if kind == "fine":
                a = 0.10 if (y % 2 == 0) else 0.0
            elif kind == "grid":
                a = 0.12 if x % 12 == 0 or y % 12 == 0 else 0.0
            elif kind == "dots":
                d = math.hypot(x - 6, y - 6)
                a = max(0.0, min(1.0, 2.2 - d)) * 0.22
            elif kind == "diagonal":
                a = 0.12 if (x + y) % 16 < 5 else 0.0
            elif kind == "waves":
                yy = 12 + 5 * math.sin(2 * math.pi * x / w)
                a = max(0.0, 1.0 - abs(y - yy) / 1.6) * 0.22
            elif kind == "leaves":
                d = math.hypot((x - 16) / 1.6, y - 12)
                a = 0.16 if 5 < d < 7 else 0.0
            elif kind == "hearts":
                u, v = (x - 12) / 6.0, (12 - y) / 6.0
                f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
                a = 0.16 if f < 0 else 0.0
            elif kind == "stars":
                for sx, sy, r in ((7, 6, 1.3), (30, 20, 1.0), (40, 5, 0.8), (18, 27, 0.9)):
                    a = max(a, max(0.0, 1.0 - math.hypot(x - sx, y - sy) / (r + 0.5)) * 0.55)
            elif kind == "clouds":
                v = 0.0
                for cx, cy, r in ((20, 22, 10), (34, 18, 12), (48, 24, 9), (74, 10, 8), (86, 14, 7)):
                    v = max(v, 1.0 - math.hypot(x - cx, (y - cy) * 1.4) / r)
                a = max(0.0, min(1.0, v * 3)) * 0.12
            shade = 255
            row += bytes((shade, shade, shade, round(a * 255)))
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def glyph(kind, size, stroke):
    """A caption-button glyph as an 8-bit coverage mask, strokes smoothed by 4x4 supersampling."""
    s = size
    t = max(1.0, stroke * s / 14.0)
    m = s * 0.2
    segments = []
    if kind == KIND_MINIMISE:
        y = s - m - t / 2
        segments = [((m, y), (s - m, y))]
    elif kind == KIND_MAXIMISE:
        a, b = m + t / 2, s - m - t / 2
        segments = [((a, a), (b, a)), ((b, a), (b, b)), ((b, b), (a, b)), ((a, b), (a, a)), ((a, a + t), (b, a + t))]
    elif kind == KIND_RESTORE:
        o = s * 0.18
        a, b = m + t / 2, s - m - t / 2 - o
        segments = [((a, a + o), (b, a + o)), ((b, a + o), (b, b + o)), ((b, b + o), (a, b + o)), ((a, b + o), (a, a + o)),
                    ((a + o, a), (b + o, a)), ((b + o, a), (b + o, b)), ((a + o, a), (a + o, a + o)), ((b + o, b), (b, b))]
    else:
        segments = [((m, m), (s - m, s - m)), ((s - m, m), (m, s - m))]

    def distance(px, py, seg):
        (ax, ay), (bx, by) = seg
        dx, dy = bx - ax, by - ay
        k = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)
        k = max(0.0, min(1.0, k))
        return math.hypot(px - ax - k * dx, py - ay - k * dy)

    out = bytearray()
    for y in range(s):
        for x in range(s):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if any(distance(px, py, seg) <= t / 2 for seg in segments):
                        hits += 1
            out.append(round(hits * 255 / 16))
    return bytes(out)


def colour_value(rgb):
    r, g, b = rgb
    return r | g << 8 | b << 16


def body(number, theme):
    name, dark, h, s, caption, gloss, corner, button_radius, shape, tex, stroke, centred = theme
    c = palette(dark, h, s, caption)
    if number == DEFAULT_SKIN:
        polished_default(c)
    # The program's own label texts (black, blue, red) stand on the face in every skin.
    for own, at_least in ((BLACK, 7.0), ((0, 0, 255), 4.0), ((255, 0, 0), 2.2)):
        assert contrast(own, c["Face"]) >= at_least, (name, own, c["Face"], contrast(own, c["Face"]))
    metrics = {"WindowCornerRadius": corner, "ButtonCornerRadius": button_radius,
               "CaptionButtonWidth": 30 if shape != 2 else 22, "CaptionButtonHeight": 20 if shape != 2 else 18,
               "Gloss": gloss, "CaptionTextBold": 1,
               "CaptionTextCentred": 1 if centred else 0, "CaptionButtonShape": shape}
    pictures = []
    if tex != "none":
        w, hh, pixels = texture(tex, dark)
        pictures.append((KIND_TEXTURE, FORMAT_BGRA, w, hh, pixels))
    for kind in (KIND_MINIMISE, KIND_MAXIMISE, KIND_RESTORE, KIND_CLOSE):
        for size in GLYPH_SIZES:
            pictures.append((kind, FORMAT_MASK, size, size, glyph(kind, size, stroke)))
    out = bytearray(b"RSKN")
    out += struct.pack("<HHHHI", 1, len(COLOUR_NAMES), len(METRIC_NAMES), len(pictures), 0)
    out += name.encode("ascii").ljust(32, b"\0")[:32]
    for key in COLOUR_NAMES:
        out += struct.pack("<I", colour_value(c[key]))
    for key in METRIC_NAMES:
        out += struct.pack("<H", metrics[key])
    for kind, fmt, w, hh, pixels in pictures:
        out += struct.pack("<BBHHH", kind, fmt, w, hh, 0) + pixels
    return bytes(out)


def skin_file(body_bytes):
    packed = lzma.compress(body_bytes, format=lzma.FORMAT_ALONE,
                           filters=[{"id": lzma.FILTER_LZMA1, "preset": 9, "dict_size": 0x00800000,
                                     "lc": 3, "lp": 0, "pb": 2}])
    props, stream = packed[:5], packed[13:]
    assert props == b"\x5d\x00\x00\x80\x00", props
    return b".SHE\0\x03" + struct.pack("<I", len(body_bytes)) + props + stream


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "skins")
    os.makedirs(out_dir, exist_ok=True)
    assert len(THEMES) == 33
    for number, theme in enumerate(THEMES, start=1):
        data = skin_file(body(number, theme))
        with open(os.path.join(out_dir, "skin%02d.she" % number), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
