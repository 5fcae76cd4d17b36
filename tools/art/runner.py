"""The flight game's coins and obstacles, each made in the unit space of the primitive it replaces (so the
templates' own placements and sizes keep working): the coin in the cylinder's (1 across, 2 along y), the crate and
the spinning bar in the cube's, the orb in the sphere's, the pillar in the cylinder's."""
import math

from gltf import Mesh, Model, add, shade

GOLD = (1.0, 0.8, 0.15)


def coin():
    model = Model()
    model.material("gold", (1, 1, 1, 1), emissive=(0.35, 0.25, 0.02))
    m = Mesh("coin")
    m.cylinder((0, -1, 0), 2, 0.5, GOLD, sides=14)
    m.cylinder((0, -1.25, 0), 2.5, 0.34, shade(GOLD, 1.15), sides=14)  # the raised middle on both faces
    for s in (-1, 1):
        y = 1.25 * s
        pts = [(0, y, 0.22), (0.14, y, 0), (0, y, -0.22), (-0.14, y, 0)]
        top = (0, y + 0.5 * s, 0)
        for a, b in zip(pts, pts[1:] + pts[:1]):
            m.tri(a, b, top, shade(GOLD, 0.85))
        m.fix_outward((0, 0, 0), len(m.positions) - 12)
    model.node("coin", m)
    return model


def crate():
    model = Model()
    model.material("wood", (1, 1, 1, 1))
    red, dark = (0.82, 0.2, 0.13), (0.4, 0.1, 0.07)
    m = Mesh("crate")
    m.box((0, 0, 0), (0.96, 0.96, 0.96), red)
    # Frame: beams along every edge, a little proud of the faces.
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                centre, size = [0, 0, 0], [0.12, 0.12, 0.12]
                centre[(axis + 1) % 3], centre[(axis + 2) % 3] = 0.45 * a, 0.45 * b
                size[axis] = 1.0
                m.box(tuple(centre), tuple(size), dark)
    # A diagonal brace on the front and back.
    for z in (-0.49, 0.49):
        m.quad((-0.4, -0.32, z), (-0.32, -0.4, z), (0.4, 0.32, z), (0.32, 0.4, z), dark)
        m.fix_outward((0, 0, 0), len(m.positions) - 6)
    model.node("crate", m)
    return model


def orb():
    model = Model()
    model.material("orb", (1, 1, 1, 1), emissive=(0.3, 0.12, 0.45))
    violet = (0.62, 0.28, 0.95)
    m = Mesh("orb")
    m.sphere((0, 0, 0), 0.4, shade(violet, 1.2), rings=5, sides=10)
    for k in range(10):
        y = 1 - 2 * (k + 0.5) / 10
        r = math.sqrt(1 - y * y)
        a = k * 2.39996
        d = (r * math.cos(a), y, r * math.sin(a))
        m.cone((d[0] * 0.3, d[1] * 0.3, d[2] * 0.3), (d[0] * 0.5, d[1] * 0.5, d[2] * 0.5), 0.1, violet, sides=4)
    ring = Mesh("ring")
    ring.torus((0, 0, 0), 0.46, 0.025, (0.9, 0.7, 1.0), segments=16, sides=4, axis="y")
    root = model.node("orb", m)
    model.node("ring", ring, parent=root)
    return model


def pillar():
    model = Model()
    model.material("stone", (1, 1, 1, 1))
    stone = (0.55, 0.6, 0.68)
    m = Mesh("pillar")
    m.cylinder((0, -1, 0), 2, 0.42, stone, sides=6)
    for k in range(5):
        y = -0.9 + 0.45 * k
        m.cylinder((0, y, 0), 0.06, 0.5, shade(stone, 0.75), sides=6)
    m.cylinder((0, -1, 0), 0.12, 0.5, shade(stone, 0.7), sides=6)
    m.cylinder((0, 0.88, 0), 0.12, 0.5, shade(stone, 0.7), sides=6)
    model.node("pillar", m)
    return model


def spinner():
    model = Model()
    model.material("bar", (1, 1, 1, 1), emissive=(0.45, 0.22, 0.02))
    orange, dark = (1.0, 0.55, 0.1), (0.3, 0.15, 0.05)
    m = Mesh("bar")
    m.box((0, 0, 0), (1.0, 0.7, 0.7), orange)
    for k in range(5):
        m.box((-0.4 + 0.2 * k, 0, 0), (0.06, 0.76, 0.76), dark)
    for s in (-1, 1):
        m.box((0.5 * s, 0, 0), (0.04, 1.0, 1.0), shade(orange, 1.2))
    model.node("bar", m)
    return model
