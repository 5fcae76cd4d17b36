#!/usr/bin/env python3
"""Writes every model the game ships into data/models/ as binary glTF (standard library only, deterministic).

Run from anywhere: python3 tools/art/make_models.py. It rewrites every file it makes; change a generator, run it
and commit its output."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dragons  # noqa: E402
import people  # noqa: E402
import pickups  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "data", "models")


def save(model, name):
    path = os.path.join(MODELS, name + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    model.save(path)
    return path


def main():
    written = []
    for name, look in dragons.ROSTER.items():
        scale = 1.15 if name in ("enemy", "rival") else 1.0
        written.append(save(dragons.dragon(look, scale), "dragon/" + name))
    written.append(save(pickups.energy_ring(), "pickup/energy_ring"))
    written.append(save(pickups.star(), "pickup/star"))
    written.append(save(pickups.fireball(), "effect/fireball"))
    written.append(save(people.elder(), "people/elder"))
    total = sum(os.path.getsize(p) for p in written)
    print("wrote %d models, %d bytes, under %s" % (len(written), total, os.path.relpath(MODELS, ROOT)))


if __name__ == "__main__":
    main()
