"""The tower-defence enemies (walker, attacker, flier), each standing on its agent's foot with its front along +z,
and a looping walk or wing beat (their first clip) with, for the walkers, what they do standing: the walker's
"idle" breath and the attacker's "butt" at a tower (MotionAnimation switches as they stop); and the home bases they
march on."""
import math

from gltf import Mesh, Model, add, quat_axis_angle, shade

STRIDE = 0.6  # seconds per step cycle
BREATH = 1.6  # seconds per breath of a standing walker


def _swing(times, amplitude, phase=0.0, axis=(1, 0, 0)):
    return [quat_axis_angle(axis, amplitude * math.sin(2 * math.pi * t / STRIDE + phase)) for t in times]


def _leg(name, colour, length, width, foot_colour):
    m = Mesh(name)
    m.box((0, -length / 2, 0), (width, length, width), colour)
    m.box((0, -length + 0.04, 0.06), (width * 1.2, 0.08, width * 1.6), foot_colour)
    return m


def walker():
    """A squat red goblin-like creature on two legs, ~1.3 tall, with one big eye and little horns."""
    model = Model()
    model.material("skin", (1, 1, 1, 1))
    red, dark = (0.82, 0.2, 0.18), (0.45, 0.1, 0.1)
    body = Mesh("body")
    body.sphere((0, 0.85, 0), 0.42, red, rings=5, sides=8, squash=(1.0, 1.05, 0.9))
    body.sphere((0, 0.95, 0.3), 0.17, (1.0, 0.95, 0.6), rings=3, sides=6)
    body.sphere((0, 0.95, 0.44), 0.07, (0.1, 0.05, 0.05), rings=3, sides=5)
    for s in (-1, 1):
        body.cone((0.22 * s, 1.15, 0.05), (0.32 * s, 1.45, -0.05), 0.07, (0.95, 0.9, 0.75), sides=4)
        # Arms hanging at the sides.
        body.cone((0.4 * s, 0.9, 0), (0.5 * s, 0.5, 0.1), 0.09, dark, sides=4)
    body.box((0, 0.62, 0.32), (0.3, 0.06, 0.06), (0.2, 0.05, 0.05))  # mouth
    root = model.node("walker", body)
    legs = []
    for s in (-1, 1):
        legs.append(model.node("leg_%s" % ("r" if s > 0 else "l"), _leg("leg", dark, 0.5, 0.16, (0.3, 0.08, 0.06)),
                               parent=root, translation=(0.18 * s, 0.52, 0)))
    times = [STRIDE * k / 8 for k in range(9)]
    channels = [(legs[0], "rotation", times, _swing(times, 35)),
                (legs[1], "rotation", times, _swing(times, 35, math.pi)),
                (root, "translation", times, [(0, 0.05 * abs(math.sin(2 * math.pi * t / STRIDE)), 0) for t in times])]
    model.animate("walk", channels)
    # Standing: legs straight, the body breathing.
    rest = [BREATH * k / 4 for k in range(5)]
    model.animate("idle", [(leg, "rotation", rest, [quat_axis_angle((1, 0, 0), 0)] * len(rest)) for leg in legs] +
                  [(root, "translation", rest, [(0, 0.025 * math.sin(2 * math.pi * t / BREATH), 0) for t in rest])])
    return model


def attacker():
    """A horned armoured beetle on four legs, ~1.2 tall, orange with a dark shell: it butts towers out of its way."""
    model = Model()
    model.material("shell", (1, 1, 1, 1))
    orange, shell = (0.95, 0.48, 0.12), (0.3, 0.18, 0.1)
    body = Mesh("body")
    body.sphere((0, 0.7, -0.05), 0.5, shell, rings=4, sides=8, squash=(1.0, 0.7, 1.2))
    body.box((0, 0.6, 0.5), (0.45, 0.35, 0.35), orange)
    body.cone((0, 0.72, 0.62), (0, 1.2, 1.0), 0.1, (0.95, 0.9, 0.7), sides=5)
    body.cone((0, 0.85, 0.35), (0, 1.25, 0.3), 0.07, (0.95, 0.9, 0.7), sides=4)
    for s in (-1, 1):
        body.sphere((0.15 * s, 0.7, 0.68), 0.05, (1.0, 0.95, 0.3), rings=3, sides=4)
        # Armour plates along the sides.
        for k in range(3):
            body.box((0.47 * s, 0.72, -0.4 + 0.35 * k), (0.06, 0.25, 0.28), shade(orange, 0.8))
    root = model.node("attacker", body)
    times = [STRIDE * k / 8 for k in range(9)]
    channels = []
    for i, (x, z) in enumerate(((0.35, 0.35), (-0.35, 0.35), (0.35, -0.35), (-0.35, -0.35))):
        leg = model.node("leg%d" % i, _leg("leg", (0.25, 0.15, 0.08), 0.42, 0.13, (0.2, 0.1, 0.05)),
                         parent=root, translation=(x, 0.42, z))
        # Diagonal pairs step together.
        channels.append((leg, "rotation", times, _swing(times, 25, 0 if (i in (0, 3)) else math.pi)))
    model.animate("walk", channels)
    # Stopped at a tower: legs planted, it rocks back and butts forward with its horn.
    butt = [0, 0.3, 0.42, 0.55, 0.8]
    legs = [c[0] for c in channels]
    model.animate("butt", [(leg, "rotation", butt, [quat_axis_angle((1, 0, 0), 0)] * len(butt)) for leg in legs] +
                  [(root, "rotation", butt, [quat_axis_angle((1, 0, 0), a) for a in (0, -12, 14, 4, 0)]),
                   (root, "translation", butt, [(0, 0, z) for z in (0, -0.08, 0.12, 0.04, 0)])])
    return model


def flier():
    """A purple bat-winged imp hovering 1.6 above its agent's foot, beating its wings."""
    model = Model()
    model.material("skin", (1, 1, 1, 1))
    purple, wing = (0.58, 0.25, 0.82), (0.35, 0.12, 0.5)
    body = Mesh("body")
    body.sphere((0, 0, 0), 0.36, purple, rings=4, sides=8, squash=(0.9, 0.85, 1.2))
    body.sphere((0, 0.12, 0.36), 0.2, shade(purple, 1.1), rings=3, sides=6)
    for s in (-1, 1):
        body.sphere((0.08 * s, 0.16, 0.53), 0.05, (1.0, 0.9, 0.2), rings=3, sides=4)
        body.cone((0.1 * s, 0.25, 0.4), (0.16 * s, 0.48, 0.3), 0.05, wing, sides=3)
    body.cone((0, -0.05, -0.35), (0, 0.05, -0.9), 0.09, purple, sides=4)
    root = model.node("flier", body, translation=(0, 1.6, 0))
    times = [0.4 * k / 8 for k in range(9)]
    channels = []
    for s in (-1, 1):
        w = Mesh("wing")
        pts = [(0, 0, 0.12), (0.55, 0.1, 0.15), (0.95, 0.05, -0.15), (0.7, 0, -0.3), (0.45, 0, -0.2), (0.25, 0, -0.35)]
        pts = [(s * x, y, z) for x, y, z in pts]
        for a, b in zip(pts[1:], pts[2:]):
            w.tri(pts[0], a, b, wing)
        w.cone((0, 0.02, 0.1), (s * 0.95, 0.07, -0.15), 0.03, shade(wing, 0.6), sides=3)
        node = model.node("wing", w, parent=root, translation=(0.2 * s, 0.1, 0))
        channels.append((node, "rotation", times,
                         [quat_axis_angle((0, 0, 1), s * 40 * math.sin(2 * math.pi * t / 0.4)) for t in times]))
    channels.append((root, "translation", times, [(0, 1.6 + 0.06 * math.sin(2 * math.pi * t / 0.4 + 1.5), 0) for t in times]))
    model.animate("fly", channels)
    return model


def home_base():
    """A small blue-roofed keep, 3 across and ~3.4 tall, with corner turrets and a flag that waves."""
    model = Model()
    model.material("stone", (1, 1, 1, 1))
    stone, dark, roof, blue = (0.7, 0.68, 0.62), (0.5, 0.48, 0.45), (0.25, 0.4, 0.8), (0.2, 0.35, 0.85)
    m = Mesh("keep")
    m.box((0, 1.0, 0), (2.2, 2.0, 2.2), stone, top=dark)
    for x in (-1, 1):
        for z in (-1, 1):
            p = (1.05 * x, 0, 1.05 * z)
            m.cylinder(p, 2.4, 0.38, shade(stone, 1.05), sides=8)
            m.cone(add(p, (0, 2.4, 0)), add(p, (0, 3.2, 0)), 0.48, roof, sides=8)
    for k in range(4):
        a = math.pi / 2 * k
        m.box((0.8 * math.cos(a), 2.12, 0.8 * math.sin(a)), (0.3, 0.25, 0.3), stone)
    m.box((0, 0.55, 1.11), (0.7, 1.1, 0.06), (0.35, 0.22, 0.12))  # the gate
    m.cone((0, 2.0, 0), (0, 3.0, 0), 0.95, blue, sides=4)
    m.cylinder((0, 2.9, 0), 0.9, 0.03, (0.3, 0.3, 0.3), sides=4)
    root = model.node("keep", m)
    flag = Mesh("flag")
    flag.quad((0, 0, 0), (0, -0.3, 0), (0, -0.3, -0.55), (0, 0, -0.55), (0.95, 0.85, 0.2))
    node = model.node("flag", flag, parent=root, translation=(0, 3.75, 0))
    times = [0, 0.5, 1.0, 1.5, 2.0]
    model.animate("wave", [(node, "rotation", times, [quat_axis_angle((0, 1, 0), a) for a in (0, 25, 0, -25, 0)])])
    return model


def missile(colour):
    """A small rocket along +z with fins and a glowing exhaust."""
    model = Model()
    model.material("missile", (1, 1, 1, 1), emissive=tuple(c * 0.3 for c in colour))
    m = Mesh("missile")
    start = len(m.positions)
    m.cylinder((0, -0.3, 0), 0.45, 0.08, (0.85, 0.85, 0.85), sides=6)
    m.cone((0, 0.15, 0), (0, 0.35, 0), 0.08, colour, sides=6)
    for k in range(4):
        a = math.pi / 2 * k
        m.tri((0.05 * math.cos(a), -0.3, 0.05 * math.sin(a)), (0.05 * math.cos(a), -0.1, 0.05 * math.sin(a)),
              (0.18 * math.cos(a), -0.32, 0.18 * math.sin(a)), shade(colour, 0.8))
    m.cone((0, -0.3, 0), (0, -0.45, 0), 0.06, (1.0, 0.8, 0.3), sides=5)
    m.transform(quat_axis_angle((1, 0, 0), 90), (0, 0, 0), start=start)
    model.node("missile", m)
    return model


def shell():
    """A dark iron mortar shell with a lit fuse."""
    model = Model()
    model.material("iron", (1, 1, 1, 1))
    m = Mesh("shell")
    m.sphere((0, 0, 0), 0.5, (0.2, 0.2, 0.22), rings=4, sides=8)
    m.cylinder((0, 0.45, 0), 0.15, 0.1, (0.35, 0.3, 0.25), sides=5)
    m.sphere((0, 0.65, 0), 0.08, (1.0, 0.7, 0.2), rings=2, sides=4)
    model.node("shell", m)
    return model
