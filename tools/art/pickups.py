"""The story levels' energy checkpoints (glowing rings), stars and the dragons' fireballs."""
import math

from gltf import Mesh, Model, add, quat_axis_angle, shade


def spin(model, node, seconds, axis=(0, 1, 0)):
    """A steady turn about `axis`, once every `seconds` (keys a quarter turn apart)."""
    keys = [seconds * k / 4 for k in range(5)]
    model.animate("spin", [(node, "rotation", keys, [quat_axis_angle(axis, 90 * k) for k in range(5)])])


def energy_ring():
    """A ring 3 across standing upright, with crystals on its rim and a faint veil inside; it turns slowly about
    the vertical so it reads as a ring from every side."""
    model = Model()
    glow = model.material("energy", (1, 1, 1, 1), emissive=(0.1, 0.45, 0.6))
    veil = model.material("veil", (1, 1, 1, 1), emissive=(0.1, 0.35, 0.5), blend=True)
    ring = Mesh("ring", glow)
    ring.torus((0, 0, 0), 1.45, 0.16, (0.35, 0.85, 1.0), segments=20, sides=6)
    ring.torus((0, 0, 0), 1.2, 0.05, (0.75, 0.95, 1.0), segments=20, sides=4)
    for k in range(6):
        a = 2 * math.pi * k / 6
        centre = (1.45 * math.cos(a), 1.45 * math.sin(a), 0)
        out = (math.cos(a) * 0.45, math.sin(a) * 0.45, 0)
        ring.cone(centre, add(centre, out), 0.13, (0.85, 1.0, 1.0), sides=4)
        ring.cone(centre, add(centre, (-out[0] * 0.5, -out[1] * 0.5, 0)), 0.1, (0.85, 1.0, 1.0), sides=4)
    inner = Mesh("veil", veil)
    n = 20
    for k in range(n):
        a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
        inner.tri((0, 0, 0), (1.2 * math.cos(a1), 1.2 * math.sin(a1), 0), (1.2 * math.cos(a0), 1.2 * math.sin(a0), 0),
                  (0.4, 0.9, 1.0, 0.22))
    root = model.node("ring", ring)
    model.node("veil", inner, parent=root)
    spin(model, root, 6.0)
    return model


def star():
    """A fat five-pointed golden star, turning about the vertical."""
    model = Model()
    gold = model.material("gold", (1, 1, 1, 1), emissive=(0.35, 0.25, 0.0))
    m = Mesh("star", gold)
    points = []
    for k in range(10):
        a = math.pi / 2 + math.pi * k / 5
        r = 1.0 if k % 2 == 0 else 0.45
        points.append((r * math.cos(a), r * math.sin(a)))
    front, back = (0, 0, -0.32), (0, 0, 0.32)
    colour = (1.0, 0.82, 0.15)
    for k in range(10):
        a, b = points[k], points[(k + 1) % 10]
        pa, pb = (a[0], a[1], 0), (b[0], b[1], 0)
        light = 1.15 if k % 2 == 0 else 0.85
        m.tri(front, pb, pa, shade(colour, light))
        m.tri(back, pa, pb, shade(colour, 2.0 - light))
    m.fix_outward((0, 0, 0))
    root = model.node("star", m, scale=(1.3, 1.3, 1.3))
    spin(model, root, 3.0)
    return model


def fireball():
    """A ball of flame: a bright core in spiky layers of orange and red, flickering as it flies."""
    model = Model()
    fire = model.material("fire", (1, 1, 1, 1), emissive=(0.9, 0.4, 0.05))
    m = Mesh("flame", fire)
    m.sphere((0, 0, 0), 0.45, (1.0, 0.9, 0.4), rings=4, sides=6)
    for k in range(14):
        # Spikes spread evenly over the ball (a golden-angle spiral), longer towards the back (-z).
        y = 1 - 2 * (k + 0.5) / 14
        r = math.sqrt(1 - y * y)
        a = k * 2.39996
        d = (r * math.cos(a), y, r * math.sin(a))
        length = 0.55 + 0.35 * max(0.0, -d[2])
        colour = (1.0, 0.55, 0.1) if k % 2 else (0.95, 0.25, 0.05)
        m.cone((d[0] * 0.3, d[1] * 0.3, d[2] * 0.3), (d[0] * length, d[1] * length, d[2] * length), 0.2, colour, sides=4)
    root = model.node("flame", m)
    keys = [0, 0.1, 0.2, 0.3]
    model.animate("flicker", [(root, "scale", keys, [(1, 1, 1), (1.12, 0.92, 1.08), (0.94, 1.1, 0.96), (1, 1, 1)]),
                              (root, "rotation", keys, [quat_axis_angle((0, 0, 1), a) for a in (0, 40, 80, 120)])])
    return model


def beacon(height=42.0, radius=0.55, sides=6, bands=7):
    """A column of red light standing on its origin, bright at its foot and fading out towards the top, so it
    marks where a far creature flies without ending in a hard edge in the sky."""
    model = Model()
    light = model.material("beacon", (1, 1, 1, 1), emissive=(0.7, 0.12, 0.08), blend=True)
    m = Mesh("beacon", light)
    for band in range(bands):
        y0, y1 = height * band / bands, height * (band + 1) / bands
        alpha = 0.5 * (1 - band / bands) ** 1.5
        # Narrowing a little upwards, so the column reads as a shaft of light rather than a pole.
        r0, r1 = radius * (1 - 0.4 * band / bands), radius * (1 - 0.4 * (band + 1) / bands)
        for k in range(sides):
            a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
            p = [(r0 * math.cos(a0), y0, r0 * math.sin(a0)), (r0 * math.cos(a1), y0, r0 * math.sin(a1)),
                 (r1 * math.cos(a1), y1, r1 * math.sin(a1)), (r1 * math.cos(a0), y1, r1 * math.sin(a0))]
            start = len(m.positions)
            m.quad(p[0], p[1], p[2], p[3], (1.0, 0.3, 0.2, alpha))
            m.fix_outward((0, (y0 + y1) / 2, 0), start)
    model.node("beacon", m)
    return model


def slab(m, outline, half, top, side):
    """A convex outline in x/z made a flat solid `half` above and below y = 0: its top and bottom fanned from its
    first corner, its rim in `side`."""
    start = len(m.positions)
    n = len(outline)
    for k in range(1, n - 1):
        a, b, c = outline[0], outline[k], outline[k + 1]
        m.tri((a[0], half, a[1]), (b[0], half, b[1]), (c[0], half, c[1]), top)
        m.tri((a[0], -half, a[1]), (b[0], -half, b[1]), (c[0], -half, c[1]), shade(top, 0.7))
    for k in range(n):
        a, b = outline[k], outline[(k + 1) % n]
        m.quad((a[0], -half, a[1]), (b[0], -half, b[1]), (b[0], half, b[1]), (a[0], half, a[1]), side)
    m.fix_outward((sum(p[0] for p in outline) / n, 0, sum(p[1] for p in outline) / n), start)


def pointer():
    """The arrow that floats ahead of the player's dragon towards the next goal: a flat gold arrow (a broad
    triangular head on a shaft) along +z, its nose tipped down a little so a camera behind and above the dragon
    sees its top face and shape rather than its edge; it bobs gently."""
    model = Model()
    gold = model.material("pointer", (1, 1, 1, 1), emissive=(0.55, 0.38, 0.05))
    m = Mesh("pointer", gold)
    top, side = (1.0, 0.8, 0.22), (0.95, 0.52, 0.1)
    slab(m, [(0.8, 0.0), (0.0, 1.3), (-0.8, 0.0)], 0.12, top, side)
    slab(m, [(0.22, -1.0), (0.22, 0.05), (-0.22, 0.05), (-0.22, -1.0)], 0.09, top, shade(top, 0.85))
    root = model.node("pointer", m, rotation=quat_axis_angle((1, 0, 0), -30))
    keys = [0, 0.6, 1.2]
    model.animate("bob", [(root, "translation", keys, [(0, 0, 0), (0, 0.18, 0), (0, 0, 0)])])
    return model
