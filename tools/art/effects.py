"""Short-lived effect models, each a single clip played once from its start by a ModelAnimator (`loop` off) on a
pooled effect object, ending at scale 0 so a finished effect shows nothing until its pool uses it again:
the explosion of a mortar shell or a dying enemy, and the flash of a projectile striking."""
import math

from gltf import Mesh, Model, quat_axis_angle, shade


def spiky_ball(mesh, radius, spikes, colour_a, colour_b, length, seed_turn=0.0):
    """A low-poly ball with cones spread evenly over it (a golden-angle spiral)."""
    mesh.sphere((0, 0, 0), radius, shade(colour_a, 1.1), rings=4, sides=6)
    for k in range(spikes):
        y = 1 - 2 * (k + 0.5) / spikes
        r = math.sqrt(1 - y * y)
        a = k * 2.39996 + seed_turn
        d = (r * math.cos(a), y, r * math.sin(a))
        tip = length * (0.8 + 0.4 * ((k * 7) % 5) / 4)
        mesh.cone((d[0] * radius * 0.6, d[1] * radius * 0.6, d[2] * radius * 0.6), (d[0] * tip, d[1] * tip, d[2] * tip),
                  radius * 0.45, colour_a if k % 2 else colour_b, sides=4)


def explosion():
    """A fireball 1 across at its fullest: a white-hot core inside a spiky orange shell, a dark smoke shell behind
    them and a shock ring along the ground; 0.6 s from a spark to nothing."""
    model = Model()
    hot = model.material("hot", (1, 1, 1, 1), emissive=(1.0, 0.75, 0.3))
    fire = model.material("fire", (1, 1, 1, 1), emissive=(0.85, 0.35, 0.05))
    smoke = model.material("smoke", (1, 1, 1, 1))
    ring = model.material("shock", (1, 1, 1, 0.6), emissive=(0.8, 0.45, 0.15), blend=True)
    core = Mesh("core", hot)
    spiky_ball(core, 0.22, 10, (1.0, 0.95, 0.7), (1.0, 0.85, 0.45), 0.36)
    shell = Mesh("shell", fire)
    spiky_ball(shell, 0.34, 16, (1.0, 0.5, 0.08), (0.95, 0.28, 0.04), 0.55, seed_turn=1.0)
    soot = Mesh("smoke", smoke)
    spiky_ball(soot, 0.32, 12, (0.3, 0.26, 0.24), (0.38, 0.33, 0.3), 0.42, seed_turn=2.0)
    shock = Mesh("ring", ring)
    shock.torus((0, 0, 0), 0.5, 0.03, (1.0, 0.6, 0.25), segments=16, sides=3, axis="y")
    root = model.node("explosion")
    n_smoke = model.node("smoke", soot, parent=root)
    n_shell = model.node("shell", shell, parent=root)
    n_core = model.node("core", core, parent=root)
    n_ring = model.node("ring", shock, parent=root, translation=(0, -0.3, 0))

    def s(v):
        return (v, v, v)
    keys = [0, 0.08, 0.2, 0.4, 0.6]
    model.animate("burst", [
        (n_core, "scale", keys, [s(0.3), s(1.2), s(0.9), s(0.0), s(0.0)]),
        (n_shell, "scale", keys, [s(0.2), s(1.0), s(1.25), s(0.5), s(0.0)]),
        (n_smoke, "scale", keys, [s(0.0), s(0.15), s(0.6), s(0.95), s(0.0)]),
        (n_smoke, "translation", keys, [(0, 0, 0), (0, 0.1, 0), (0, 0.35, 0), (0, 0.7, 0), (0, 0.85, 0)]),
        (n_ring, "scale", keys, [(0.2, 1, 0.2), (1.0, 1, 1.0), (2.0, 1, 2.0), (2.8, 0.5, 2.8), (0.0, 0.0, 0.0)]),
        (n_shell, "rotation", keys, [quat_axis_angle((0, 1, 0), a) for a in (0, 25, 60, 100, 130)]),
        (n_core, "rotation", keys, [quat_axis_angle((1, 0, 0), a) for a in (0, -30, -70, -100, -120)]),
    ])
    return model


def impact():
    """A projectile's strike: a bright four-pointed star flash 0.6 across that pops and is gone in a quarter second."""
    model = Model()
    hot = model.material("flash", (1, 1, 1, 1), emissive=(1.0, 0.85, 0.45))
    m = Mesh("flash", hot)
    m.sphere((0, 0, 0), 0.1, (1.0, 1.0, 0.85), rings=3, sides=6)
    for axis in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
        m.cone((axis[0] * 0.04, axis[1] * 0.04, axis[2] * 0.04), (axis[0] * 0.3, axis[1] * 0.3, axis[2] * 0.3), 0.07,
               (1.0, 0.85, 0.4), sides=4)
    root = model.node("flash", m)
    keys = [0, 0.05, 0.12, 0.25]
    model.animate("burst", [
        (root, "scale", keys, [(0.3, 0.3, 0.3), (1.2, 1.2, 1.2), (0.8, 0.8, 0.8), (0, 0, 0)]),
        (root, "rotation", keys, [quat_axis_angle((0.3, 1, 0.2), a) for a in (0, 30, 60, 90)]),
    ])
    return model
