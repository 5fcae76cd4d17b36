"""The flight game's coins and obstacles, each made in the unit space of the primitive it replaces (so the
templates' own placements and sizes keep working): the coin in the cylinder's (1 across, 2 along y), the crate and
the spinning bar in the cube's, the orb in the sphere's, the pillar in the cylinder's."""
import math
import random

from gltf import Mesh, Model, add, norm, png, shade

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


# --- the tunnel ------------------------------------------------------------------------------------------------
# A segment is 10 long (z -5..5 about its centre) and its four walls stand 4 apart; each wall object is placed by the
# segment at the middle of its side. A wall is built in "panel space": `a` across the wall (-2.1..2.1, the tunnel's
# corners), `z` along the tunnel, `d` out of the wall towards the tunnel's axis (0 is the wall's inner face). Every
# wall carries its quarter of the glowing arch at the segment's mouth (z -4.9) and a pair of rune crystals half way
# along. Like the obstacles, a wall is stored in the unit space of the cube it replaces: the wall object keeps its
# scale (0.2 x 4.2 x 10 for a side wall), which stretches the model back to metres, and the cube stays a fair
# stand-in. The stones are a picture rather than geometry: a wall fills much of the screen, and a few large
# textured faces cost the software renderer far less than thousands of small lit ones.

SEGMENT_LENGTH = 10.0
WALL_SPAN = 4.2
ARCH_Z = -4.9
WALLS = {
    # name: (maps panel (a, z, d) to the wall's own x, y, z; the wall object's scale; stone colour; metres the stone
    # picture spans before it repeats)
    "tunnel_wall_left": (lambda a, z, d: (0.1 + d, a, z), (0.2, 4.2, 10), (0.36, 0.46, 0.58), 1.4),
    "tunnel_wall_right": (lambda a, z, d: (-0.1 - d, a, z), (0.2, 4.2, 10), (0.36, 0.46, 0.58), 1.4),
    "tunnel_ceiling": (lambda a, z, d: (a, -0.1 - d, z), (4.2, 0.2, 10), (0.26, 0.33, 0.45), 1.7),
    # The floor is warm sandstone under the walls' and ceiling's cold blue slate, so the way the dragon flies over
    # reads as ground, never as the night sky.
    "tunnel_floor": (lambda a, z, d: (a, 0.1 + d, z), (4.2, 0.2, 10), (0.72, 0.54, 0.32), 2.1),
}
RUNE = (0.45, 1.0, 1.0)


def stone_picture():
    """Grey courses of stone blocks in dark mortar, tiling both ways (two courses of 32 pixels, blocks 64 long, the
    second course staggered); each block a shade of its own with a lighter top edge. The first block's middle is
    pure white: the wall's untextured parts sample it, so their vertex colours show as they are."""
    size, course, block = 64, 32, 64
    rng = random.Random(7)
    shades = [[rng.randint(185, 240) for _ in range(2)] for _ in range(2)]
    shades[0][0] = 255

    def pixel(x, y):
        row = y // course
        bx = x + (block // 2 if row % 2 else 0)
        k = (bx // block) % 2
        lx, ly = bx % block, y % course
        if lx < 2 or ly < 2:
            return (70, 70, 74, 255)
        v = shades[row][k]
        if k == 0 and row == 0 and abs(lx - 32) < 12 and abs(ly - 16) < 8:
            return (255, 255, 255, 255)
        # A lighter edge along the block's top, a darker one along its foot, and a little grain.
        if ly < 5:
            v = min(255, v + 18)
        elif ly > course - 4:
            v = v - 30
        v -= ((lx * 7 + ly * 13 + row * 5) % 11) * 2
        return (v, v, v, 255)
    return png(size, size, pixel)


PLAIN_UV = ((0.5, 0.25), (0.5, 0.25), (0.5, 0.25))  # the picture's pure white middle of its first block


class Plain(Mesh):
    """Parts of a wall that do not take the stone picture."""

    def tri(self, a, b, c, colour, uv=None):
        Mesh.tri(self, a, b, c, colour, uv or PLAIN_UV)


def panel_box(mesh, place, a0, a1, z0, z1, d0, d1, colour):
    """A block spanning [a0, a1] x [z0, z1] x [d0, d1] in panel space, as an axis-aligned box of the wall."""
    p, q = place(a0, z0, d0), place(a1, z1, d1)
    mesh.box(tuple((u + v) / 2 for u, v in zip(p, q)), tuple(abs(u - v) for u, v in zip(p, q)), colour)


def tunnel_wall(name):
    place, scale, stone, repeat = WALLS[name]
    model = Model()
    model.material("stone", (1, 1, 1, 1), image=model.picture(stone_picture()))
    glow_material = model.material("runes", (1, 1, 1, 1), emissive=(0.25, 0.75, 0.85))
    half = WALL_SPAN / 2
    m = Plain(name)
    # The inner face in strips (so the light varies along it), the picture repeating every `repeat` metres. Only the
    # face: the tunnel is never seen from outside, and a slab behind it would be shaded twice over.
    strips = 5
    behind = place(0, 0, -1)
    for k in range(strips):
        z0 = -SEGMENT_LENGTH / 2 + SEGMENT_LENGTH * k / strips
        z1 = z0 + SEGMENT_LENGTH / strips
        corners = [(-half, z0), (half, z0), (half, z1), (-half, z1)]
        uv = [((z + SEGMENT_LENGTH / 2) / repeat, (a + half) / repeat) for a, z in corners]
        start = len(m.positions)
        m.quad(*[place(a, z, 0.0) for a, z in corners], stone, uv)
        m.fix_outward(behind, start)
    # The arch: a band of dark dressed stone across the wall, studded, with a glowing rune strip along its middle.
    band = shade(stone, 0.62)
    arch = (ARCH_Z - 0.3, ARCH_Z + 0.3)
    panel_box(m, place, -half, half, arch[0], arch[1], 0.0, 0.1, band)
    for k in range(4):
        a = -half + (k + 0.5) * WALL_SPAN / 4
        panel_box(m, place, a - 0.16, a + 0.16, arch[0] - 0.04, arch[1] + 0.04, 0.0, 0.14, shade(band, 1.2))
    glow = Plain(name + "_runes", glow_material)
    panel_box(glow, place, -half + 0.05, half - 0.05, ARCH_Z - 0.06, ARCH_Z + 0.06, 0.0, 0.16, RUNE)
    # Two rune crystals set in the wall half way along the segment, in a socket of dark stone.
    for a in (-half / 2, half / 2):
        panel_box(m, place, a - 0.22, a + 0.22, -0.22, 0.22, 0.0, 0.09, band)
        tip = place(a, 0.0, 0.26)
        corners = [place(a - 0.13, 0.0, 0.09), place(a, 0.18, 0.09), place(a + 0.13, 0.0, 0.09), place(a, -0.18, 0.09)]
        for c0, c1 in zip(corners, corners[1:] + corners[:1]):
            glow.tri(c0, c1, tip, shade(RUNE, 0.85))
        glow.fix_outward(place(a, 0.0, 0.0), len(glow.positions) - 12)
    for mesh in (m, glow):
        unscale(mesh, scale)
    root = model.node(name, m)
    model.node(name + "_runes", glow, parent=root)
    return model


def unscale(mesh, scale):
    """Divides a mesh built in metres by the scale its object carries; the normals take the scale (the drawer
    renormalises them after the object's inverse-transposed scale)."""
    for i, (p, n) in enumerate(zip(mesh.positions, mesh.normals)):
        mesh.positions[i] = tuple(c / s for c, s in zip(p, scale))
        mesh.normals[i] = norm(tuple(c * s for c, s in zip(n, scale)))


def tunnel():
    """The four walls of a segment, by model name."""
    return {name: tunnel_wall(name) for name in WALLS}
