#!/usr/bin/env python3
"""Writes every model the game ships into data/models/ as binary glTF (standard library only, deterministic).

Run from anywhere: python3 tools/art/make_models.py. It rewrites every file it makes; change a generator, run it
and commit its output."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import creatures  # noqa: E402
import dragons  # noqa: E402
import effects  # noqa: E402
import people  # noqa: E402
import pickups  # noqa: E402
import runner  # noqa: E402
import scenery  # noqa: E402
import towers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "data", "models")


# The towers' own colours, as the build sidebar and the level content show them.
TOWER_COLOURS = {"laser": (0.2, 0.85, 1.0), "rocket": (1.0, 0.55, 0.15), "mortar": (0.55, 0.5, 0.45),
                 "frost": (0.55, 0.8, 1.0), "mint": (1.0, 0.85, 0.2), "tempest": (0.8, 0.3, 1.0)}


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
    written.append(save(pickups.beacon(), "pickup/beacon"))
    written.append(save(pickups.pointer(), "pickup/pointer"))
    written.append(save(effects.explosion(), "effect/explosion"))
    written.append(save(effects.impact(), "effect/impact"))
    written.append(save(people.elder(), "people/elder"))
    for kind, colour in TOWER_COLOURS.items():
        for level in (1, 2, 3):
            base, turret = towers.tower(kind, level, colour)
            written.append(save(base, "tower/%s_%d" % (kind, level)))
            if turret:
                written.append(save(turret, "tower/%s_%d_turret" % (kind, level)))
    for name in ("walker", "attacker", "flier"):
        written.append(save(getattr(creatures, name)(), "enemy/" + name))
    written.append(save(creatures.home_base(), "base/home_base"))
    written.append(save(creatures.missile((1.0, 0.55, 0.1)), "projectile/rocket"))
    written.append(save(creatures.missile((1.0, 0.2, 0.9)), "projectile/super_missile"))
    written.append(save(creatures.shell(), "projectile/shell"))
    for name, make in scenery.catalogue().items():
        written.append(save(make(), "scenery/" + name))
    written.append(save(scenery.keeper_stone(), "scenery/keeper_stone"))
    for name in ("coin", "crate", "orb", "pillar", "spinner"):
        written.append(save(getattr(runner, name)(), "runner/" + name))
    for name, model in runner.tunnel().items():
        written.append(save(model, "runner/" + name))
    total = sum(os.path.getsize(p) for p in written)
    print("wrote %d models, %d bytes, under %s" % (len(written), total, os.path.relpath(MODELS, ROOT)))


if __name__ == "__main__":
    main()
