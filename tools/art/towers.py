"""The tower-defence towers, three levels each, growing with every upgrade: a base (what stands still) and, for
towers that aim, a turret (what the targetter turns, drawn about its pivot). The level content generator
(tools/levels/defence_content.py) places each turret at TURRET_HEIGHT above the tower's foot."""
import math

from gltf import Mesh, Model, add, quat_axis_angle, shade

STONE = (0.58, 0.56, 0.52)
DARK_STONE = (0.38, 0.37, 0.36)
METAL = (0.45, 0.48, 0.52)
DARK_METAL = (0.22, 0.23, 0.26)
WOOD = (0.48, 0.32, 0.18)

# Height of each aiming tower's turret pivot above its foot, per level.
TURRET_HEIGHT = {
    "laser": [1.0, 1.25, 1.5],
    "rocket": [0.9, 1.1, 1.3],
    "mortar": [0.8, 0.95, 1.1],
    "tempest": [1.3, 1.6, 1.9],
}
AIMING = set(TURRET_HEIGHT)


def plinth(m, radius, height, colour, sides=8, trim=None):
    """A stepped stone plinth standing on the ground."""
    m.cylinder((0, 0, 0), height * 0.35, radius, shade(colour, 0.85), sides=sides)
    m.cylinder((0, height * 0.35, 0), height * 0.65, radius * 0.82, colour, sides=sides, top_radius=radius * 0.72)
    if trim:
        m.cylinder((0, height * 0.3, 0), 0.08, radius * 1.02, trim, sides=sides)


def crenels(m, radius, y, colour, count=8, size=0.16):
    for k in range(count):
        a = 2 * math.pi * (k + 0.5) / count
        m.box((radius * math.cos(a), y + size / 2, radius * math.sin(a)), (size, size, size), colour)


def studs(m, radius, y, colour, count, size=0.1, emissive_colour=None):
    for k in range(count):
        a = 2 * math.pi * k / count
        m.sphere((radius * math.cos(a), y, radius * math.sin(a)), size, emissive_colour or colour, rings=3, sides=5)


def laser(level, colour):
    s = 0.85 + 0.15 * level
    h = TURRET_HEIGHT["laser"][level - 1]
    base = Mesh("base")
    plinth(base, 0.55 * s, 0.45, STONE, trim=colour if level >= 2 else None)
    base.cylinder((0, 0.45, 0), h - 0.55, 0.2 * s, METAL, sides=6, top_radius=0.16 * s)
    base.cylinder((0, h - 0.15, 0), 0.12, 0.3 * s, DARK_METAL, sides=8)
    if level >= 2:
        studs(base, 0.42 * s, 0.5, colour, 6, 0.07)
    if level >= 3:
        for k in range(4):
            a = math.pi / 4 + math.pi / 2 * k
            foot = (0.5 * s * math.cos(a), 0.2, 0.5 * s * math.sin(a))
            base.cone(foot, (0.12 * math.cos(a), h - 0.2, 0.12 * math.sin(a)), 0.09, METAL, sides=4)
    turret = Mesh("turret")
    turret.sphere((0, 0.1, 0), 0.28 * s, shade(METAL, 1.1), rings=4, sides=8)
    turret.sphere((0, 0.12, 0.2 * s), 0.13 * s, colour, rings=3, sides=6)
    barrels = [(0, 0.1)] if level < 3 else [(-0.1, 0.1), (0.1, 0.1)]
    length = 0.55 + 0.1 * level
    for x, y in barrels:
        turret.box((x, y, 0.25 + length / 2), (0.1, 0.1, length), shade(METAL, 1.25))
        turret.box((x, y, 0.25 + length), (0.14, 0.14, 0.08), colour)
    if level >= 2:
        turret.torus((0, 0.1, 0.42), 0.16, 0.035, colour, segments=10, sides=4)
    return base, turret


def rocket(level, colour):
    s = 0.85 + 0.15 * level
    h = TURRET_HEIGHT["rocket"][level - 1]
    base = Mesh("base")
    base.box((0, 0.2, 0), (1.05 * s, 0.4, 1.05 * s), DARK_STONE, top=STONE)
    base.box((0, 0.4 + (h - 0.5) / 2, 0), (0.55 * s, h - 0.5, 0.55 * s), shade(colour, 0.6))
    base.cylinder((0, h - 0.12, 0), 0.1, 0.35 * s, DARK_METAL, sides=8)
    if level >= 2:
        for x in (-1, 1):
            for z in (-1, 1):
                base.box((0.45 * s * x, 0.5, 0.45 * s * z), (0.14, 0.22, 0.14), colour)
    if level >= 3:
        # A radar mast at the back.
        base.cylinder((0, 0.4, -0.42 * s), h + 0.3, 0.04, METAL, sides=4)
    turret = Mesh("turret")
    turret.box((0, 0.12, 0.05), (0.62 * s, 0.34, 0.5), colour, top=shade(colour, 1.2))
    tubes = {1: [-0.18, 0.18], 2: [-0.27, -0.09, 0.09, 0.27], 3: [-0.27, -0.09, 0.09, 0.27]}[level]
    rows = [0.1] if level < 3 else [0.02, 0.2]
    # Tubes lie along +z: each is made upright at the pivot, turned a quarter turn about x, then moved into place.
    turn = quat_axis_angle((1, 0, 0), 90)
    for y in rows:
        for x in tubes:
            start = len(turret.positions)
            turret.cylinder((x, 0, 0), 0.7, 0.07, DARK_METAL, sides=6)
            turret.transform(turn, (0, y, -0.05), start=start)
    if level >= 2:
        turret.box((0, 0.32, -0.1), (0.2, 0.08, 0.2), METAL)
    return base, turret


def mortar(level, colour):
    s = 0.9 + 0.12 * level
    base = Mesh("base")
    base.cylinder((0, 0, 0), 0.3, 1.15 * s, DARK_STONE, sides=10)
    base.cylinder((0, 0.3, 0), 0.35, 1.0 * s, colour, sides=10, top_radius=0.9 * s)
    crenels(base, 1.0 * s, 0.65, shade(colour, 1.1), count=10, size=0.2)
    if level >= 2:
        # Shell crates round the rim.
        for k in range(3):
            a = 2 * math.pi * k / 3 + 0.4
            base.box((0.7 * s * math.cos(a), 0.8, 0.7 * s * math.sin(a)), (0.25, 0.2, 0.25), WOOD)
    if level >= 3:
        for k in range(4):
            a = math.pi / 2 * k
            base.cylinder((1.05 * s * math.cos(a), 0, 1.05 * s * math.sin(a)), 1.2, 0.14, STONE, sides=6)
    turret = Mesh("turret")
    turret.cylinder((0, -0.1, 0), 0.25, 0.38 * s, DARK_METAL, sides=8)
    # The barrel points up and forward (50 degrees above the horizon).
    start = len(turret.positions)
    radius = 0.2 + 0.04 * level
    turret.cylinder((0, 0, 0), 0.75 + 0.1 * level, radius, METAL, sides=8, top_radius=radius * 1.1)
    turret.cylinder((0, 0.55 + 0.1 * level, 0), 0.1, radius * 1.35, DARK_METAL, sides=8)
    if level >= 2:
        turret.cylinder((0, 0.25, 0), 0.08, radius * 1.2, colour, sides=8)
    turret.transform(quat_axis_angle((1, 0, 0), 40), (0, 0.05, 0), start=start)
    return base, turret


def tempest(level, colour):
    s = 0.9 + 0.12 * level
    h = TURRET_HEIGHT["tempest"][level - 1]
    base = Mesh("base")
    plinth(base, 1.1 * s, 0.5, (0.3, 0.22, 0.36), sides=6, trim=colour)
    for k in range(3 + level):
        a = 2 * math.pi * k / (3 + level)
        p = (0.8 * s * math.cos(a), 0.4, 0.8 * s * math.sin(a))
        base.cylinder(p, h - 0.3, 0.11, (0.35, 0.28, 0.42), sides=5, top_radius=0.07)
        base.cone(add(p, (0, h - 0.3, 0)), add(p, (0, h + 0.1, 0)), 0.1, colour, sides=4)
    base.cylinder((0, 0.4, 0), h - 0.6, 0.28 * s, (0.25, 0.18, 0.3), sides=6, top_radius=0.35 * s)
    turret = Mesh("turret")
    turret.sphere((0, 0, 0), 0.42 * s, colour, rings=5, sides=10)
    turret.sphere((0, 0.02, 0.18), 0.3 * s, shade(colour, 1.4), rings=3, sides=6)
    for k in range(level):
        turret.torus((0, 0, 0), 0.6 * s + 0.12 * k, 0.04, shade(colour, 1.2), segments=14, sides=4,
                     axis="y" if k % 2 == 0 else "z")
    return base, turret


def frost(level, colour):
    s = 0.85 + 0.15 * level
    base = Mesh("base")
    plinth(base, 0.55 * s, 0.4, (0.82, 0.9, 0.98), trim=colour if level >= 2 else None)
    for k in range(2 + 2 * level):
        a = 2 * math.pi * k / (2 + 2 * level)
        foot = (0.38 * s * math.cos(a), 0.35, 0.38 * s * math.sin(a))
        base.cone(foot, add(foot, (0.2 * math.cos(a), 0.35 + 0.12 * level, 0.2 * math.sin(a))), 0.08, colour, sides=4)
    crystal = Mesh("crystal", 1)
    top = 0.55 + 0.12 * level
    crystal.cone((0, 0, 0), (0, top, 0), 0.26 * s, shade(colour, 1.2), sides=6)
    crystal.cone((0, 0, 0), (0, -top * 0.6, 0), 0.26 * s, colour, sides=6)
    if level >= 3:
        for k in range(3):
            a = 2 * math.pi * k / 3
            p = (0.32 * math.cos(a), 0, 0.32 * math.sin(a))
            crystal.cone(p, add(p, (0.1 * math.cos(a), 0.4, 0.1 * math.sin(a))), 0.09, shade(colour, 1.3), sides=4)
    return base, crystal, 0.95 + 0.1 * level


def mint(level, colour):
    s = 0.85 + 0.15 * level
    base = Mesh("base")
    base.box((0, 0.2, 0), (1.0 * s, 0.4, 1.0 * s), (0.55, 0.38, 0.22), top=(0.62, 0.45, 0.28))
    base.box((0, 0.55, 0), (0.7 * s, 0.3, 0.7 * s), shade(WOOD, 0.9))
    for x in (-1, 1):
        base.box((0.32 * s * x, 0.85, 0), (0.1, 0.6, 0.1), WOOD)
    base.box((0, 1.15, 0), (0.78 * s, 0.08, 0.14), WOOD)
    if level >= 2:
        # Stacks of coins at the foot.
        for k, (x, z) in enumerate(((0.42, 0.38), (-0.4, 0.36), (0.38, -0.4))):
            base.cylinder((x * s, 0.4, z * s), 0.06 + 0.04 * k, 0.1, colour, sides=8)
    if level >= 3:
        base.cone((0, 1.2, 0), (0, 1.65, 0), 0.5 * s, (0.95, 0.75, 0.2), sides=4)
    coin = Mesh("coin", 1)
    coin.cylinder((0, -0.04, 0), 0.08, 0.3 * s, colour, sides=12)
    coin.cylinder((0, -0.05, 0), 0.1, 0.18 * s, shade(colour, 0.8), sides=12)
    # The coin stands on edge (facing along z) between the press's posts.
    coin.transform(quat_axis_angle((1, 0, 0), 90))
    return base, coin, 0.8


def tower(kind, level, colour):
    """The model of one tower level: ('base' model, 'turret' model or None)."""
    colour = tuple(colour)
    base_model = Model()
    base_model.material("tower", (1, 1, 1, 1))
    glow = base_model.material("glow", (1, 1, 1, 1), emissive=tuple(c * 0.45 for c in colour))
    if kind in AIMING:
        base, turret = {"laser": laser, "rocket": rocket, "mortar": mortar, "tempest": tempest}[kind](level, colour)
        base_model.node("base", base)
        turret_model = Model()
        turret_model.material("tower", (1, 1, 1, 1), emissive=tuple(c * 0.15 for c in colour) if kind == "tempest" else None)
        turret_model.node("turret", turret)
        return base_model, turret_model
    base, part, height = {"frost": frost, "mint": mint}[kind](level, colour)
    part.material = glow
    root = base_model.node("base", base)
    moving = base_model.node(part.name, part, parent=root, translation=(0, height, 0))
    keys = [0, 1, 2, 3, 4]
    seconds = 3.0 if kind == "frost" else 2.0
    times = [seconds * k / 4 for k in keys]
    channels = [(moving, "rotation", times, [quat_axis_angle((0, 1, 0), 90 * k) for k in keys])]
    if kind == "frost":
        channels.append((moving, "translation", times, [(0, height + 0.08 * math.sin(math.pi * k / 2), 0) for k in keys]))
    base_model.animate("idle", channels)
    return base_model, None
