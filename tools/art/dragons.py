"""The dragons: one base body (torso, neck, head, tail, legs, two-part wings) whose horns, colours, wings, back
spikes and tail tip vary, so each dragon of the roster looks like itself. Animated: the wing beat (inner wing and
lagging wing tip) with the body rising on each down-stroke ("fly", the first clip), the wings held out in a glide
("glide") and folded over the back on the ground ("fold"); DragonAnimation picks among them as the dragon flies."""
import math

from gltf import Mesh, Model, add, lerp, mul, png, quat_axis_angle, quat_mul, shade

# Name -> look. body, belly, wing (membrane), accent (horns, spikes, claws), eye colours; horn style; wing style;
# number of back spikes; tail tip; size.
ROSTER = {
    "emberwing":    dict(body=(0.22, 0.58, 0.26), belly=(0.85, 0.8, 0.45), wing=(0.55, 0.2, 0.12), accent=(0.95, 0.9, 0.7),
                         eye=(1.0, 0.8, 0.1), horns="swept", wings="bat", spikes=5, tail="spade"),
    "frostfang":    dict(body=(0.62, 0.84, 0.98), belly=(0.95, 0.98, 1.0), wing=(0.45, 0.7, 0.95), accent=(0.85, 0.95, 1.0),
                         eye=(0.2, 0.6, 1.0), horns="crown", wings="swept", spikes=7, tail="fin"),
    "thornback":    dict(body=(0.38, 0.3, 0.2), belly=(0.6, 0.5, 0.32), wing=(0.3, 0.38, 0.18), accent=(0.2, 0.15, 0.1),
                         eye=(0.9, 0.5, 0.1), horns="ram", wings="broad", spikes=11, tail="club"),
    "stormtalon":   dict(body=(0.28, 0.3, 0.62), belly=(0.7, 0.75, 0.9), wing=(0.95, 0.85, 0.3), accent=(0.95, 0.9, 0.4),
                         eye=(1.0, 1.0, 0.6), horns="straight", wings="jagged", spikes=6, tail="spade"),
    "ashmaw":       dict(body=(0.3, 0.3, 0.31), belly=(0.55, 0.45, 0.4), wing=(0.18, 0.18, 0.2), accent=(0.9, 0.35, 0.1),
                         eye=(1.0, 0.3, 0.05), horns="nose", wings="bat", spikes=8, tail="club"),
    "glimmerscale": dict(body=(0.92, 0.84, 0.48), belly=(1.0, 0.97, 0.82), wing=(0.95, 0.6, 0.75), accent=(1.0, 1.0, 1.0),
                         eye=(0.4, 0.2, 0.8), horns="crown", wings="broad", spikes=4, tail="fin"),
    "duskrider":    dict(body=(0.36, 0.2, 0.46), belly=(0.7, 0.5, 0.7), wing=(0.15, 0.1, 0.25), accent=(0.8, 0.7, 0.95),
                         eye=(0.9, 0.2, 0.9), horns="swept", wings="swept", spikes=9, tail="spade"),
    "cinderhorn":   dict(body=(0.72, 0.3, 0.1), belly=(0.95, 0.7, 0.3), wing=(0.4, 0.12, 0.05), accent=(0.15, 0.1, 0.08),
                         eye=(1.0, 0.95, 0.3), horns="ram", wings="jagged", spikes=7, tail="club"),
    "tidecaller":   dict(body=(0.1, 0.46, 0.6), belly=(0.6, 0.85, 0.8), wing=(0.15, 0.7, 0.65), accent=(0.9, 0.95, 0.85),
                         eye=(0.1, 1.0, 0.7), horns="straight", wings="broad", spikes=12, tail="fin"),
    "ironcrest":    dict(body=(0.55, 0.56, 0.6), belly=(0.4, 0.4, 0.44), wing=(0.3, 0.32, 0.38), accent=(0.85, 0.7, 0.3),
                         eye=(0.3, 0.9, 1.0), horns="crown", wings="jagged", spikes=5, tail="club"),
    "sunflare":     dict(body=(1.0, 0.62, 0.12), belly=(1.0, 0.9, 0.5), wing=(0.95, 0.3, 0.1), accent=(1.0, 0.95, 0.7),
                         eye=(0.9, 0.1, 0.05), horns="swept", wings="broad", spikes=6, tail="spade"),
    "voidwhisper":  dict(body=(0.12, 0.07, 0.17), belly=(0.3, 0.15, 0.4), wing=(0.35, 0.1, 0.5), accent=(0.6, 0.9, 0.9),
                         eye=(0.3, 1.0, 0.9), horns="ram", wings="swept", spikes=10, tail="fin"),
    # The foe of the story levels and the rival of the race: bigger, darker, spikier.
    "enemy":        dict(body=(0.45, 0.08, 0.08), belly=(0.25, 0.05, 0.05), wing=(0.2, 0.03, 0.03), accent=(0.1, 0.08, 0.08),
                         eye=(1.0, 0.85, 0.1), horns="crown", wings="jagged", spikes=12, tail="spade"),
    "rival":        dict(body=(0.15, 0.32, 0.2), belly=(0.7, 0.62, 0.3), wing=(0.5, 0.42, 0.12), accent=(0.9, 0.85, 0.6),
                         eye=(1.0, 0.4, 0.1), horns="straight", wings="bat", spikes=8, tail="club"),
}

BEAT = 0.8  # seconds per wing beat
GLIDE = 2.4  # seconds per slow sway of a glide or a breath on the ground


def scales_picture():
    """A grey scale pattern, plain white in its top-left corner (where untextured details sample)."""
    def pixel(x, y):
        if x < 8 and y < 8:
            return (255, 255, 255, 255)
        row = y // 8
        cx = (x + (4 if row % 2 else 0)) % 8 - 4
        cy = y % 8 - 6
        d = math.sqrt(cx * cx + cy * cy)
        v = 255 - int(min(1.0, max(0.0, (d - 2.5) / 2.5)) * 60) - (25 if (x + 4 * (row % 2)) % 8 == 0 else 0)
        return (v, v, v, 255)
    return png(32, 32, pixel)


PLAIN = ((0.05, 0.05), (0.05, 0.05), (0.05, 0.05))


class Detail(Mesh):
    """Body parts that do not take the scales: corners sample the picture's plain corner."""

    def tri(self, a, b, c, colour, uv=None):
        Mesh.tri(self, a, b, c, colour, uv or PLAIN)


def ring(centre, rx, ry, sides=8, tilt=0.0):
    """An elliptical ring across the z axis at `centre`."""
    pts = []
    for k in range(sides):
        t = 2 * math.pi * k / sides
        y, z = ry * math.sin(t), 0.0
        if tilt:
            y, z = y * math.cos(tilt), -y * math.sin(tilt)
        pts.append(add(centre, (rx * math.cos(t), y, z)))
    return pts


def body_mesh(look, scale):
    m = Detail("body", material=0)
    body, belly = look["body"], look["belly"]
    # The spine from tail tip to snout: (z, y, half width, half height).
    spine = [(-3.7, 0.35, 0.04, 0.04), (-3.1, 0.22, 0.12, 0.11), (-2.3, 0.08, 0.22, 0.2), (-1.5, 0.0, 0.34, 0.32),
             (-0.8, 0.0, 0.55, 0.5), (0.0, 0.02, 0.66, 0.6), (0.8, 0.08, 0.56, 0.52), (1.35, 0.3, 0.34, 0.34),
             (1.75, 0.62, 0.27, 0.27), (2.05, 0.85, 0.3, 0.3), (2.45, 0.88, 0.27, 0.24), (2.85, 0.8, 0.17, 0.15),
             (3.1, 0.76, 0.08, 0.08)]
    rings = [ring((0, y, z), w, h) for z, y, w, h in spine]

    def colour(r, k):
        # Points 0..7 run round from the right side, over the top (k 1..3) and under (k 5..7).
        under = k in (4, 5, 6, 7) and not k == 4
        base = belly if under else body
        return shade(base, 1.0 - 0.04 * (r % 2))
    m.loft(rings, colour, uv=True)

    accent = look["accent"]
    # Eyes and brow.
    for s in (-1, 1):
        m.sphere((0.22 * s, 1.02, 2.5), 0.075, look["eye"], rings=3, sides=5)
        m.box((0.18 * s, 1.1, 2.38), (0.12, 0.05, 0.22), shade(body, 0.7))
        # Nostrils.
        m.box((0.07 * s, 0.86, 3.06), (0.04, 0.04, 0.04), shade(body, 0.4))
    # Jaw: a wedge under the head.
    m.quad((-0.2, 0.68, 2.2), (0.2, 0.68, 2.2), (0.12, 0.66, 3.0), (-0.12, 0.66, 3.0), shade(belly, 0.9))
    horns(m, look["horns"], accent)
    # Back spikes along the spine, largest over the shoulders.
    n = look["spikes"]
    for i in range(n):
        t = i / max(1, n - 1)
        z = lerp((1.9,), (-3.2,), t)[0]
        y, h = spine_top(spine, z)
        size = 0.22 * (1.0 - 0.6 * abs(t - 0.35))
        m.cone((0, y - 0.03, z), (0, y + size * 1.4, z - size * 0.9), size * 0.45, accent, sides=4)
    tail_tip(m, look["tail"], accent, look["wing"])
    # Legs folded under the body in flight, with claws.
    for s in (-1, 1):
        for z, length in ((0.55, 0.55), (-0.75, 0.65)):
            hip = (0.42 * s, -0.3, z)
            knee = (0.5 * s, -0.72, z - 0.15)
            foot = (0.48 * s, -0.82, z - 0.15 - length * 0.6)
            m.cone(hip, knee, 0.17, shade(body, 0.9), sides=5)
            m.cone(knee, foot, 0.11, shade(body, 0.85), sides=5)
            for c in (-1, 0, 1):
                m.cone(foot, add(foot, (0.06 * c, -0.05, -0.16)), 0.035, accent, sides=3)
    m.transform((0, 0, 0, 1), (0, 0, 0))
    if scale != 1.0:
        for i, p in enumerate(m.positions):
            m.positions[i] = mul(p, scale)
    return m


def spine_top(spine, z):
    for (z0, y0, _, h0), (z1, y1, _, h1) in zip(spine, spine[1:]):
        if z0 <= z <= z1:
            t = (z - z0) / (z1 - z0)
            return y0 + (y1 - y0) * t, h0 + (h1 - h0) * t
    return spine[-1][1], spine[-1][3]


def horns(m, style, colour):
    for s in (-1, 1):
        if style == "swept":
            m.cone((0.15 * s, 1.05, 2.2), (0.3 * s, 1.35, 1.55), 0.08, colour)
        elif style == "straight":
            m.cone((0.14 * s, 1.08, 2.25), (0.22 * s, 1.75, 2.05), 0.08, colour)
        elif style == "ram":
            # A curl: three segments round the side of the head.
            pts = [(0.16 * s, 1.07, 2.2), (0.38 * s, 1.28, 1.95), (0.52 * s, 1.1, 1.8), (0.5 * s, 0.85, 2.0)]
            for (a, b), r in zip(zip(pts, pts[1:]), (0.1, 0.075, 0.055)):
                m.cone(a, b, r, colour)
        elif style == "crown":
            for k, (dx, dz, h) in enumerate(((0.08, 2.3, 0.35), (0.18, 2.15, 0.45), (0.24, 1.98, 0.38))):
                m.cone((dx * s, 1.05, dz), (dx * 1.3 * s, 1.05 + h, dz - 0.25), 0.05, colour)
        elif style == "nose":
            m.cone((0.15 * s, 1.05, 2.2), (0.25 * s, 1.3, 1.8), 0.06, colour)
    if style == "nose":
        m.cone((0, 0.9, 2.8), (0, 1.3, 2.95), 0.09, colour)


def tail_tip(m, style, colour, membrane):
    tip = (0, 0.35, -3.7)
    if style == "spade":
        m.prism([(-0.32, -3.55), (0.0, -3.45), (0.32, -3.55), (0.0, -4.25)], 0.33, 0.37, colour)
    elif style == "club":
        m.sphere(tip, 0.2, colour, rings=3, sides=6)
        for k in range(4):
            a = math.pi / 2 * k
            m.cone(tip, add(tip, (0.32 * math.cos(a), 0.32 * math.sin(a), -0.05)), 0.06, colour, sides=3)
    elif style == "fin":
        m.tri((0, 0.35, -2.6), (0, 0.85, -3.3), (0, 0.38, -3.9), membrane)
        m.tri((0, 0.35, -2.6), (0, 0.38, -3.9), (0, 0.85, -3.3), membrane)


WINGS = {
    # Inner wing outline (x out, z back), then the tip's outline from the elbow, in wing space (right wing).
    "bat": ([(0, 0.35), (1.5, 0.15), (1.45, -0.55), (0.9, -0.8), (0.2, -1.1)],
            [(0, 0.15), (1.9, -0.25), (1.35, -0.7), (0.85, -0.55), (0.45, -1.05), (-0.05, -0.55)]),
    "swept": ([(0, 0.3), (1.6, 0.05), (1.5, -0.4), (0.2, -0.9)],
              [(0, 0.05), (2.3, -0.85), (1.6, -0.8), (0.9, -0.6), (-0.1, -0.4)]),
    "broad": ([(0, 0.35), (1.4, 0.2), (1.45, -0.8), (0.9, -1.2), (0.2, -1.3)],
              [(0, 0.2), (1.4, 0.0), (1.7, -0.45), (1.35, -0.95), (0.6, -1.15), (0.05, -0.8)]),
    "jagged": ([(0, 0.3), (1.5, 0.15), (1.3, -0.5), (1.0, -0.35), (0.7, -0.8), (0.45, -0.6), (0.2, -1.0)],
               [(0, 0.15), (2.0, -0.1), (1.55, -0.45), (1.45, -0.85), (1.0, -0.55), (0.8, -0.95), (0.35, -0.6), (-0.05, -0.55)]),
}


def wing_part(name, outline, look, side, scale, spar_to):
    """A membrane (a fan of one-sided triangles: the window lights both sides) with a bone along its front edge."""
    m = Detail(name, material=1)
    pts = [(side * x * scale, 0.0, z * scale) for x, z in outline]
    centre = pts[0]
    for a, b in zip(pts[1:], pts[2:]):
        m.tri(centre, a, b, look["wing"])
    # Ribs: thin darker fingers from the root to each outline point on the trailing side.
    bone = shade(look["body"], 0.8)
    m.cone((0, 0.02, 0.0), (side * spar_to[0] * scale, 0.02, spar_to[1] * scale), 0.07 * scale, bone, sides=4)
    for p in pts[2:-1]:
        m.cone((0, 0.01, 0), add(p, (0, 0.01, 0)), 0.025 * scale, shade(look["wing"], 0.6), sides=3)
    # Every triangle faces up (the window's two-sided light takes care of the underside).
    for t in range(0, len(m.positions), 3):
        if m.normals[t][1] < 0 and t < 3 * (len(pts) - 2):
            m.orient_triangle(t, (0, -10, 0))
    return m


def wave(t, amplitude, lag=0.0, offset=0.0):
    return offset + amplitude * math.sin(2 * math.pi * t / BEAT - lag)


def dragon(look, scale=1.0):
    model = Model()
    model.material("scales", (1, 1, 1, 1), image=model.picture(scales_picture()))
    model.material("wings", (1, 1, 1, 1))
    root = model.node("body", body_mesh(look, scale))
    inner, tip = WINGS[look["wings"]]
    elbow_x = inner[1][0]
    keys = [BEAT * k / 12 for k in range(13)]
    channels, wings = [], []
    for side in (1, -1):
        label = "right" if side > 0 else "left"
        shoulder = model.node("wing_" + label, wing_part("wing_" + label, inner, look, side, scale, inner[1]),
                              parent=root, translation=(side * 0.5 * scale, 0.35 * scale, 0.45 * scale))
        outer = model.node("wing_tip_" + label, wing_part("wing_tip_" + label, tip, look, side, scale, tip[1]),
                           parent=shoulder, translation=(side * elbow_x * scale, 0.0, inner[1][1] * scale))
        wings.append((shoulder, outer, side))
        # Up-stroke then down-stroke about the body's forward axis; the tip follows a little later.
        channels.append((shoulder, "rotation", keys,
                         [quat_axis_angle((0, 0, 1), side * wave(t, 38, offset=5)) for t in keys]))
        channels.append((outer, "rotation", keys,
                         [quat_axis_angle((0, 0, 1), side * wave(t, 22, lag=0.9, offset=-3)) for t in keys]))
    # The body rises as the wings push down.
    channels.append((root, "translation", keys, [(0, wave(t, 0.09 * scale, lag=math.pi * 0.5), 0) for t in keys]))
    model.animate("fly", channels)
    # Gliding: the wings held out in a shallow V, swaying a little over a slow breath.
    slow = [GLIDE * k / 8 for k in range(9)]
    glide = []
    for shoulder, tip_node, side in wings:
        glide.append((shoulder, "rotation", slow,
                      [quat_axis_angle((0, 0, 1), side * (10 + 3 * math.sin(2 * math.pi * t / GLIDE))) for t in slow]))
        glide.append((tip_node, "rotation", slow,
                      [quat_axis_angle((0, 0, 1), side * (-6 + 2 * math.sin(2 * math.pi * t / GLIDE - 0.8))) for t in slow]))
    glide.append((root, "translation", slow, [(0, 0.04 * scale * math.sin(2 * math.pi * t / GLIDE), 0) for t in slow]))
    model.animate("glide", glide)
    # Landed: the wings folded up over the back (shoulder raised and swept back, tip folded down along it),
    # the body breathing slowly.
    fold = []
    for shoulder, tip_node, side in wings:
        raised = quat_mul(quat_axis_angle((0, 1, 0), side * 40), quat_axis_angle((0, 0, 1), side * 70))
        fold.append((shoulder, "rotation", slow, [raised for _ in slow]))
        fold.append((tip_node, "rotation", slow,
                     [quat_axis_angle((0, 0, 1), side * (-150 + 3 * math.sin(2 * math.pi * t / GLIDE))) for t in slow]))
    fold.append((root, "translation", slow, [(0, 0.03 * scale * math.sin(2 * math.pi * t / GLIDE), 0) for t in slow]))
    model.animate("fold", fold)
    return model
