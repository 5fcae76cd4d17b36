#!/usr/bin/env python3
"""Places the scenery models (tools/art/scenery.py) over the terrain of the story levels, the race and the tutorial:
trees, rocks and cliff crags stood on the ground the heightmaps describe (tools/art/terrain/make_heightmaps.py),
kept off the water and clear of the flight route (checkpoints, stars, the enemy and the dragon's start; the race's
course from the start line through its gates to the finish; the tutorial's way past the keeper to the elder).

Run from anywhere: python3 tools/art/place_scenery.py (after make_models.py). Deterministic; it replaces the
scenery objects it wrote before (one line each, ids starting "scenery") and leaves the rest of each file alone."""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "terrain"))
import make_heightmaps  # noqa: E402
import scene_file  # noqa: E402

# Level -> [(model, how many, lowest ground, highest ground, nearest distance to the route)]
PLANTINGS = {
    "Level1": [("pine_a", 12, 2.5, 40, 22), ("pine_b", 10, 2.5, 40, 22), ("tree_a", 10, 1.5, 20, 20),
               ("rock_a", 8, 1.0, 60, 16), ("rock_b", 5, 1.0, 60, 18), ("crag", 4, 12, 80, 45)],
    "Level2": [("tree_gold", 12, 1.5, 30, 20), ("tree_b", 10, 1.5, 30, 20), ("pine_a", 8, 4, 50, 22),
               ("rock_a", 8, 1.0, 60, 16), ("crag", 4, 14, 80, 45)],
    "Level3": [("dead_tree", 16, 1.5, 30, 20), ("rock_dark", 14, 1.0, 60, 16), ("crag_dark", 5, 10, 80, 45)],
    "Race": [("shrub", 28, 0.0, 60, 12), ("rock_red", 18, 0.0, 60, 14), ("hoodoo", 8, 0.0, 6, 30),
             ("pine_a", 8, 20, 60, 40), ("tree_gold", 6, 0.0, 4, 24)],
    "StoryMode": [("pine_a", 14, 2.0, 50, 26), ("pine_b", 10, 2.0, 50, 26), ("tree_a", 12, 0.5, 20, 20),
                  ("tree_b", 8, 0.5, 20, 20), ("rock_a", 8, 0.3, 60, 16), ("rock_b", 5, 0.3, 60, 18),
                  ("crag", 4, 20, 80, 45)],
}
ROUTE_PREFIXES = ("cp", "star", "enemy", "dragon0")
# Scenes whose way is a line through these objects, in order, rather than a scatter of points.
ROUTE_LINES = {"Race": ("dragon0", "route1", "route2", "route3", "route4", "finish"),
               "StoryMode": ("dragon", "keeper", "elder")}


def route_points(doc):
    pts = []
    for o in doc["objects"]:
        if o.get("id", "").startswith(ROUTE_PREFIXES):
            p = o.get("transform", {}).get("position")
            if p:
                pts.append((p[0], p[2]))
    return pts


def route_segments(level, doc):
    """The route as segments (a point is a segment of no length)."""
    if level not in ROUTE_LINES:
        return [(p, p) for p in route_points(doc)]
    where = {o.get("id"): o["transform"]["position"] for o in doc["objects"] if o.get("transform", {}).get("position")}
    line = [(where[i][0], where[i][2]) for i in ROUTE_LINES[level]]
    return list(zip(line, line[1:]))


def distance_to_segment(x, z, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / length2))
    return math.hypot(x - a[0] - t * dx, z - a[1] - t * dz)


def plant(level, height, cx, cz, ex, ez, water, doc):
    rng = random.Random(level)
    route = route_segments(level, doc)
    wx, wz, ww, wd = water or (0, 0, 0, 0)
    placed = []
    objects = [{"id": "scenery", "name": "Scenery"}]
    for model, count, low, high, clearance in PLANTINGS[level]:
        made, tries = 0, 0
        while made < count and tries < count * 200:
            tries += 1
            x = rng.uniform(cx - ex * 0.42, cx + ex * 0.42)
            z = rng.uniform(cz - ez * 0.42, cz + ez * 0.42)
            if water and abs(x - wx) < ww / 2 + 6 and abs(z - wz) < wd / 2 + 6:
                continue
            if any(distance_to_segment(x, z, a, b) < clearance for a, b in route):
                continue
            if any(math.hypot(x - px, z - pz) < 6 for px, pz in placed):
                continue
            y = height(x, z)
            # On steep ground the foot would hang in the air: look at the slope across the model's footprint.
            slope = max(abs(height(x + dx, z + dz) - y) for dx, dz in ((2, 0), (-2, 0), (0, 2), (0, -2)))
            if not (low <= y <= high) or slope > 1.6:
                continue
            placed.append((x, z))
            made += 1
            s = round(rng.uniform(0.8, 1.3), 2)
            obj = {"id": "scenery-%s-%d" % (model.replace("_", "-"), made), "parent": "scenery",
                   "transform": {"position": [round(x, 2), round(y - 0.2, 2), round(z, 2)],
                                 "rotation": [0, round(rng.uniform(0, 360)), 0], "scale": [s, s, s]},
                   "components": [{"type": "MeshRenderer", "mesh": "Cube", "model": "scenery/" + model,
                                   "castShadows": True, "material": {"name": model, "color": [0.4, 0.45, 0.35]}}]}
            objects.append(obj)
    return objects


def main():
    for key, (scene, height, cx, cz, ex, ez, lo, hi, water) in make_heightmaps.LEVELS.items():
        path = os.path.join(ROOT, "data", "scenes", scene + ".json")
        doc = scene_file.load(path)
        # Drop what an earlier run wrote and put the new objects in its place (at the end the first time), so
        # the objects after the scenery keep their places and instance ids.
        old = doc["objects"]
        at = next((i for i, o in enumerate(old) if scene_file.is_scenery(o)), len(old))
        kept = [o for o in old if not scene_file.is_scenery(o)]
        objects = plant(scene, height, cx, cz, ex, ez, water, dict(doc, objects=kept))
        doc["objects"] = kept[:at] + objects + kept[at:]
        scene_file.save(path, doc)
        print("%s: %d scenery objects" % (scene, len(objects) - 1))


if __name__ == "__main__":
    main()
