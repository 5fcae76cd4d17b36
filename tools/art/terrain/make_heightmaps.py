#!/usr/bin/env python3
"""Makes the heightmaps of the story levels, the race and the tutorial: data/terrain/<name>.png (16-bit grayscale
PNG) and the matching `Terrain` object of each scene (position, extent and height range), so the picture and the
numbers the game reads never drift apart.

Standard library only, deterministic: run `python3 tools/art/terrain/make_heightmaps.py` and commit its output.

Each level is a height function of world x and z (metres). The flight area (the checkpoints, stars and enemy)
stays low and gentle so the route is clear; hills and a ring of mountains stand round it, and the basins dip
below the water line only inside the level's water (or lava) rectangle. The race runs up a canyon between
sandstone walls and the tutorial along a green valley floor, both kept flat (at the object's height) where the
dragons walk, take off and race, and where the tutorial's keeper stone and elder stand.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.dirname(HERE))
import scene_file  # noqa: E402
SAMPLES = 129  # heightmap side: 128 cells


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def value_noise(x, z, seed):
    """Smooth noise in [-1, 1] from a hashed lattice, summed over three octaves."""
    def lattice(ix, iz):
        h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        return ((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0

    total, amplitude, scale = 0.0, 1.0, 1.0 / 48.0
    for _ in range(3):
        fx, fz = x * scale, z * scale
        ix, iz = math.floor(fx), math.floor(fz)
        tx, tz = fx - ix, fz - iz
        tx, tz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)
        a = lattice(ix, iz) + (lattice(ix + 1, iz) - lattice(ix, iz)) * tx
        b = lattice(ix, iz + 1) + (lattice(ix + 1, iz + 1) - lattice(ix, iz + 1)) * tx
        total += amplitude * (a + (b - a) * tz)
        amplitude *= 0.5
        scale *= 2.0
    return total / 1.75


def hill(x, z, cx, cz, height, radius):
    return height * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (radius * radius))


def mountain_ring(x, z, cx, cz, inner, outer, height, seed):
    d = math.hypot(x - cx, z - cz)
    return smoothstep(inner, outer, d) * height * (0.7 + 0.3 * value_noise(x * 1.7, z * 1.7, seed))


def bay(x, z):
    """Level1: a morning bay. Land rises to the north and west; the bay opens to the south-east."""
    h = 2.0 + 0.8 * value_noise(x, z, 11)
    h += hill(x, z, -45, 120, 16, 26) + hill(x, z, -55, 20, 12, 22) + hill(x, z, 150, 140, 18, 28)
    h += hill(x, z, 140, 60, 9, 18)
    ring = mountain_ring(x, z, 40, 40, 150, 205, 46, 12)
    # The bay: a rounded basin inside the water and a channel out to the map's southern edge.
    basin = math.hypot((x - 70) / 26.0, (z + 32) / 24.0)
    channel = abs(x - 70) / (22.0 + 0.18 * (-32 - z)) if z < -32 else 9.0  # widening to the sea
    inside = min(basin, channel)
    ring *= smoothstep(0.8, 2.2, channel)
    h += ring
    return h + (-7.5 - h) * (1 - smoothstep(0.55, 1.0, inside))


def lake(x, z):
    """Level2: a round lake in a green valley under golden hills."""
    h = 2.2 + 1.0 * value_noise(x, z, 21)
    h += hill(x, z, -50, 110, 20, 28) + hill(x, z, 150, 150, 22, 30) + hill(x, z, 160, -20, 16, 24)
    h += hill(x, z, -40, -40, 14, 24)
    h += mountain_ring(x, z, 50, 45, 150, 210, 52, 22)
    d = math.hypot(x - 40, z - 40) / 25.0
    return h + (-8.0 - h) * (1 - smoothstep(0.6, 1.0, d))


def volcano(x, z):
    """Level3: a volcano whose crater holds the lava lake, in a field of ash under dark peaks."""
    h = 1.6 + 1.0 * value_noise(x, z, 31)
    d = math.hypot(x - 60, z - 50)
    # The cone: rising to the crater rim at 28 m out, steep inside down to the lava.
    cone = 17.0 * (1 - smoothstep(28, 62, d)) * (0.9 + 0.1 * value_noise(x * 3, z * 3, 32))
    h = max(h, cone)
    crater = 1 - smoothstep(20, 28, d)
    h += (-5.0 - h) * crater
    h += mountain_ring(x, z, 60, 50, 155, 215, 58, 33)
    h += hill(x, z, -40, 120, 18, 24) + hill(x, z, 190, -30, 20, 26)
    return h


def along(z, points):
    """The x of a winding centre line through (z, x) points at z, eased between them (cosine), level beyond them."""
    if z <= points[0][0]:
        return points[0][1]
    for (z0, x0), (z1, x1) in zip(points, points[1:]):
        if z <= z1:
            t = (z - z0) / (z1 - z0)
            return x0 + (x1 - x0) * (0.5 - 0.5 * math.cos(math.pi * t))
    return points[-1][1]


# The race's course: the start line at z 0, its gates (route1..route4 of Race.json) and the finish at z 320.
RACE_LINE = [(-20, 0), (80, 0), (160, 20), (240, -20), (320, 0), (420, 0)]


def canyon(x, z):
    """The race: a sandy canyon floor winding north between red sandstone walls, closed behind the start and
    beyond the finish, under broken mesas."""
    d = abs(x - along(z, RACE_LINE))
    # Low dunes and drifts on the floor, flat where the dragons line up.
    floor = 3.0 * max(0.0, value_noise(x * 2.5, z * 2.5, 41)) * smoothstep(12, 30, math.hypot(x, z))
    walls = smoothstep(34, 62, d) * (26 + 6 * value_noise(x * 1.3, z * 1.3, 42))
    # Steps in the walls: ledges of harder rock.
    walls += smoothstep(70, 78, d) * 5 + smoothstep(95, 110, d) * (8 + 6 * value_noise(x, z, 43))
    ends = smoothstep(-45, -85, z) * 34 + smoothstep(370, 410, z) * 38
    h = floor + max(walls, ends * (0.8 + 0.2 * value_noise(x * 2, z * 2, 44)))
    return h


def valley(x, z):
    """The tutorial: a green valley running north from the start past the keeper's stone (z 150) to the elder
    (z 220) under the northern cliffs, meadows rising to round hills on either side."""
    d = abs(x - 6 * math.sin(z / 60.0))
    # Gentle swells in the meadow, flat round the start, the keeper's stone and the elder.
    flat = min(math.hypot(x, z) * 2.5, math.hypot(x, z - 150), math.hypot(x, z - 220))
    meadow = smoothstep(22, 60, d) * (5 + 3 * value_noise(x, z, 51))
    meadow += 1.6 * (0.5 + 0.5 * value_noise(x * 2.5, z * 2.5, 54)) * smoothstep(10, 24, flat)
    hills = hill(x, z, -95, 40, 22, 34) + hill(x, z, 100, 120, 26, 38) + hill(x, z, -110, 190, 18, 30)
    hills += hill(x, z, 120, -30, 16, 30) + smoothstep(70, 150, d) * (14 + 8 * value_noise(x * 1.5, z * 1.5, 52))
    cliffs = smoothstep(245, 262, z) * (34 + 8 * value_noise(x * 2, z * 2, 53))
    south = smoothstep(-40, -110, z) * 16
    return max(meadow + hills, cliffs, south)


# name: (scene, height function, centre x, centre z, extent x, extent z, min height, max height,
#        the water's rectangle: centre x, centre z, size x, size z, or None)
LEVELS = {
    "level1": ("Level1", bay, 40, 40, 400, 400, -8.0, 56.0, (70, -80, 100, 160)),
    "level2": ("Level2", lake, 50, 45, 420, 420, -8.0, 64.0, (40, 40, 60, 60)),
    "level3": ("Level3", volcano, 60, 50, 440, 440, -6.0, 72.0, (60, 50, 60, 60)),
    "race": ("Race", canyon, 0, 160, 360, 560, 0.0, 56.0, None),
    "tutorial": ("StoryMode", valley, 0, 100, 380, 480, 0.0, 56.0, None),
}


def png16(path, width, height, samples):
    rows = b"".join(b"\x00" + struct.pack(">%dH" % width, *samples[y * width:(y + 1) * width]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 16, 0, 0, 0, 0)  # 16-bit grayscale
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    out = os.path.join(ROOT, "data", "terrain")
    os.makedirs(out, exist_ok=True)
    for name, (scene, fn, cx, cz, ex, ez, lo, hi, water) in LEVELS.items():
        samples = []
        # Row 0 is the map's north edge (largest z), column 0 its west edge (smallest x).
        for row in range(SAMPLES):
            z = cz + ez * (0.5 - row / (SAMPLES - 1))
            for col in range(SAMPLES):
                x = cx + ex * (col / (SAMPLES - 1) - 0.5)
                h = min(hi, max(lo, fn(x, z)))
                # Ground below the water line outside the water would show a dry hole.
                if water and h < 0.2 and not (abs(x - water[0]) <= water[2] / 2 and abs(z - water[1]) <= water[3] / 2):
                    raise SystemExit("%s: ground below the water line outside the water at (%.0f, %.0f)" % (name, x, z))
                samples.append(round((h - lo) / (hi - lo) * 65535))
        png16(os.path.join(out, name + ".png"), SAMPLES, SAMPLES, samples)
        update_scene(scene, name, cx, cz, ex, ez, lo, hi, water)
        print("%s: %dx%d, %.1f..%.1f m" % (name, SAMPLES, SAMPLES, lo, hi))


def update_scene(scene, name, cx, cz, ex, ez, lo, hi, water):
    path = os.path.join(ROOT, "data", "scenes", scene + ".json")
    doc = scene_file.load(path)
    terrain = next(o for o in doc["objects"] if o.get("id") in ("terrain", "ground"))
    old = next((c for c in terrain.get("components", []) if c.get("type") == "Terrain"), {})
    component = {"type": "Terrain", "heightmap": name, "size": [ex, ez], "minHeight": lo, "maxHeight": hi}
    # The look (colours, the heights where sand and snow begin) is the scene's own: keep it.
    for key, value in old.items():
        if key not in component:
            component[key] = value
    terrain.clear()
    terrain.update({"id": "terrain", "name": "Terrain", "transform": {"position": [cx, 0, cz]}, "components": [component]})
    if water:
        wx, wz, wsx, wsz = water
        body = next(o for o in doc["objects"] if o.get("id") == "water")
        body["transform"]["position"] = [wx, 0, wz]
        for c in body["components"]:
            if c["type"] == "BoxCollider":
                c["size"] = [wsx, 1, wsz]
            elif c["type"] in ("Water", "WaterSurface"):
                c["size"] = [wsx, wsz]
    scene_file.save(path, doc)


if __name__ == "__main__":
    main()
