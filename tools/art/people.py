"""The tutorial's quest giver: a tall old elder in a violet robe with a long beard and a glowing staff, standing on
his foot (y = 0), facing +z, swaying gently as he breathes."""
import math

from gltf import Mesh, Model, shade


def elder():
    model = Model()
    model.material("cloth", (1, 1, 1, 1))
    glow = model.material("glow", (1, 1, 1, 1), emissive=(0.5, 0.45, 0.15))
    robe, trim, skin, beard = (0.5, 0.36, 0.72), (0.9, 0.8, 0.4), (0.92, 0.74, 0.6), (0.92, 0.92, 0.95)
    body = Mesh("elder")
    # The robe: a widening cone of rings from shoulders to hem.
    rings = []
    for y, r in ((0.0, 1.0), (0.15, 0.98), (1.6, 0.75), (3.0, 0.55), (3.6, 0.5), (3.75, 0.3)):
        rings.append([(r * math.cos(2 * math.pi * k / 10), y, r * 0.85 * math.sin(2 * math.pi * k / 10)) for k in range(10)])
    body.loft(rings, lambda r, k: trim if r == 0 else shade(robe, 0.9 + 0.15 * (k % 2)), closed_start=True, closed_end=True)
    body.box((0, 2.4, 0.5), (0.2, 1.2, 0.06), trim)  # the robe's front seam
    body.sphere((0, 4.15, 0.05), 0.42, skin, rings=4, sides=8)
    body.cone((0, 3.95, 0.35), (0, 2.7, 0.55), 0.32, beard, sides=6)
    body.cone((0, 4.45, 0.0), (0, 5.2, -0.25), 0.5, shade(robe, 0.8), sides=8)  # a pointed hood
    for s in (-1, 1):
        body.sphere((0.14 * s, 4.22, 0.4), 0.05, (0.15, 0.15, 0.3), rings=2, sides=4)
        body.cone((0.12 * s, 4.35, 0.42), (0.2 * s, 4.38, 0.45), 0.04, beard, sides=3)  # brows
        # Sleeves.
        body.cone((0.55 * s, 3.4, 0.0), (0.75 * s, 2.3, 0.35), 0.22, shade(robe, 0.85), sides=6)
    body.sphere((0.78, 2.25, 0.4), 0.13, skin, rings=3, sides=5)
    root = model.node("elder", body)
    staff = Mesh("staff")
    staff.cylinder((0.85, 0.0, 0.4), 4.6, 0.06, (0.45, 0.3, 0.15), sides=5)
    staff.sphere((0.85, 4.75, 0.4), 0.2, (1.0, 0.9, 0.4), rings=3, sides=6)
    staff.material = glow
    model.node("staff", staff, parent=root)
    times = [0, 1.5, 3.0]
    model.animate("breathe", [(root, "scale", times, [(1, 1, 1), (1.015, 1.03, 1.015), (1, 1, 1)])])
    return model
