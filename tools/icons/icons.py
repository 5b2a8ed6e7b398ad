#!/usr/bin/env python3
"""Draws the game's interface icons from shapes and writes them as PNG files.

Each icon is a signed-distance shape (negative inside) rendered white with a thin dark rim, so
it reads on the dark hint pills and on light panels alike. Run from the repository root:
    tools/icons/icons.py            writes assets/textures/icon_*.png
Needs only Python's standard library.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 4  # supersamples per pixel side, for smooth edges
RIM = 1.6    # width of the dark rim, in pixels of the 64-pixel icon
FILL = (255, 255, 255)
RIM_COLOR = (40, 30, 25)


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def rounded_box(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def finger(px, py):
    """A hand pointing up with its index finger: the finger to the left of centre, three folded
    fingers as knuckles beside it and the thumb tucked across the palm, so it reads as a tap."""
    index = capsule(px, py, 23, 8, 23, 36, 6.2)
    palm = rounded_box(px, py, 16, 30, 51, 59, 9)
    knuckles = min(capsule(px, py, 32.5, 33, 32.5, 40, 5.4),
                   capsule(px, py, 40.5, 34, 40.5, 41, 5.4),
                   capsule(px, py, 47.5, 36, 47.5, 43, 4.8))
    thumb = capsule(px, py, 13, 44, 27, 50, 5.6)
    shape = min(index, palm, knuckles, thumb)
    # Creases drawn inside the shape: between the folded fingers and along the thumb's top.
    creases = min(capsule(px, py, 36.5, 32, 36.5, 39, 0.0),
                  capsule(px, py, 44.2, 33.5, 44.2, 40, 0.0),
                  capsule(px, py, 18, 43.5, 28, 45.5, 0.0))
    return shape, creases


def gear(px, py):
    """A gear of eight teeth round a hole, for the settings button: a ring out to the root
    circle and teeth out to the tip circle whose sides lean in a little towards the tip."""
    x, y = px - SIZE / 2, py - SIZE / 2
    r = math.hypot(x, y)
    teeth, root, tip, hole = 8, 20.5, 28.5, 8.0
    pitch = 2 * math.pi / teeth
    a = abs((math.atan2(y, x) + pitch / 2) % pitch - pitch / 2)  # from the nearest tooth's middle
    t = max(0.0, min(1.0, (r - root) / (tip - root)))
    half = pitch * (0.29 - 0.09 * t)  # the tooth's half-angle at this radius
    tooth = max(r - tip, (a - half) * r)  # across the tooth, as an arc length
    shape = max(min(r - root, tooth), hole - r)
    return shape, 1e9  # no creases


def disc(px, py):
    """A round backdrop for a button, tinted by the interface."""
    return math.hypot(px - SIZE / 2, py - SIZE / 2) - 31.0, 1e9


def render(shape):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for x in range(SIZE):
            fill = rim = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    d, crease = shape(px, py)
                    if d < -RIM and crease > RIM * 0.35:
                        fill += 1
                    elif d < 0:
                        rim += 1
            n = SAMPLES * SAMPLES
            alpha = (fill + rim) / n
            if alpha > 0:
                mix = fill / (fill + rim)
                color = [round(f * mix + r * (1 - mix)) for f, r in zip(FILL, RIM_COLOR)]
            else:
                color = [0, 0, 0]
            row += bytes(color + [round(alpha * 255)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


ICONS = {"icon_finger.png": finger, "icon_gear.png": gear, "button_round.png": disc}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/textures"
    for name, shape in ICONS.items():
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(png(render(shape)))
        print("wrote", path)


if __name__ == "__main__":
    main()
