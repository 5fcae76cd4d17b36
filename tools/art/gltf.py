"""A small procedural low-poly modeller that writes binary glTF 2.0 (.glb) and PNG pictures (standard library only).

Models are built in the game's own space: x right, y up, z forward (left-handed, a model's front along +z), with
triangles wound so that cross(b - a, c - a) points out of the surface. The writer mirrors x on the way out, as glTF
is right-handed with its front along +z, and the game's loader mirrors it back.

Surfaces are flat-shaded: every triangle has its own three corners with the face's normal and one colour, the look
of low-poly art, and the whole of one part is one mesh drawn in one call.
"""
import json
import math
import struct
import zlib


# --- small vector helpers -------------------------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    m = math.sqrt(dot(a, a))
    return (a[0] / m, a[1] / m, a[2] / m) if m > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(colour, f):
    """A colour made lighter (f > 1) or darker (f < 1), kept in range."""
    return tuple(min(1.0, max(0.0, c * f)) for c in colour[:3])


def quat_axis_angle(axis, degrees):
    """Quaternion (x, y, z, w) turning `degrees` about `axis`, in the game's left-handed sense (as its Euler angles)."""
    ax = norm(axis)
    h = math.radians(degrees) * 0.5
    s = math.sin(h)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def rotate(q, v):
    qv = (q[0], q[1], q[2])
    t = mul(cross(qv, v), 2.0)
    return add(add(v, mul(t, q[3])), cross(qv, t))


# --- meshes ------------------------------------------------------------------------------------------------------

class Mesh:
    """Flat-shaded triangles with a colour each and optional texture coordinates."""

    def __init__(self, name, material=0):
        self.name = name
        self.material = material
        self.positions, self.normals, self.colours, self.uvs = [], [], [], []

    def tri(self, a, b, c, colour, uv=None):
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-14:
            return
        n = norm(n)
        col = tuple(colour[:3]) + ((colour[3],) if len(colour) > 3 else (1.0,))
        for i, p in enumerate((a, b, c)):
            self.positions.append(tuple(float(x) for x in p))
            self.normals.append(n)
            self.colours.append(col)
            self.uvs.append(uv[i] if uv else (0.0, 0.0))

    def quad(self, a, b, c, d, colour, uv=None):
        """a, b, c, d in order round the face (outward normal by the same rule as tri)."""
        self.tri(a, b, c, colour, (uv[0], uv[1], uv[2]) if uv else None)
        self.tri(a, c, d, colour, (uv[0], uv[2], uv[3]) if uv else None)

    def both_sides(self, a, b, c, colour, back=None):
        """A thin sheet (a wing's membrane): the triangle and its back face."""
        self.tri(a, b, c, colour)
        self.tri(a, c, b, back or colour)

    def box(self, centre, size, colour, top=None, q=None):
        """An axis-aligned box (turned by quaternion q about its centre when given); `top` colours its top face."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

        def p(x, y, z):
            v = (x, y, z)
            if q:
                v = rotate(q, v)
            return add(centre, v)
        c = [p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, hy, -hz), p(-hx, hy, -hz),
             p(-hx, -hy, hz), p(hx, -hy, hz), p(hx, hy, hz), p(-hx, hy, hz)]
        faces = [((0, 3, 2, 1), shade(colour, 0.85)),  # back (-z)
                 ((4, 5, 6, 7), colour),               # front (+z)
                 ((0, 4, 7, 3), shade(colour, 0.9)),   # left
                 ((1, 2, 6, 5), shade(colour, 0.9)),   # right
                 ((3, 7, 6, 2), top or shade(colour, 1.1)),  # top
                 ((0, 1, 5, 4), shade(colour, 0.7))]   # bottom
        for (i, j, k, l), col in faces:
            self.quad(c[i], c[j], c[k], c[l], col)

    def loft(self, rings, colour_at, closed_start=True, closed_end=True, uv=False):
        """A tube through rings of points (each ring the same count, in order round the tube);
        colour_at(ring, segment) -> colour. Caps close the ends. Faces are turned away from the tube's axis."""
        n = len(rings[0])
        centres = [mul(sum_points(r), 1.0 / n) for r in rings]
        for r in range(len(rings) - 1):
            inside = mid(centres[r], centres[r + 1])
            for k in range(n):
                start = len(self.positions)
                a, b = rings[r][k], rings[r][(k + 1) % n]
                c, d = rings[r + 1][(k + 1) % n], rings[r + 1][k]
                tex = None
                if uv:
                    u0, u1 = k / n, (k + 1) / n
                    v0, v1 = r / (len(rings) - 1), (r + 1) / (len(rings) - 1)
                    tex = ((u0, v0 * 4), (u1, v0 * 4), (u1, v1 * 4), (u0, v1 * 4))
                self.quad(a, b, c, d, colour_at(r, k), tex)
                self.fix_outward(inside, start)
        if closed_start:
            start = len(self.positions)
            for k in range(n):
                self.tri(centres[0], rings[0][(k + 1) % n], rings[0][k], colour_at(0, k))
            self.fix_outward(centres[1] if len(rings) > 1 else add(centres[0], (0, -1, 0)), start)
        if closed_end:
            start = len(self.positions)
            last = rings[-1]
            for k in range(n):
                self.tri(centres[-1], last[k], last[(k + 1) % n], colour_at(len(rings) - 2, k))
            self.fix_outward(centres[-2] if len(rings) > 1 else add(centres[-1], (0, 1, 0)), start)

    def cylinder(self, base, height, radius, colour, sides=8, top_radius=None):
        """An upright prism (a cone when top_radius is 0) standing on `base`, lit a little unevenly round its side."""
        top_radius = radius if top_radius is None else top_radius
        rings = []
        for y, r in ((0, radius), (height, max(top_radius, 1e-4))):
            rings.append([add(base, (r * math.cos(2 * math.pi * k / sides), y, r * math.sin(2 * math.pi * k / sides)))
                          for k in range(sides)])
        body = [shade(colour, 0.8 + 0.3 * (0.5 + 0.5 * math.cos(2 * math.pi * k / sides - 0.8))) for k in range(sides)]
        self.loft(rings, lambda r, k: body[k], closed_start=True, closed_end=top_radius > 1e-6)

    def cone(self, base, tip, radius, colour, sides=6):
        """A pointed cone from a circle at `base` to `tip` (horns, spikes, roofs)."""
        start = len(self.positions)
        axis = norm(sub(tip, base))
        side = norm(cross(axis, (0, 0, 1) if abs(axis[2]) < 0.9 else (1, 0, 0)))
        up = cross(side, axis)
        ring = [add(base, add(mul(side, radius * math.cos(2 * math.pi * k / sides)), mul(up, radius * math.sin(2 * math.pi * k / sides))))
                for k in range(sides)]
        for k in range(sides):
            self.tri(ring[k], ring[(k + 1) % sides], tip, shade(colour, 0.85 + 0.3 * (k % 2)))
        for k in range(1, sides - 1):
            self.tri(ring[0], ring[k + 1], ring[k], shade(colour, 0.7))
        self.fix_outward(add(base, mul(sub(tip, base), 0.25)), start)

    def sphere(self, centre, radius, colour, rings=4, sides=8, squash=(1, 1, 1)):
        """A low-poly ball (eyes, heads, orbs)."""
        start = len(self.positions)
        pts = []
        for i in range(1, rings):
            lat = math.pi * i / rings - math.pi / 2
            pts.append([add(centre, (radius * squash[0] * math.cos(lat) * math.cos(2 * math.pi * k / sides),
                                     radius * squash[1] * math.sin(lat),
                                     radius * squash[2] * math.cos(lat) * math.sin(2 * math.pi * k / sides)))
                        for k in range(sides)])
        bottom = add(centre, (0, -radius * squash[1], 0))
        top = add(centre, (0, radius * squash[1], 0))
        for i in range(len(pts) - 1):
            for k in range(sides):
                a, b = pts[i][k], pts[i][(k + 1) % sides]
                c, d = pts[i + 1][(k + 1) % sides], pts[i + 1][k]
                self.quad(a, b, c, d, shade(colour, 0.8 + 0.35 * i / max(1, len(pts) - 1)))
        for k in range(sides):
            self.tri(bottom, pts[0][(k + 1) % sides], pts[0][k], shade(colour, 0.75))
            self.tri(top, pts[-1][k], pts[-1][(k + 1) % sides], shade(colour, 1.15))
        self.fix_outward(centre, start)

    def torus(self, centre, radius, tube, colour, segments=16, sides=6, axis="z"):
        """A ring about `axis` (the energy rings)."""
        start = len(self.positions)
        for i in range(segments):
            for k in range(sides):
                quad = []
                for di, dk in ((0, 0), (1, 0), (1, 1), (0, 1)):
                    a = 2 * math.pi * (i + di) / segments
                    b = 2 * math.pi * (k + dk) / sides
                    r = radius + tube * math.cos(b)
                    p = (r * math.cos(a), r * math.sin(a), tube * math.sin(b))
                    if axis == "y":
                        p = (p[0], p[2], p[1])
                    quad.append(add(centre, p))
                self.quad(*quad, shade(colour, 0.8 + 0.4 * (0.5 + 0.5 * math.cos(2 * math.pi * k / sides))))
        # Faces must point away from the tube's own centre line.
        for t in range(start, len(self.positions), 3):
            p = self.positions[t]
            a = math.atan2(p[1] - centre[1], p[0] - centre[0]) if axis == "z" else math.atan2(p[2] - centre[2], p[0] - centre[0])
            core = (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a), centre[2]) if axis == "z" else \
                (centre[0] + radius * math.cos(a), centre[1], centre[2] + radius * math.sin(a))
            self.orient_triangle(t, core)

    def prism(self, outline, y0, y1, colour, side_colour=None):
        """An outline in x/z (anticlockwise seen from above... any order: faces are turned outward) raised from y0 to y1."""
        start = len(self.positions)
        n = len(outline)
        c = (sum(p[0] for p in outline) / n, (y0 + y1) / 2, sum(p[1] for p in outline) / n)
        for k in range(n):
            a, b = outline[k], outline[(k + 1) % n]
            self.quad((a[0], y0, a[1]), (b[0], y0, b[1]), (b[0], y1, b[1]), (a[0], y1, a[1]), side_colour or shade(colour, 0.85))
        # Each cap is a fan from the centre over every edge of the outline, so it closes whole.
        for k in range(n):
            a, b = outline[k], outline[(k + 1) % n]
            self.tri((c[0], y1, c[2]), (a[0], y1, a[1]), (b[0], y1, b[1]), colour)
            self.tri((c[0], y0, c[2]), (a[0], y0, a[1]), (b[0], y0, b[1]), shade(colour, 0.7))
        self.fix_outward(c, start)

    def orient_triangle(self, t, inside):
        """Turns triangle t (its first corner's index) to face away from point `inside`."""
        a, b, c = self.positions[t], self.positions[t + 1], self.positions[t + 2]
        n = self.normals[t]
        centre = mul(add(add(a, b), c), 1 / 3)
        if dot(n, sub(centre, inside)) < 0:
            self.positions[t + 1], self.positions[t + 2] = c, b
            self.uvs[t + 1], self.uvs[t + 2] = self.uvs[t + 2], self.uvs[t + 1]
            flipped = mul(n, -1)
            for i in range(3):
                self.normals[t + i] = flipped

    def fix_outward(self, inside, start=0):
        """Turns every triangle from `start` on to face away from `inside` (convex parts)."""
        for t in range(max(0, start), len(self.positions), 3):
            self.orient_triangle(t, inside)

    def translate(self, offset, start=0):
        for i in range(start, len(self.positions)):
            self.positions[i] = add(self.positions[i], offset)

    def transform(self, q, offset=(0, 0, 0), start=0):
        for i in range(start, len(self.positions)):
            self.positions[i] = add(rotate(q, self.positions[i]), offset)
            self.normals[i] = rotate(q, self.normals[i])


def sum_points(points):
    s = (0.0, 0.0, 0.0)
    for p in points:
        s = add(s, p)
    return s


def mid(a, b):
    return mul(add(a, b), 0.5)


# --- a model: nodes, materials, pictures, animations ----------------------------------------------------------------

class Model:
    def __init__(self):
        self.materials = []  # dicts
        self.images = []     # PNG bytes
        self.nodes = []      # dicts: name, mesh, children, translation, rotation, scale
        self.meshes = []
        self.animations = []

    def material(self, name, colour=(1, 1, 1, 1), emissive=None, image=None, blend=False):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour[:3]) + [colour[3] if len(colour) > 3 else 1.0],
                                                    "metallicFactor": 0.0, "roughnessFactor": 0.9}}
        if emissive:
            m["emissiveFactor"] = list(emissive)
        if image is not None:
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": image}
        if blend:
            m["alphaMode"] = "BLEND"
        self.materials.append(m)
        return len(self.materials) - 1

    def picture(self, png_bytes):
        """A PNG picture; returns its texture index (one texture per picture)."""
        self.images.append(png_bytes)
        return len(self.images) - 1

    def node(self, name, mesh=None, parent=None, translation=None, rotation=None, scale=None):
        n = {"name": name, "children": []}
        if mesh is not None:
            self.meshes.append(mesh)
            n["mesh"] = len(self.meshes) - 1
        if translation:
            n["translation"] = list(translation)
        if rotation:
            n["rotation"] = list(rotation)
        if scale:
            n["scale"] = list(scale)
        self.nodes.append(n)
        index = len(self.nodes) - 1
        if parent is not None:
            self.nodes[parent]["children"].append(index)
        return index

    def animate(self, name, channels):
        """channels: list of (node, path, times, values) with path "rotation" (quaternions), "translation" or
        "scale" (triples), keys linear."""
        self.animations.append((name, channels))

    # --- writing ---

    def glb(self):
        blob = bytearray()
        views, accessors = [], []

        def push(data, target=None):
            while len(blob) % 4:
                blob.append(0)
            views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)})
            if target:
                views[-1]["target"] = target
            blob.extend(data)
            return len(views) - 1

        def accessor(values, kind, component=5126, minmax=False, target=34962):
            width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
            flat = [x for v in values for x in (v if width > 1 else (v,))]
            fmt = {5126: "f", 5125: "I", 5123: "H"}[component]
            view = push(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
            acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
            if minmax:
                rows = [v if width > 1 else (v,) for v in values]
                acc["min"] = [min(r[i] for r in rows) for i in range(width)]
                acc["max"] = [max(r[i] for r in rows) for i in range(width)]
            accessors.append(acc)
            return len(accessors) - 1

        meshes = []
        for m in self.meshes:
            # Out to glTF's right-handed space: mirror x and turn each triangle back the right way out.
            pos, nor, col, uv = [], [], [], []
            for t in range(0, len(m.positions), 3):
                for i in (0, 2, 1):
                    p, n = m.positions[t + i], m.normals[t + i]
                    pos.append((-p[0], p[1], p[2]))
                    nor.append((-n[0], n[1], n[2]))
                    col.append(m.colours[t + i])
                    uv.append(m.uvs[t + i])
            attrs = {"POSITION": accessor(pos, "VEC3", minmax=True), "NORMAL": accessor(nor, "VEC3"),
                     "COLOR_0": accessor(col, "VEC4")}
            if any(u != (0.0, 0.0) for u in uv):
                attrs["TEXCOORD_0"] = accessor(uv, "VEC2")
            meshes.append({"name": m.name, "primitives": [{"attributes": attrs, "material": m.material, "mode": 4}]})

        def out_rotation(q):
            return [q[0], -q[1], -q[2], q[3]]

        nodes = []
        for n in self.nodes:
            o = {"name": n["name"]}
            if "mesh" in n:
                o["mesh"] = n["mesh"]
            if n["children"]:
                o["children"] = n["children"]
            if "translation" in n:
                t = n["translation"]
                o["translation"] = [-t[0], t[1], t[2]]
            if "rotation" in n:
                o["rotation"] = out_rotation(n["rotation"])
            if "scale" in n:
                o["scale"] = n["scale"]
            nodes.append(o)

        animations = []
        for name, channels in self.animations:
            samplers, chans = [], []
            for node, path, times, values in channels:
                if path == "rotation":
                    out = [tuple(out_rotation(q)) for q in values]
                    kind = "VEC4"
                elif path == "translation":
                    out = [(-v[0], v[1], v[2]) for v in values]
                    kind = "VEC3"
                else:
                    out = [tuple(v) for v in values]
                    kind = "VEC3"
                inp = accessor([float(t) for t in times], "SCALAR", minmax=True, target=None)
                outp = accessor(out, kind, target=None)
                samplers.append({"input": inp, "output": outp, "interpolation": "LINEAR"})
                chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
            animations.append({"name": name, "samplers": samplers, "channels": chans})

        images, textures = [], []
        for png in self.images:
            view = push(png)
            images.append({"bufferView": view, "mimeType": "image/png"})
            textures.append({"source": len(images) - 1, "sampler": 0})

        parents = {c for n in self.nodes for c in n["children"]}
        doc = {"asset": {"version": "2.0", "generator": "Brimwald tools/art"},
               "scene": 0, "scenes": [{"nodes": [i for i in range(len(nodes)) if i not in parents]}],
               "nodes": nodes, "meshes": meshes, "materials": self.materials,
               "accessors": accessors, "bufferViews": views,
               "buffers": [{"byteLength": len(blob)}]}
        if animations:
            doc["animations"] = animations
        if images:
            doc["images"] = images
            doc["textures"] = textures
            doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * ((4 - len(text) % 4) % 4)
        while len(blob) % 4:
            blob.append(0)
        total = 12 + 8 + len(text) + 8 + len(blob)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.glb())


# --- pictures ---------------------------------------------------------------------------------------------------

def png(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
