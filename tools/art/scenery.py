"""Scenery for the story levels, the race and the tutorial: pines, leafy trees, boulders and cliff crags, standing
on their foot (y = 0) with a little below it so they sit on a slope; the volcano's burnt trees and dark rocks; the
canyon's red sandstone boulders, hoodoos and dry shrubs. Each is one mesh (one draw)."""
import math
import random

from gltf import Mesh, Model, add, shade


def _jitter(rng, amount):
    return (rng.uniform(-amount, amount), rng.uniform(-amount * 0.5, amount * 0.5), rng.uniform(-amount, amount))


def pine(seed, trunk=(0.42, 0.28, 0.16), needles=(0.16, 0.42, 0.2)):
    rng = random.Random(seed)
    m = Mesh("pine")
    height = rng.uniform(6.0, 8.5)
    m.cylinder((0, -0.5, 0), height * 0.35, 0.28, trunk, sides=6, top_radius=0.2)
    tiers = 3 + (seed % 2)
    for k in range(tiers):
        t = k / tiers
        base = height * (0.22 + 0.62 * t)
        radius = 2.0 * (1.0 - 0.62 * t) * rng.uniform(0.9, 1.1)
        m.cone((0, base, 0), (0, base + height * 0.42, 0), radius, shade(needles, 0.85 + 0.25 * t), sides=7)
    return m


def leafy(seed, trunk=(0.45, 0.3, 0.18), leaves=(0.3, 0.55, 0.2)):
    rng = random.Random(seed)
    m = Mesh("tree")
    height = rng.uniform(3.5, 5.0)
    m.cylinder((0, -0.5, 0), height + 0.5, 0.3, trunk, sides=6, top_radius=0.18)
    for k in range(3 + seed % 2):
        offset = (rng.uniform(-1.2, 1.2), height + rng.uniform(-0.3, 1.2), rng.uniform(-1.2, 1.2))
        m.sphere(offset, rng.uniform(1.5, 2.2), shade(leaves, rng.uniform(0.85, 1.15)), rings=4, sides=7,
                 squash=(1.0, 0.8, 1.0))
    return m


def dead_tree(seed, colour=(0.18, 0.15, 0.13)):
    rng = random.Random(seed)
    m = Mesh("dead_tree")
    height = rng.uniform(4.0, 6.0)
    m.cylinder((0, -0.5, 0), height, 0.25, colour, sides=5, top_radius=0.08)
    for k in range(4):
        y = height * rng.uniform(0.4, 0.85)
        a = rng.uniform(0, 2 * math.pi)
        length = rng.uniform(1.0, 2.0)
        m.cone((0, y, 0), (math.cos(a) * length, y + length * 0.7, math.sin(a) * length), 0.1, colour, sides=4)
    return m


def boulder(seed, colour=(0.52, 0.5, 0.47), size=1.0, sides=7, rings=4):
    """A lumpy rock: a ball whose points are pushed in and out, wider than tall."""
    rng = random.Random(seed)
    m = Mesh("rock")
    radius = size * rng.uniform(1.0, 1.6)
    m.sphere((0, radius * 0.35, 0), radius, colour, rings=rings, sides=sides, squash=(1.1, 0.75, 1.0))
    # Push every corner in or out, the same corner by the same amount (the mesh stays closed).
    moved = {}
    for i, p in enumerate(m.positions):
        key = (round(p[0], 4), round(p[1], 4), round(p[2], 4))
        if key not in moved:
            moved[key] = add(p, _jitter(rng, radius * 0.22))
        m.positions[i] = moved[key]
    # Faces keep their colour; their normals follow the new corners.
    from gltf import cross, norm, sub
    for t in range(0, len(m.positions), 3):
        a, b, c = m.positions[t:t + 3]
        n = norm(cross(sub(b, a), sub(c, a)))
        for i in range(3):
            m.normals[t + i] = n
    m.fix_outward((0, radius * 0.35, 0))
    return m


def crag(seed, colour=(0.5, 0.47, 0.43)):
    """A tall broken cliff: a few rock columns leaning together."""
    rng = random.Random(seed)
    m = Mesh("crag")
    for k in range(4):
        a = 2 * math.pi * k / 4 + rng.uniform(-0.4, 0.4)
        p = (math.cos(a) * 2.2, -1.0, math.sin(a) * 2.2)
        height = rng.uniform(7, 14)
        m.cylinder(p, height, rng.uniform(1.6, 2.4), shade(colour, rng.uniform(0.85, 1.1)), sides=5,
                   top_radius=rng.uniform(0.6, 1.1))
    m.cylinder((0, -1.0, 0), 16, 2.2, shade(colour, 0.95), sides=6, top_radius=0.9)
    return m


def hoodoo(seed, colour=(0.72, 0.4, 0.25), cap=(0.55, 0.3, 0.2)):
    """A sandstone pillar of the canyon floor: stacked, narrowing drums in bands of lighter and darker rock under
    a wider cap stone."""
    rng = random.Random(seed)
    m = Mesh("hoodoo")
    y, radius = -0.8, rng.uniform(2.0, 2.6)
    for k in range(4):
        height = rng.uniform(2.2, 3.4)
        top = radius * rng.uniform(0.72, 0.9)
        band = shade(colour, 1.08 if k % 2 else 0.9)
        m.cylinder((rng.uniform(-0.2, 0.2), y, rng.uniform(-0.2, 0.2)), height, radius, band, sides=7, top_radius=top)
        y += height
        radius = top
    m.cylinder((0, y, 0), 1.0, radius * 1.7, cap, sides=6, top_radius=radius * 1.4)
    return m


def shrub(seed, colour=(0.45, 0.48, 0.22)):
    """A low dry bush: a few squashed olive clumps."""
    rng = random.Random(seed)
    m = Mesh("shrub")
    for k in range(3):
        offset = (rng.uniform(-0.8, 0.8), rng.uniform(0.1, 0.5), rng.uniform(-0.8, 0.8))
        m.sphere(offset, rng.uniform(0.7, 1.1), shade(colour, rng.uniform(0.8, 1.15)), rings=3, sides=5,
                 squash=(1.0, 0.7, 1.0))
    return m


def single(mesh, material_name="scenery"):
    model = Model()
    model.material(material_name, (1, 1, 1, 1))
    model.node(mesh.name, mesh)
    return model


# Name -> model maker: the shapes the placement (tools/art/place_scenery.py) picks from.
def catalogue():
    return {
        "pine_a": lambda: single(pine(1)),
        "pine_b": lambda: single(pine(2)),
        "tree_a": lambda: single(leafy(3)),
        "tree_b": lambda: single(leafy(4, leaves=(0.45, 0.6, 0.2))),
        "tree_gold": lambda: single(leafy(5, leaves=(0.85, 0.6, 0.18))),
        "dead_tree": lambda: single(dead_tree(6)),
        "rock_a": lambda: single(boulder(7)),
        "rock_b": lambda: single(boulder(8, size=1.6)),
        "rock_dark": lambda: single(boulder(9, colour=(0.2, 0.18, 0.18), size=1.4)),
        "crag": lambda: single(crag(10)),
        "crag_dark": lambda: single(crag(11, colour=(0.22, 0.19, 0.18))),
        "rock_red": lambda: single(boulder(12, colour=(0.7, 0.4, 0.27), size=1.3)),
        "hoodoo": lambda: single(hoodoo(13)),
        "shrub": lambda: single(shrub(14)),
    }


def keeper_stone():
    """The tutorial's keeper's stone: a tall, slightly leaning standing stone on a low plinth of rubble, its face
    cut with glowing blue runes (the runes one emissive mesh, the stone another)."""
    rng = random.Random(15)
    model = Model()
    stone_material = model.material("stone", (1, 1, 1, 1))
    rune_material = model.material("runes", (1, 1, 1, 1), emissive=(0.2, 0.55, 0.9))
    stone = Mesh("stone", stone_material)
    grey = (0.55, 0.56, 0.6)
    # The slab: rings of a rough octagon, narrowing and leaning a little as it rises.
    shape = ((-0.6, 1.1, 0.7), (1.2, 1.05, 0.66), (2.6, 0.95, 0.6), (3.6, 0.8, 0.52), (4.2, 0.45, 0.38))
    rings = []
    for y, w, d in shape:
        lean = 0.06 * y
        ring = []
        for j in range(8):
            a = 2 * math.pi * j / 8 + math.pi / 8
            r = 1 + rng.uniform(-0.06, 0.06)
            ring.append((lean + w * r * math.cos(a), y, d * r * math.sin(a)))
        rings.append(ring)
    stone.loft(rings, lambda r, k: shade(grey, 0.82 + 0.06 * r + 0.12 * (k % 3 == 0)))
    for j in range(5):
        a = 2 * math.pi * j / 5 + rng.uniform(-0.3, 0.3)
        centre = (1.4 * math.cos(a), -0.1, 1.1 * math.sin(a))
        stone.box(centre, (rng.uniform(0.5, 0.8), 0.5, rng.uniform(0.4, 0.7)), shade(grey, 0.75), q=None)
    runes = Mesh("runes", rune_material)
    glow = (0.55, 0.85, 1.0)
    # Marks on the front face (-z, towards the way the dragon comes from), standing a hair proud of it.
    for y, kind in ((3.2, 0), (2.5, 1), (1.8, 2), (1.1, 0)):
        lean = 0.06 * y
        # The front face's depth at this height (the octagon's flat side is cos(22.5 deg) of its half-depth).
        (y0, _, d0), (y1, _, d1) = next((a, b) for a, b in zip(shape, shape[1:]) if a[0] <= y <= b[0])
        z = -0.924 * (d0 + (d1 - d0) * (y - y0) / (y1 - y0)) - 0.06
        x = lean
        if kind == 0:      # a diamond
            runes.quad((x, y - 0.25, z), (x - 0.18, y, z), (x, y + 0.25, z), (x + 0.18, y, z), glow)
        elif kind == 1:    # a bar with a hook
            runes.quad((x - 0.05, y - 0.28, z), (x - 0.05, y + 0.28, z), (x + 0.05, y + 0.28, z), (x + 0.05, y - 0.28, z), glow)
            runes.quad((x + 0.05, y + 0.28, z), (x + 0.05, y + 0.18, z), (x + 0.25, y + 0.05, z), (x + 0.25, y + 0.15, z), glow)
        else:              # a chevron
            runes.quad((x - 0.25, y + 0.15, z), (x, y - 0.12, z), (x, y - 0.02, z), (x - 0.25, y + 0.25, z), glow)
            runes.quad((x, y - 0.12, z), (x + 0.25, y + 0.15, z), (x + 0.25, y + 0.25, z), (x, y - 0.02, z), glow)
    # Runes face -z: turn every one towards the front.
    for t in range(0, len(runes.positions), 3):
        runes.orient_triangle(t, (0, runes.positions[t][1], 0))
    root = model.node("keeper_stone", stone)
    model.node("runes", runes, parent=root)
    return model
