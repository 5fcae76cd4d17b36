#!/usr/bin/env python3
"""Draws Brimwald's interface sprites into data/ui/ and writes data/ui/sprites.json.

Run from anywhere: `python3 tools/ui/make_sprites.py`. Only the standard library is used: shapes are signed
distance functions, anti-aliased by their distance to the edge, composited in straight alpha and written as
8-bit RGBA PNG files. The output is committed, so the game never needs this script to run.

Two kinds of sprite:
- neutral ones (panel, button, arrows, joystick) are white and grey so that an image's colour tints them;
- coloured ones (stars, coin, lock, ability icons, dark panel) are drawn with a white tint.
The manifest gives each sprite its file, its nine-slice border (pixels of the file: left, bottom, right, top)
and its pixels per canvas unit (2: the files are drawn at twice the canvas resolution for sharp edges).
"""
import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "ui"))


# ---------------------------------------------------------------- raster

class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, sdf, color, grow=0.0):
        """Composites `color` (r, g, b, a or a function of (x, y) giving one) where sdf(x, y) - grow < 0."""
        w, h = self.w, self.h
        for j in range(h):
            y = h - 1 - j + 0.5  # y up, like the game's screen
            row = j * w
            for i in range(w):
                x = i + 0.5
                d = sdf(x, y) - grow
                cover = 0.5 - d
                if cover <= 0:
                    continue
                if cover > 1:
                    cover = 1.0
                c = color(x, y) if callable(color) else color
                a = c[3] * cover
                if a <= 0:
                    continue
                p = self.px[row + i]
                out_a = a + p[3] * (1 - a)
                for k in range(3):
                    p[k] = (c[k] * a + p[k] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def png(self, path):
        raw = bytearray()
        for j in range(self.h):
            raw.append(0)
            for i in range(self.w):
                p = self.px[j * self.w + i]
                raw.extend(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                    chunk(b"IEND", b""))


# ---------------------------------------------------------------- shapes (signed distance, pixels)

def rounded_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for k in range(n):
            ax, ay = points[k]
            bx, by = points[k - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -d if inside else d
    return f


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def vertical(top, bottom, y0, y1):
    """A colour running from `bottom` at y0 to `top` at y1."""
    def c(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(bottom[k] + (top[k] - bottom[k]) * t for k in range(4))
    return c


# ---------------------------------------------------------------- the sprites

S = 128  # icon size
GOLD = (1.0, 0.80, 0.22, 1)
GOLD_DARK = (0.62, 0.36, 0.05, 1)
INK = (0.09, 0.10, 0.14, 1)


def panel():
    im = Image(96, 96)
    im.paint(rounded_box(48, 47, 46, 46, 26), (0.0, 0.0, 0.0, 0.35))                       # soft shadow
    im.paint(rounded_box(48, 49, 45, 45, 24), (0.55, 0.57, 0.62, 1))                       # rim
    im.paint(rounded_box(48, 49, 41, 41, 20), vertical((1, 1, 1, 1), (0.9, 0.91, 0.93, 1), 8, 90))
    return im


def panel_dark():
    im = Image(96, 96)
    im.paint(rounded_box(48, 47, 46, 46, 26), (0.0, 0.0, 0.0, 0.45))
    im.paint(rounded_box(48, 49, 45, 45, 24), (0.86, 0.70, 0.36, 1))
    im.paint(rounded_box(48, 49, 41, 41, 20), vertical((0.16, 0.18, 0.25, 0.97), (0.09, 0.10, 0.15, 0.97), 8, 90))
    return im


def button():
    im = Image(96, 96)
    im.paint(rounded_box(48, 44, 45, 42, 22), (0.0, 0.0, 0.0, 0.45))                       # lip below
    im.paint(rounded_box(48, 50, 45, 42, 22), (0.50, 0.50, 0.52, 1))                       # rim
    im.paint(rounded_box(48, 50, 41, 38, 18), vertical((1, 1, 1, 1), (0.80, 0.80, 0.82, 1), 14, 88))
    im.paint(rounded_box(48, 74, 34, 10, 9), (1, 1, 1, 0.35))                              # gloss
    return im


def button_round():
    im = Image(S, S)
    im.paint(circle(64, 60, 60), (0, 0, 0, 0.4))
    im.paint(circle(64, 66, 58), (0.5, 0.5, 0.52, 1))
    im.paint(circle(64, 66, 53), vertical((1, 1, 1, 1), (0.80, 0.80, 0.82, 1), 14, 118))
    return im


def star(filled):
    im = Image(S, S)
    pts = star_points(64, 62, 60, 25)
    if filled:
        im.paint(polygon(star_points(64, 58, 60, 25)), (0, 0, 0, 0.35))
        im.paint(polygon(pts), GOLD_DARK)
        im.paint(polygon(pts), vertical((1.0, 0.93, 0.45, 1), (1.0, 0.68, 0.10, 1), 10, 120), grow=-6)
        im.paint(polygon(star_points(58, 76, 18, 7)), (1, 1, 1, 0.45))
    else:
        im.paint(polygon(pts), (0.72, 0.74, 0.80, 1))
        im.paint(polygon(pts), (0.16, 0.17, 0.22, 0.92), grow=-6)
    return im


def lock():
    im = Image(S, S)
    im.paint(subtract(rounded_box(64, 86, 30, 34, 30), rounded_box(64, 86, 18, 22, 18)), (0.66, 0.68, 0.74, 1))
    im.paint(rounded_box(64, 44, 44, 36, 10), (0.36, 0.28, 0.10, 1))
    im.paint(rounded_box(64, 44, 39, 31, 7), vertical((1.0, 0.86, 0.40, 1), (0.85, 0.58, 0.12, 1), 10, 80))
    im.paint(union(circle(64, 50, 9), rounded_box(64, 34, 4, 12, 3)), (0.25, 0.18, 0.06, 1))
    return im


def coin():
    im = Image(S, S)
    im.paint(circle(64, 60, 60), (0, 0, 0, 0.35))
    im.paint(circle(64, 64, 60), GOLD_DARK)
    im.paint(circle(64, 64, 54), vertical((1.0, 0.92, 0.45, 1), (0.96, 0.66, 0.12, 1), 10, 118))
    im.paint(ring(64, 64, 40, 5), (0.80, 0.52, 0.08, 1))
    im.paint(polygon([(64, 94), (84, 64), (64, 34), (44, 64)]), (0.80, 0.52, 0.08, 1))      # a diamond stamp
    im.paint(polygon([(64, 86), (77, 64), (64, 42), (51, 64)]), (1.0, 0.90, 0.5, 1))
    return im


def heart():
    im = Image(S, S)
    shape = union(circle(44, 78, 28), circle(84, 78, 28), polygon([(17, 72), (111, 72), (64, 12)]))
    im.paint(shape, (0.45, 0.04, 0.08, 1))
    im.paint(shape, vertical((1.0, 0.42, 0.45, 1), (0.82, 0.08, 0.14, 1), 14, 104), grow=-6)
    im.paint(circle(42, 86, 9), (1, 1, 1, 0.5))
    return im


def bolt():
    im = Image(S, S)
    pts = [(74, 122), (26, 58), (58, 58), (44, 6), (102, 74), (68, 74), (88, 122)]
    im.paint(polygon(pts), (0.30, 0.38, 0.02, 1))
    im.paint(polygon(pts), vertical((0.95, 1.0, 0.45, 1), (0.55, 0.85, 0.10, 1), 6, 122), grow=-5)
    return im


def drop():
    im = Image(S, S)
    shape = union(circle(64, 48, 38), polygon([(30, 62), (98, 62), (64, 124)]))
    im.paint(shape, (0.05, 0.16, 0.45, 1))
    im.paint(shape, vertical((0.55, 0.78, 1.0, 1), (0.14, 0.36, 0.92, 1), 10, 120), grow=-6)
    im.paint(circle(50, 56, 9), (1, 1, 1, 0.55))
    return im


def bubbles():
    im = Image(S, S)
    for cx, cy, r in ((50, 42, 32), (92, 80, 22), (56, 104, 14)):
        im.paint(circle(cx, cy, r), (0.04, 0.30, 0.38, 1))
        im.paint(circle(cx, cy, r - 5), (0.45, 0.88, 0.95, 1))
        im.paint(circle(cx - r * 0.35, cy + r * 0.35, r * 0.25), (1, 1, 1, 0.6))
    return im


def flame():
    im = Image(S, S)
    outer = union(circle(64, 46, 38), polygon([(27, 54), (101, 54), (70, 124), (60, 96)]))
    im.paint(outer, (0.55, 0.12, 0.02, 1))
    im.paint(outer, vertical((1.0, 0.78, 0.2, 1), (0.95, 0.28, 0.05, 1), 10, 120), grow=-6)
    im.paint(union(circle(64, 40, 18), polygon([(47, 44), (81, 44), (66, 84)])), (1.0, 0.95, 0.6, 1))
    return im


def chevron(direction):
    im = Image(S, S)
    pts = [(44, 16), (96, 64), (44, 112), (26, 94), (60, 64), (26, 34)]
    if direction < 0:
        pts = [(S - x, y) for x, y in pts]
    im.paint(polygon(pts), (1, 1, 1, 1))
    return im


def double_chevron():
    im = Image(S, S)
    for dx in (-20, 20):
        im.paint(polygon([(44 + dx, 24), (84 + dx, 64), (44 + dx, 104), (30 + dx, 90), (56 + dx, 64), (30 + dx, 38)]),
                 (1, 1, 1, 1))
    return im


def back_arrow():
    im = Image(S, S)
    im.paint(union(polygon([(14, 64), (58, 108), (58, 20)]), rounded_box(78, 64, 38, 12, 6)), (1, 1, 1, 1))
    return im


def play_icon():
    im = Image(S, S)
    im.paint(polygon([(34, 18), (110, 64), (34, 110)]), (1, 1, 1, 1))
    return im


def gear():
    im = Image(S, S)
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        teeth.append(polygon([(64 + ca * 30 - sa * 11, 64 + sa * 30 + ca * 11), (64 + ca * 58 - sa * 9, 64 + sa * 58 + ca * 9),
                              (64 + ca * 58 + sa * 9, 64 + sa * 58 - ca * 9), (64 + ca * 30 + sa * 11, 64 + sa * 30 - ca * 11)]))
    im.paint(subtract(union(circle(64, 64, 44), *teeth), circle(64, 64, 18)), (1, 1, 1, 1))
    return im


def bag():
    im = Image(S, S)
    im.paint(ring(64, 88, 22, 9), (1, 1, 1, 1))
    im.paint(rounded_box(64, 50, 48, 38, 10), (1, 1, 1, 1))
    return im


def joystick():
    im = Image(S, S)
    im.paint(circle(64, 64, 62), (1, 1, 1, 0.28))
    im.paint(ring(64, 64, 58, 6), (1, 1, 1, 0.9))
    return im


def knob():
    im = Image(S, S)
    im.paint(circle(64, 60, 60), (0, 0, 0, 0.35))
    im.paint(circle(64, 64, 58), vertical((1, 1, 1, 1), (0.78, 0.80, 0.84, 1), 6, 122))
    return im


def flag():
    im = Image(S, S)
    im.paint(rounded_box(30, 64, 6, 58, 3), (0.85, 0.86, 0.9, 1))
    im.paint(polygon([(36, 120), (112, 96), (36, 70)]), (1, 1, 1, 1))
    return im


def hint():
    im = Image(S, S)
    im.paint(circle(64, 64, 60), (1, 1, 1, 1))
    im.paint(union(circle(64, 94, 10), rounded_box(64, 50, 9, 28, 5)), (0.12, 0.13, 0.18, 1))
    return im


def cross():
    im = Image(S, S)
    a = rounded_box(64, 64, 56, 12, 8)
    b = rounded_box(64, 64, 12, 56, 8)

    def rot(f):
        c = math.cos(math.pi / 4)
        return lambda x, y: f(64 + (x - 64) * c - (y - 64) * c, 64 + (x - 64) * c + (y - 64) * c)
    im.paint(union(rot(a), rot(b)), (1, 1, 1, 1))
    return im


def white():
    im = Image(8, 8)
    im.paint(lambda x, y: -1, (1, 1, 1, 1))
    return im


# name: (drawing, nine-slice border in file pixels or None)
SPRITES = {
    "panel": (panel, 32), "panel_dark": (panel_dark, 32), "button": (button, 30), "button_round": (button_round, None),
    "star_full": (lambda: star(True), None), "star_empty": (lambda: star(False), None),
    "lock": (lock, None), "coin": (coin, None),
    "icon_health": (heart, None), "icon_stamina": (bolt, None), "icon_mana": (drop, None), "icon_lung": (bubbles, None),
    "icon_fire": (flame, None),
    "arrow_left": (lambda: chevron(-1), None), "arrow_right": (lambda: chevron(1), None),
    "back": (back_arrow, None), "play": (play_icon, None), "gear": (gear, None), "shop": (bag, None),
    "joystick": (joystick, None), "knob": (knob, None), "skip": (double_chevron, None), "flag": (flag, None),
    "hint": (hint, None), "close": (cross, None), "white": (white, 2),
}
# Names the scenes use for the same pictures.
ALIASES = {
    "board": "panel_dark", "popup": "panel_dark", "dialogue_panel": "panel_dark", "round_button": "button_round",
    "continue": "arrow_right", "firemode": "icon_fire", "fire": "icon_fire", "interact": "hint", "start": "flag", "finish": "flag",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    manifest = {"comment": "Made by tools/ui/make_sprites.py; border is left, bottom, right, top in file pixels.",
                "sprites": {}}
    for name, (draw, border) in sorted(SPRITES.items()):
        draw().png(os.path.join(OUT, name + ".png"))
        entry = {"file": name + ".png", "pixelsPerUnit": 2}
        if border:
            entry["border"] = [border] * 4
        manifest["sprites"][name] = entry
        print("ui: " + name, file=sys.stderr)
    for alias, name in sorted(ALIASES.items()):
        manifest["sprites"][alias] = dict(manifest["sprites"][name])
    with open(os.path.join(OUT, "sprites.json"), "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
