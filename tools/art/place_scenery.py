#!/usr/bin/env python3
"""Places the scenery models (tools/art/scenery.py) over the story levels' terrain: trees, rocks and cliff crags
stood on the ground the heightmaps describe (tools/art/terrain/make_heightmaps.py), kept off the water and clear of
the flight route (checkpoints, stars, the enemy and the dragon's start).

Run from anywhere: python3 tools/art/place_scenery.py (after make_models.py). Deterministic; it replaces the
scenery objects it wrote before (one line each, ids starting "scenery") and leaves the rest of each file alone."""
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "terrain"))
import make_heightmaps  # noqa: E402

# Level -> [(model, how many, lowest ground, highest ground, nearest distance to the route)]
PLANTINGS = {
    "Level1": [("pine_a", 12, 2.5, 40, 22), ("pine_b", 10, 2.5, 40, 22), ("tree_a", 10, 1.5, 20, 20),
               ("rock_a", 8, 1.0, 60, 16), ("rock_b", 5, 1.0, 60, 18), ("crag", 4, 12, 80, 45)],
    "Level2": [("tree_gold", 12, 1.5, 30, 20), ("tree_b", 10, 1.5, 30, 20), ("pine_a", 8, 4, 50, 22),
               ("rock_a", 8, 1.0, 60, 16), ("crag", 4, 14, 80, 45)],
    "Level3": [("dead_tree", 16, 1.5, 30, 20), ("rock_dark", 14, 1.0, 60, 16), ("crag_dark", 5, 10, 80, 45)],
}
ROUTE_PREFIXES = ("cp", "star", "enemy", "dragon0")


def route_points(doc):
    pts = []
    for o in doc["objects"]:
        if o.get("id", "").startswith(ROUTE_PREFIXES):
            p = o.get("transform", {}).get("position")
            if p:
                pts.append((p[0], p[2]))
    return pts


def plant(level, height, cx, cz, ex, ez, water, doc):
    rng = random.Random(level)
    route = route_points(doc)
    wx, wz, ww, wd = water
    placed = []
    lines = ['  {"id": "scenery", "name": "Scenery"}']
    for model, count, low, high, clearance in PLANTINGS[level]:
        made, tries = 0, 0
        while made < count and tries < count * 200:
            tries += 1
            x = rng.uniform(cx - ex * 0.42, cx + ex * 0.42)
            z = rng.uniform(cz - ez * 0.42, cz + ez * 0.42)
            if abs(x - wx) < ww / 2 + 6 and abs(z - wz) < wd / 2 + 6:
                continue
            if any(math.hypot(x - px, z - pz) < clearance for px, pz in route):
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
            lines.append("  " + json.dumps(obj))
    return lines


def main():
    for key, (scene, height, cx, cz, ex, ez, lo, hi, water) in make_heightmaps.LEVELS.items():
        path = os.path.join(ROOT, "data", "scenes", scene + ".json")
        text = open(path).read()
        # Drop what an earlier run wrote, then add the new lines before the end of the object list.
        text = re.sub(r'\n  \{"id": "scenery[^\n]*', "", text)
        text = re.sub(r",(\s*\]\s*\}\s*)$", r"\1", text)
        doc = json.loads(text)
        lines = plant(scene, height, cx, cz, ex, ez, water, doc)
        end = text.rstrip().rfind("]")
        body = text[:end].rstrip()
        text = body + ",\n" + ",\n".join(lines) + "\n " + text[end:]
        json.loads(text)
        with open(path, "w") as f:
            f.write(text)
        print("%s: %d scenery objects" % (scene, len(lines) - 1))


if __name__ == "__main__":
    main()
