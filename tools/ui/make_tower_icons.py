#!/usr/bin/env python3
"""Draws the tower-defence sidebar's tower icons into data/ui/td/ (one PNG per tower, named as the towers'
level data name their icon: td/laser, td/rocket, ...).

Run from anywhere: `python3 tools/ui/make_tower_icons.py`. It draws with the raster and the signed-distance shapes
of make_sprites.py (standard library only); the output is committed. The files are found by name (td/NAME.png
under data/ui), so they need no manifest entry.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_sprites import Image, circle, polygon, ring, rounded_box, star_points, union, vertical  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "ui", "td"))
S = 128
SHADOW = (0, 0, 0, 0.35)


def base(im, colour):
    """The round plinth every tower stands on."""
    im.paint(rounded_box(64, 22, 46, 14, 10), SHADOW)
    im.paint(rounded_box(64, 26, 44, 13, 9), (0.28, 0.31, 0.36, 1))
    im.paint(rounded_box(64, 28, 40, 9, 7), (colour[0] * 0.6, colour[1] * 0.6, colour[2] * 0.6, 1))


def laser():
    im = Image(S, S)
    base(im, (0.2, 0.85, 1.0))
    im.paint(rounded_box(64, 48, 10, 14, 4), (0.75, 0.85, 0.95, 1))
    im.paint(circle(64, 72, 24), (0.05, 0.3, 0.45, 1))
    im.paint(circle(64, 72, 19), vertical((0.75, 0.98, 1.0, 1), (0.15, 0.7, 0.95, 1), 52, 92))
    im.paint(rounded_box(96, 96, 26, 4, 3), (0.85, 1.0, 1.0, 0.9))      # the beam
    im.paint(circle(121, 96, 6), (1, 1, 1, 0.9))
    return im


def rocket():
    im = Image(S, S)
    base(im, (1.0, 0.55, 0.15))
    body = union(rounded_box(64, 66, 13, 30, 10), polygon([(51, 86), (77, 86), (64, 116)]))
    im.paint(body, (0.45, 0.2, 0.03, 1))
    im.paint(body, vertical((1.0, 0.75, 0.35, 1), (0.95, 0.45, 0.1, 1), 36, 116), grow=-4)
    im.paint(polygon([(51, 40), (36, 34), (51, 62)]), (0.8, 0.3, 0.08, 1))  # fins
    im.paint(polygon([(77, 40), (92, 34), (77, 62)]), (0.8, 0.3, 0.08, 1))
    im.paint(circle(64, 74, 6), (0.25, 0.45, 0.6, 1))
    return im


def mortar():
    im = Image(S, S)
    base(im, (0.55, 0.5, 0.45))
    im.paint(rounded_box(64, 46, 30, 12, 8), (0.35, 0.33, 0.3, 1))
    barrel = polygon([(46, 50), (70, 50), (98, 92), (80, 104)])
    im.paint(barrel, (0.2, 0.2, 0.22, 1))
    im.paint(barrel, vertical((0.7, 0.68, 0.64, 1), (0.45, 0.43, 0.4, 1), 50, 104), grow=-4)
    im.paint(circle(96, 110, 9), (0.15, 0.15, 0.15, 1))                 # a shell leaving
    return im


def frost():
    im = Image(S, S)
    base(im, (0.55, 0.8, 1.0))
    flake = []
    for k in range(6):
        a = k * math.pi / 3
        ca, sa = math.cos(a), math.sin(a)
        flake.append(polygon([(70 - 4 * sa + 0 * ca, 70 + 4 * ca), (70 + 4 * sa, 70 - 4 * ca),
                              (70 + 34 * ca + 4 * sa - 6, 70 + 34 * sa - 4 * ca), (70 + 34 * ca - 4 * sa - 6, 70 + 34 * sa + 4 * ca)]))
    shape = union(*flake, circle(64, 70, 10))
    im.paint(shape, (0.1, 0.3, 0.5, 1), grow=3)
    im.paint(shape, vertical((1.0, 1.0, 1.0, 1), (0.6, 0.85, 1.0, 1), 36, 104))
    return im


def mint():
    im = Image(S, S)
    base(im, (1.0, 0.85, 0.2))
    for cy in (46, 58, 70):
        im.paint(rounded_box(64, cy, 30, 7, 6), (0.55, 0.38, 0.05, 1))
        im.paint(rounded_box(64, cy + 1, 28, 5, 5), (0.98, 0.78, 0.25, 1))
    im.paint(circle(64, 96, 22), (0.55, 0.38, 0.05, 1))
    im.paint(circle(64, 96, 18), vertical((1.0, 0.93, 0.5, 1), (0.95, 0.65, 0.12, 1), 78, 114))
    im.paint(ring(64, 96, 11, 3), (0.8, 0.52, 0.08, 1))
    return im


def tempest():
    im = Image(S, S)
    base(im, (0.8, 0.3, 1.0))
    im.paint(circle(64, 80, 34), (0.25, 0.08, 0.35, 1))
    im.paint(circle(64, 80, 30), vertical((0.85, 0.6, 1.0, 1), (0.5, 0.15, 0.7, 1), 50, 110))
    pts = [(70, 112), (48, 78), (62, 78), (54, 48), (82, 86), (68, 86), (78, 112)]
    im.paint(polygon(pts), (0.35, 0.25, 0.02, 1), grow=2)
    im.paint(polygon(pts), vertical((1.0, 1.0, 0.6, 1), (1.0, 0.8, 0.2, 1), 48, 112))
    for sx, sy in ((30, 100), (100, 104), (96, 58)):
        im.paint(polygon(star_points(sx, sy, 7, 3, 4)), (1, 1, 1, 0.85))
    return im


ICONS = {"laser": laser, "rocket": rocket, "mortar": mortar, "frost": frost, "mint": mint, "tempest": tempest}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in sorted(ICONS.items()):
        draw().png(os.path.join(OUT, name + ".png"))
        print("ui: td/" + name, file=sys.stderr)


if __name__ == "__main__":
    main()
