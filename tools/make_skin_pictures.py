#!/usr/bin/env python3
"""Draws the pictures of the skinned message boxes as 32-bit PNG files with alpha.

    close.png        38x18  white X with a dark grey edge, centred at about (18, 8)
    check_mark.png   13x12  green tick (about 0x5A8F09) on a transparent ground
    arrow_up.png      7x4   black triangle pointing up (and arrow_down.png)
    arrow_left.png    4x7   black triangle pointing left (and arrow_right.png)

Writes them into assets/ (or the folder given). Only the Python standard library is used;
edges are smoothed by 4x4 supersampling.
    python3 tools/make_skin_pictures.py [folder]
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) bytes."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def blend(dst, src):
    """Source-over of straight-alpha colours (floats 0..1)."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * sa + d * da * (1 - sa)) / a
    return (mix(sr, dr), mix(sg, dg), mix(sb, db), a)


def render(width, height, layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b)) painted in order, supersampled."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    c = (0.0, 0.0, 0.0, 0.0)
                    for inside, rgb in layers:
                        if inside(x, y):
                            c = blend(c, (rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1.0))
                    # Average premultiplied, then divide: no dark fringes.
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                rgb = [round(acc[i] / acc[3] * 255) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.append((rgb[0], rgb[1], rgb[2], round(a * 255)))
        rows.append(row)
    return rows


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def close_picture():
    # Two strokes of an X about 11x11, centred at (18.5, 8.5).
    cx, cy, half = 18.5, 8.5, 5.0
    strokes = [(cx - half, cy - half, cx + half, cy + half), (cx - half, cy + half, cx + half, cy - half)]

    def within(width):
        return lambda x, y: any(segment_distance(x, y, *s) <= width for s in strokes)

    return render(38, 18, [(within(2.4), (0x52, 0x52, 0x52)), (within(1.6), (0x5D, 0x5D, 0x5D)),
                           (within(1.0), (0xFF, 0xFF, 0xFF))])


def check_mark():
    strokes = [(2.0, 6.5, 5.0, 9.5), (5.0, 9.5, 11.0, 2.5)]
    inside = lambda x, y: any(segment_distance(x, y, *s) <= 1.4 for s in strokes)
    return render(13, 12, [(inside, (0x5A, 0x8F, 0x09))])


def triangle(width, height, direction):
    def inside(x, y):
        if direction == "up":
            # apex at top centre, base along the bottom
            return y >= 0 and y <= height and abs(x - width / 2) <= (y / height) * (width / 2)
        if direction == "down":
            return y >= 0 and y <= height and abs(x - width / 2) <= ((height - y) / height) * (width / 2)
        if direction == "left":
            return x >= 0 and x <= width and abs(y - height / 2) <= (x / width) * (height / 2)
        return x >= 0 and x <= width and abs(y - height / 2) <= ((width - x) / width) * (height / 2)

    return render(width, height, [(inside, (0, 0, 0))])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    pictures = {
        "close.png": (38, 18, close_picture()),
        "check_mark.png": (13, 12, check_mark()),
        "arrow_up.png": (7, 4, triangle(7, 4, "up")),
        "arrow_down.png": (7, 4, triangle(7, 4, "down")),
        "arrow_left.png": (4, 7, triangle(4, 7, "left")),
        "arrow_right.png": (4, 7, triangle(4, 7, "right")),
    }
    for name, (w, h, rows) in pictures.items():
        write_png(os.path.join(folder, name), w, h, rows)
        print(os.path.join(folder, name))


if __name__ == "__main__":
    main()
