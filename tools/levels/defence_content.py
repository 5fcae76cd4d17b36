#!/usr/bin/env python3
"""Writes the tower-defence content: alignments, enemy and tower templates, tower level data, tower library,
agent configurations and the battle objects of the scenes Defence1..3.

Run from the project folder: tools/levels/defence_content.py. Scene objects this script does not make (the
build interface, HUD, pause and end screens added by hand or by other tools) are kept as they are, after the
battle objects."""
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
from towers import TURRET_HEIGHT  # noqa: E402  (where each tower model's turret sits)
DATA = os.path.join(ROOT, "data")

# Physics layers of the battle.
L_GROUND, L_ENEMY, L_TOWER, L_SHOT, L_TRIGGER, L_ENEMY_SHOT, L_GRID = 0, 8, 9, 10, 11, 12, 13
IGNORED = [[L_SHOT, L_SHOT], [L_SHOT, L_TRIGGER], [L_SHOT, L_TOWER], [L_SHOT, L_GRID], [L_ENEMY, L_ENEMY],
           [L_TRIGGER, L_TRIGGER], [L_TRIGGER, L_GRID], [L_ENEMY, L_GRID], [L_TOWER, L_GRID],
           [L_ENEMY_SHOT, L_ENEMY_SHOT], [L_ENEMY_SHOT, L_ENEMY], [L_ENEMY_SHOT, L_TRIGGER], [L_ENEMY_SHOT, L_SHOT],
           [L_ENEMY_SHOT, L_GRID],
           # Enemies walk on the navigation mesh and towers stand still: neither needs a contact with the ground,
           # walls or each other, and no trigger watches the ground.
           [L_GROUND, L_ENEMY], [L_GROUND, L_TOWER], [L_GROUND, L_TRIGGER], [L_ENEMY, L_TOWER]]
ENEMY_MASK = 1 << L_ENEMY

PLAYER = "@td/alignments/player"
ENEMY = "@td/alignments/enemy"


def write(path, doc):
    full = os.path.join(DATA, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def obj(id_, components=(), parent=None, pos=None, rot=None, scale=None, layer=None, active=None, name=None, **extra):
    o = {"id": id_}
    if name:
        o["name"] = name
    if parent:
        o["parent"] = parent
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = pos
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    o.update(extra)
    return o


def mesh(kind, color, name=None, emission=None, model=None):
    """A MeshRenderer: the primitive `kind`, or the glTF `model` (data/models, made by tools/art/make_models.py)
    with the primitive as its stand-in when the model cannot be drawn."""
    m = {"name": name or kind.lower(), "color": color}
    if emission:
        m["vectors"] = [{"name": "_EmissionColor", "value": emission}]
    r = {"type": "MeshRenderer", "mesh": kind, "material": m}
    if model:
        r["model"] = model
    return r


def template(comment, objects):
    return {"comment": comment, "objects": objects}


def health_bar(parent, height, width=1.0):
    """A bar that faces the camera: green for the health left, dark red for the rest."""
    return [
        obj("health", [{"type": "HealthVisualizer", "healthBar": "#health-fill", "backgroundBar": "#health-back"}],
            parent=parent, pos=[0, height, 0]),
        obj("health-fill", parent="health", pos=[-width / 2, 0, 0]),
        obj("health-fill-mesh", [mesh("Cube", [0.2, 0.9, 0.25], "health")], parent="health-fill",
            pos=[width / 2, 0, 0], scale=[width, 0.12, 0.05]),
        obj("health-back", parent="health", pos=[width / 2, 0, 0]),
        obj("health-back-mesh", [mesh("Cube", [0.45, 0.05, 0.05], "health-lost")], parent="health-back",
            pos=[-width / 2, 0, 0], scale=[width, 0.12, 0.05]),
    ]


# ---- shared assets -------------------------------------------------------------------------------------------

def alignments():
    write("assets/td/alignments/player.json", {"type": "SimpleAlignment", "comment": "Towers and home bases.",
                                                "opponents": [ENEMY]})
    write("assets/td/alignments/enemy.json", {"type": "SimpleAlignment", "comment": "The enemy agents.",
                                               "opponents": [PLAYER]})


def effects():
    def particles(id_, color, count, life=0.5, speed=3.0, size=0.3, flash=None):
        """A pooled burst of particles that returns itself; with `flash` (an effect model and its scale) also that
        model, played once from its start each time the pool hands the effect out."""
        objects = [obj(id_, [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.2,
                              "startLifetime": life, "startSpeed": speed, "startSize": size, "startColor": color,
                              "emission": {"enabled": True, "rateOverTime": 0, "burstCount": count}},
                             {"type": "Poolable", "initialPoolCapacity": 10},
                             {"type": "SelfDestroyTimer", "time": life + 0.3}])]
        comment = "A pooled burst of particles that returns itself."
        if flash:
            model, scale = flash
            renderer = mesh("Sphere", color, id_ + "-flash", model=model)
            renderer["castShadows"] = False
            objects.append(obj(id_ + "-flash", [renderer, {"type": "ModelAnimator", "clip": "burst", "loop": False}],
                               parent=id_, scale=[scale] * 3))
            comment = "A pooled burst of particles and a flash of fire, played afresh each time; returns itself."
        return template(comment, objects)
    write("prefabs/td/effects/spark.json", particles("spark", [1, 0.9, 0.4], 10, flash=("effect/impact", 1.0)))
    write("prefabs/td/effects/blast.json", particles("blast", [1, 0.5, 0.1], 20, 0.7, 5, 0.5,
                                                     flash=("effect/explosion", 1.8)))
    write("prefabs/td/effects/puff.json", particles("puff", [0.8, 0.2, 0.2], 12, 0.6, 2.5, 0.4))
    write("prefabs/td/effects/frost.json", template("The ring shown on a slowed enemy.", [
        obj("frost", [mesh("Cylinder", [0.5, 0.85, 1, 0.6], "frost"), {"type": "Poolable", "initialPoolCapacity": 10}],
            scale=[1.1, 0.04, 1.1])]))
    write("prefabs/td/effects/trail.json", template("A rocket's smoke trail; fades out after its rocket is gone.", [
        obj("trail", [{"type": "TrailRenderer", "time": 0.4, "startWidth": 0.15, "endWidth": 0,
                       "startColor": [1, 0.8, 0.5, 0.9], "endColor": [0.6, 0.6, 0.6, 0]},
                      {"type": "PoolableEffect", "initialPoolCapacity": 20},
                      {"type": "SelfDestroyTimer", "time": 0.5}])]))
    write("prefabs/td/tile.json", template("One cell of a placement grid.", [
        obj("tile", [mesh("Cube", [0.3, 0.8, 0.4, 0.35], "tile-empty"),
                     {"type": "PlacementTile", "tileRenderer": "#tile/MeshRenderer",
                      "emptyMaterial": {"name": "tile-empty", "color": [0.3, 0.8, 0.4, 0.35]},
                      "filledMaterial": {"name": "tile-filled", "color": [0.35, 0.35, 0.4, 0.6]}}],
            scale=[0.9, 0.02, 0.9])]))


# ---- attacks -------------------------------------------------------------------------------------------------

def attacks():
    def hitscan(id_, damage, alignment, particles, capacity=10):
        return template("A hit-scan strike.", [
            obj(id_, [{"type": "HitscanAttack", "delay": 0.1},
                      {"type": "Damager", "damage": damage, "alignment": alignment, "collisionParticles": particles},
                      {"type": "Poolable", "initialPoolCapacity": capacity}])])
    for lvl, dmg in enumerate([7, 12, 20], 1):
        write(f"prefabs/td/attacks/laser_{lvl}.json", hitscan(f"laser-{lvl}", dmg, PLAYER, "%td/effects/spark"))
    write("prefabs/td/attacks/enemy_bolt.json", hitscan("enemy-bolt", 6, ENEMY, "%td/effects/puff"))

    def missile(id_, damage, speed, color, wobbling=False, capacity=20):
        kind = "WobblingHomingProjectile" if wobbling else "HomingLinearProjectile"
        return template("A homing missile.", [
            obj(id_, [{"type": "Rigidbody", "useGravity": False, "mass": 0.2, "constraints": "FreezeRotation"},
                      {"type": "SphereCollider", "radius": 0.2},
                      {"type": kind, "startSpeed": speed, "acceleration": 4},
                      {"type": "Damager", "damage": damage, "alignment": PLAYER, "collisionParticles": "%td/effects/spark"},
                      {"type": "ProjectileEffect", "effectPrefab": "%td/effects/trail"},
                      {"type": "SelfDestroyTimer", "time": 4},
                      {"type": "Poolable", "initialPoolCapacity": capacity},
                      {"type": "ContactDestroyer"}], layer=L_SHOT),
            obj(id_ + "-mesh", [mesh("Capsule", color, "missile", [color[0] * 0.6, color[1] * 0.6, color[2] * 0.6, 1],
                                     model="projectile/" + ("super_missile" if "super" in id_ else "rocket"))],
                parent=id_, scale=[0.6, 0.6, 0.6])])
    write("prefabs/td/attacks/rocket_1.json", missile("rocket-1", 16, 10, [1, 0.55, 0.1]))
    write("prefabs/td/attacks/rocket_2.json", missile("rocket-2", 26, 12, [1, 0.45, 0.1]))
    write("prefabs/td/attacks/rocket_3.json", missile("rocket-3", 36, 13, [1, 0.3, 0.2], wobbling=True))
    write("prefabs/td/attacks/super_missile.json", missile("super-missile", 45, 14, [1, 0.2, 0.9], wobbling=True, capacity=30))

    def shell(id_, splash, radius, speed):
        return template("A mortar shell that bursts where it lands.", [
            obj(id_, [{"type": "Rigidbody", "useGravity": True, "mass": 0.5, "constraints": "FreezeRotation"},
                      {"type": "SphereCollider", "radius": 0.25},
                      {"type": "BallisticProjectile", "fireMode": "UseLaunchSpeed", "arcPreference": "PreferLow",
                       "startSpeed": speed, "collisionIgnoreTime": 0.35},
                      {"type": "Damager", "damage": 4, "alignment": PLAYER, "collisionParticles": "%td/effects/blast"},
                      {"type": "SplashDamager", "attackRange": radius, "damageAmount": splash, "mask": ENEMY_MASK,
                       "alignment": PLAYER},
                      {"type": "SelfDestroyTimer", "time": 6},
                      {"type": "Poolable", "initialPoolCapacity": 10},
                      {"type": "ContactDestroyer"}], layer=L_SHOT),
            obj(id_ + "-mesh", [mesh("Sphere", [0.15, 0.15, 0.18], "shell", model="projectile/shell")], parent=id_,
                scale=[0.45, 0.45, 0.45])])
    write("prefabs/td/attacks/shell_1.json", shell("shell-1", 14, 1.6, 13))
    write("prefabs/td/attacks/shell_2.json", shell("shell-2", 22, 1.9, 14))
    write("prefabs/td/attacks/shell_3.json", shell("shell-3", 32, 2.2, 15))


# ---- towers --------------------------------------------------------------------------------------------------

TOWERS = {
    # name: (colour, [(cost, sell, health, description, upgrade text)...], footprint)
    "Laser": ([0.2, 0.85, 1.0], [(60, 40, 60, "Hit-scan beam: never misses.", "Brighter beam."),
                                 (50, 70, 80, "Hit-scan beam, stronger.", "Focused beam."),
                                 (80, 120, 100, "Focused hit-scan beam.", "")], [1, 1]),
    "Rocket": ([1.0, 0.55, 0.15], [(90, 60, 70, "Homing rockets lead their target.", "Faster rockets."),
                                    (70, 110, 90, "Faster homing rockets.", "Wobbling swarm rockets."),
                                    (110, 170, 110, "Swarm rockets that wobble, then strike.", "")], [1, 1]),
    "Mortar": ([0.55, 0.5, 0.45], [(110, 70, 90, "Lobs shells that burst on a crowd.", "Wider bursts."),
                                    (90, 130, 110, "Heavier shells.", "Widest bursts."),
                                    (130, 200, 130, "The heaviest shells.", "")], [2, 2]),
    "Frost": ([0.55, 0.8, 1.0], [(70, 45, 60, "Slows every enemy in range.", "Colder."),
                                  (60, 80, 70, "Slows enemies more.", "Deep freeze."),
                                  (80, 130, 80, "Slows enemies to a crawl.", "")], [1, 1]),
    "Mint": ([1.0, 0.85, 0.2], [(80, 50, 50, "Mints coins while enemies are on the field.", "Mints faster."),
                                 (80, 100, 60, "Mints more coins.", "Golden press."),
                                 (100, 160, 70, "Mints the most coins.", "")], [1, 1]),
    "Tempest": ([0.8, 0.3, 1.0], [(200, 100, 120, "Super tower: a storm of missiles for 20 s, then it is spent.", "Longer storm."),
                                   (150, 150, 140, "A longer storm of missiles.", "Longest storm."),
                                   (200, 220, 160, "The longest storm of missiles.", "")], [2, 2]),
}


def tower_level(name, lvl, colour, footprint):
    key = name.lower()
    lid = f"{key}-{lvl}"
    fx, fz = footprint
    scale = (0.75 + 0.12 * lvl) * 1.35
    objects = []
    comps = [{"type": "TowerLevel", "levelData": f"@td/towers/{key}_{lvl}", "towerGhostPrefab": f"%td/ghosts/{key}"}]
    body = []
    targetter = None
    if name == "Laser":
        body = [obj(lid + "-base", [mesh("Cylinder", [0.3, 0.35, 0.4], "tower-base")], parent=lid, pos=[0, 0.3, 0],
                    scale=[0.8 * scale, 0.3, 0.8 * scale]),
                obj(lid + "-turret", parent=lid, pos=[0, 0.9, 0]),
                obj(lid + "-head", [mesh("Sphere", colour, "laser-head", [0.1, 0.4, 0.5, 1])], parent=lid + "-turret",
                    scale=[0.5 * scale, 0.5 * scale, 0.5 * scale]),
                obj(lid + "-barrel", [mesh("Cube", [0.85, 0.95, 1.0], "laser-barrel")], parent=lid + "-turret",
                    pos=[0, 0, 0.4], scale=[0.12, 0.12, 0.6]),
                obj(lid + "-muzzle", parent=lid + "-turret", pos=[0, 0, 0.75])]
        radius = [4.5, 5.0, 5.5][lvl - 1]
        targetter = ("HitscanLauncher", f"%td/attacks/laser_{lvl}", [1.6, 2.2, 3.0][lvl - 1], False)
    elif name == "Rocket":
        body = [obj(lid + "-base", [mesh("Cube", [0.35, 0.3, 0.3], "tower-base")], parent=lid, pos=[0, 0.3, 0],
                    scale=[0.8 * scale, 0.6, 0.8 * scale]),
                obj(lid + "-turret", parent=lid, pos=[0, 0.85, 0]),
                obj(lid + "-pod", [mesh("Cube", colour, "rocket-pod")], parent=lid + "-turret",
                    scale=[0.6 * scale, 0.35, 0.5]),
                obj(lid + "-tube-l", [mesh("Cylinder", [0.25, 0.25, 0.25], "tube")], parent=lid + "-turret",
                    pos=[-0.18, 0.1, 0.3], rot=[90, 0, 0], scale=[0.15, 0.3, 0.15]),
                obj(lid + "-tube-r", [mesh("Cylinder", [0.25, 0.25, 0.25], "tube")], parent=lid + "-turret",
                    pos=[0.18, 0.1, 0.3], rot=[90, 0, 0], scale=[0.15, 0.3, 0.15]),
                obj(lid + "-muzzle", parent=lid + "-turret", pos=[-0.18, 0.1, 0.7]),
                obj(lid + "-muzzle2", parent=lid + "-turret", pos=[0.18, 0.1, 0.7])]
        radius = [6.0, 6.5, 7.0][lvl - 1]
        targetter = ("HomingLauncher", f"%td/attacks/rocket_{lvl}", [0.8, 1.0, 1.2][lvl - 1], False)
    elif name == "Mortar":
        body = [obj(lid + "-base", [mesh("Cylinder", colour, "mortar-base")], parent=lid, pos=[0, 0.35, 0],
                    scale=[1.5 * scale, 0.35, 1.5 * scale]),
                obj(lid + "-turret", parent=lid, pos=[0, 0.8, 0]),
                obj(lid + "-barrel", [mesh("Cylinder", [0.2, 0.2, 0.22], "mortar-barrel")], parent=lid + "-turret",
                    rot=[-50, 0, 0], scale=[0.45 * scale, 0.45, 0.45 * scale]),
                obj(lid + "-muzzle", parent=lid + "-turret", pos=[0, 0.5, 0.3])]
        radius = [8.0, 8.5, 9.0][lvl - 1]
        targetter = ("BallisticLauncher", f"%td/attacks/shell_{lvl}", [0.5, 0.6, 0.7][lvl - 1], False)
    elif name == "Frost":
        body = [obj(lid + "-base", [mesh("Cylinder", [0.8, 0.9, 1.0], "frost-base")], parent=lid, pos=[0, 0.25, 0],
                    scale=[0.8 * scale, 0.25, 0.8 * scale]),
                obj(lid + "-crystal", [mesh("Cube", colour, "frost-crystal", [0.2, 0.35, 0.5, 1])], parent=lid,
                    pos=[0, 1.0, 0], rot=[45, 45, 0], scale=[0.5 * scale, 0.5 * scale, 0.5 * scale])]
        radius = [3.5, 4.0, 4.5][lvl - 1]
        objects.append(obj(lid + "-range", [{"type": "SphereCollider", "isTrigger": True, "radius": radius},
                                            {"type": "Targetter", "attachedCollider": f"#{lid}-range/SphereCollider"},
                                            {"type": "SlowAffector", "towerTargetter": f"#{lid}-range/Targetter",
                                             "slowFactor": [0.6, 0.5, 0.4][lvl - 1], "slowFxPrefab": "%td/effects/frost",
                                             "description": "Slows enemies in range"}],
                           parent=lid, layer=L_TRIGGER))
    elif name == "Mint":
        body = [obj(lid + "-base", [mesh("Cube", [0.5, 0.4, 0.2], "mint-base")], parent=lid, pos=[0, 0.3, 0],
                    scale=[0.8 * scale, 0.6, 0.8 * scale]),
                obj(lid + "-coin", [mesh("Cylinder", colour, "coin", [0.5, 0.4, 0.0, 1])], parent=lid,
                    pos=[0, 1.0, 0], rot=[90, 0, 0], scale=[0.6 * scale, 0.05, 0.6 * scale])]
        objects.append(obj(lid + "-press", [{"type": "CurrencyAffector", "description": "Produces coins",
                                             "currencyGainer": {"constantCurrencyAddition": [5, 8, 12][lvl - 1],
                                                                "constantCurrencyGainRate": 0.5}}], parent=lid))
    elif name == "Tempest":
        body = [obj(lid + "-base", [mesh("Cylinder", [0.25, 0.15, 0.3], "tempest-base")], parent=lid, pos=[0, 0.4, 0],
                    scale=[1.6 * scale, 0.4, 1.6 * scale]),
                obj(lid + "-turret", parent=lid, pos=[0, 1.2, 0]),
                obj(lid + "-orb", [mesh("Sphere", colour, "tempest-orb", [0.5, 0.2, 0.6, 1])], parent=lid + "-turret",
                    scale=[0.9 * scale, 0.9 * scale, 0.9 * scale]),
                obj(lid + "-muzzle", parent=lid + "-turret", pos=[0, 0.6, 0.3])]
        radius = [7.0, 7.5, 8.0][lvl - 1]
        targetter = ("SuperTowerLauncher", "%td/attacks/super_missile", [3.0, 3.5, 4.0][lvl - 1], True)
    if targetter:
        launcher, attack, rate, multi = targetter
        muzzles = [f"#{o['id']}" for o in body if "muzzle" in o["id"]]
        launcher_comp = {"type": launcher}
        if launcher == "SuperTowerLauncher":
            launcher_comp.update({"towerLifeSpan": [20, 25, 30][lvl - 1],
                                  "death": [{"target": f"#{lid}/TowerLevel", "method": "Kill"}]})
        objects.append(obj(lid + "-range", [{"type": "SphereCollider", "isTrigger": True, "radius": radius},
                                            {"type": "Targetter", "attachedCollider": f"#{lid}-range/SphereCollider",
                                             "turret": f"#{lid}-turret", "searchRate": 0.1,
                                             "turretXRotationRange": [-30, 60]},
                                            {"type": "AttackAffector", "towerTargetter": f"#{lid}-range/Targetter",
                                             "projectile": attack, "projectilePoints": muzzles, "fireRate": rate,
                                             "isMultiAttack": multi, "epicenter": f"#{lid}",
                                             "radiusEffectColor": colour + [0.25], "description": "Attacks enemies",
                                             "randomAudioSource": f"#{lid}-range/RandomAudioSource"},
                                            launcher_comp,
                                            *sound_player(["tower_shot"], 0.5)], parent=lid, layer=L_TRIGGER))
    write(f"prefabs/td/towers/{key}_{lvl}.json", template(f"{name}, level {lvl}.", [obj(lid, comps)] + modelled(key, lvl, lid, colour, body) + objects))


def modelled(key, lvl, lid, colour, body):
    """A tower level's look as its models: the base at the tower's foot, the turret's model on the turret (raised to
    the model's pivot, muzzles with it); the primitive pieces give way to them."""
    look = [obj(lid + "-model", [mesh("Cylinder", colour, key, model=f"tower/{key}_{lvl}")], parent=lid)]
    for o in body:
        if o["id"] == lid + "-turret":
            o = dict(o, transform={"position": [0, TURRET_HEIGHT[key][lvl - 1], 0]},
                     components=[mesh("Sphere", colour, key + "-turret", model=f"tower/{key}_{lvl}_turret")])
        elif any(c["type"] == "MeshRenderer" for c in o.get("components", [])):
            continue
        look.append(o)
    return look


def towers():
    for name, (colour, levels, footprint) in TOWERS.items():
        key = name.lower()
        for lvl, (cost, sell, hp, desc, up) in enumerate(levels, 1):
            write(f"assets/td/towers/{key}_{lvl}.json",
                  {"type": "TowerLevelData", "description": desc, "upgradeDescription": up, "cost": cost, "sell": sell,
                   "maxHealth": hp, "startingHealth": hp, "icon": f"td/{key}"})
            tower_level(name, lvl, colour, footprint)
        fx, fz = footprint
        size = [fx * 1.5 * 0.8, 1.5, fz * 1.5 * 0.8]
        write(f"prefabs/td/towers/{key}.json", template(f"The {name} tower.", [
            obj(key, [{"type": "Tower", "towerName": name, "dimensions": footprint, "enemyLayerMask": ENEMY_MASK,
                       "levels": [f"%td/towers/{key}_{i}" for i in (1, 2, 3)],
                       "configuration": {"maxHealth": levels[0][2], "startingHealth": levels[0][2], "alignment": PLAYER},
                       "buildSound": "@audio/tower_build", "upgradeSound": "@audio/tower_upgrade",
                       "sellSound": "@audio/tower_sell"},
                      battle_source(volume=0.8),
                      {"type": "BoxCollider", "size": size, "center": [0, 0.75, 0]},
                      {"type": "NavMeshObstacle", "size": [fx * 1.5, 2, fz * 1.5], "center": [0, 1, 0]}],
                layer=L_TOWER)] + health_bar(key, 2.0, 1.0 * fx)))
    write("assets/td/towers/library.json", {"type": "TowerLibrary", "comment": "Every tower of the game, in sidebar order.",
                                            "configurations": [f"%td/towers/{k.lower()}" for k in TOWERS]})


# ---- enemies -------------------------------------------------------------------------------------------------

ENEMY_LOOK_SCALE = 1.4

def enemies():
    def agent(id_, kind, hp, speed, damage, loot, body, extra=(), collider_y=0.6, capacity=20):
        comps = [{"type": kind, "configuration": {"maxHealth": hp, "startingHealth": hp, "alignment": ENEMY},
                  "appliedEffectOffset": [0, 0.05, 0]},
                 {"type": "NavMeshAgent", "speed": speed, "radius": 0.4, "height": 1.5, "stoppingDistance": 0.6,
                  "acceleration": 12, "angularSpeed": 360},
                 {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "center": [0, collider_y, 0]},
                 {"type": "DamageCollider"},
                 {"type": "HomeBaseAttacker", "homeBaseAttackChargeTime": 0.5},
                 {"type": "Damager", "damage": damage, "alignment": ENEMY},
                 {"type": "LootDrop", "lootDropped": loot},
                 {"type": "DeathEffect", "deathParticleSystemPrefab": "%td/effects/blast", "deathEffectOffset": [0, collider_y, 0]},
                 # Each hit lights the body up for a moment (its HitFlash, below); the death is heard where it
                 # happens, played on as the enemy goes back to its pool.
                 {"type": "DamageableListener", "damaged": [{"target": f"#{id_}-body/HitFlash", "method": "Flash"}],
                  "died": [{"target": f"#{id_}/AudioSource", "method": "Play"}]},
                 battle_source(clip="@audio/enemy_death", volume=0.7),
                 {"type": "Poolable", "initialPoolCapacity": capacity}]
        body[0]["components"].append({"type": "HitFlash", "color": [0.75, 0.55, 0.4], "duration": 0.18})
        # The body is drawn larger than the agent's collider, so an enemy on the far side of the board is still a
        # figure a player picks out; the collider (and so the battle) keeps its size.
        body[0]["transform"] = {"scale": [ENEMY_LOOK_SCALE] * 3}
        # The walk (or wing beat) keeps pace with the agent and gives way to its standing clip when it stops.
        clips = {"WalkingAgent": ("walk", "idle", 0.5), "AttackingAgent": ("walk", "butt", 0.5), "FlyingAgent": ("fly", "", 0.8)}
        move, idle, slowest = clips[kind]
        body[0]["components"] += [{"type": "ModelAnimator", "clip": move},
                                  {"type": "MotionAnimation", "moveClip": move, "idleClip": idle, "referenceSpeed": speed,
                                   "minRate": slowest, "maxRate": 1.8}]
        return template(f"The {id_} enemy.", [obj(id_, comps, layer=L_ENEMY)] + body + list(extra) +
                        health_bar(id_, collider_y + 1.0 * ENEMY_LOOK_SCALE, 0.9))
    walker_body = [obj("walker-body", [mesh("Capsule", [0.85, 0.2, 0.2], "walker", model="enemy/walker")], parent="walker")]
    write("prefabs/td/enemies/walker.json", agent("walker", "WalkingAgent", 60, 2.4, 10, 15, walker_body))
    attacker_body = [obj("attacker-body", [mesh("Cube", [0.95, 0.45, 0.1], "attacker", model="enemy/attacker")],
                         parent="attacker")]
    attacker_gun = [obj("attacker-gun", [{"type": "SphereCollider", "isTrigger": True, "radius": 2.5},
                                         {"type": "Targetter", "attachedCollider": "#attacker-gun/SphereCollider",
                                          "searchRate": 0.2},
                                         {"type": "AttackAffector", "towerTargetter": "#attacker-gun/Targetter",
                                          "projectile": "%td/attacks/enemy_bolt", "projectilePoints": ["#attacker-gun"],
                                          "fireRate": 1.2, "enabled": False},
                                         {"type": "HitscanLauncher"}], parent="attacker", pos=[0, 0.8, 0],
                        layer=L_TRIGGER)]
    write("prefabs/td/enemies/attacker.json",
          agent("attacker", "AttackingAgent", 110, 2.0, 15, 25, attacker_body, attacker_gun))
    flier_body = [obj("flier-body", [mesh("Sphere", [0.6, 0.25, 0.85], "flier", model="enemy/flier")], parent="flier")]
    write("prefabs/td/enemies/flier.json", agent("flier", "FlyingAgent", 45, 3.0, 8, 18, flier_body, collider_y=1.6))
    for id_, desc in (("walker", "Walks the path to your base."), ("attacker", "Attacks towers that block its way."),
                      ("flier", "Flies straight over towers that block its way.")):
        write(f"assets/td/agents/{id_}.json", {"type": "AgentConfiguration", "agentName": id_.capitalize(),
                                               "agentDescription": desc, "agentPrefab": f"%td/enemies/{id_}"})


# ---- levels --------------------------------------------------------------------------------------------------

def rect_area(w, d):
    """Two triangles covering a w x d rectangle centred on the node (local space)."""
    a, b, c, e = [-w / 2, 0, -d / 2], [w / 2, 0, -d / 2], [w / 2, 0, d / 2], [-w / 2, 0, d / 2]
    return {"triangles": [{"v0": a, "v1": b, "v2": c}, {"v0": a, "v1": c, "v2": e}]}


def node(id_, pos, selector=None, links=(), weight=1, area=(2.5, 2.5)):
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": [3, 4, 3], "center": [0, 2, 0]},
             {"type": "Node", "areaMesh": f"#{id_}/AreaMeshCreator", "weight": weight},
             {"type": "AreaMeshCreator", "meshObject": rect_area(*area)}]
    if selector:
        comps.append({"type": selector, "linkedNodes": [f"#{l}" for l in links]})
    return obj(id_, comps, pos=pos, layer=L_TRIGGER)


def sound_player(clips, volume=1.0):
    """An object's sound: a RandomAudioSource picking one of the clips (data/audio, made by tools/audio) for its
    own AudioSource, routed to the sound-effects mixer group and heard from where the object is."""
    return [battle_source(volume=volume), {"type": "RandomAudioSource", "clips": [f"@audio/{c}" for c in clips]}]


def battle_source(**settings):
    """An AudioSource of something on the battlefield, heard from where it is: the camera looks on from about 55
    units away, so the whole field is near full volume, its far end fainter, and each side pans to its side."""
    return dict({"type": "AudioSource", "playOnAwake": False, "outputMixerGroup": "SFX", "spatialBlend": 1,
                 "minDistance": 50, "maxDistance": 200}, **settings)


def home_base(id_, pos, hp):
    return [obj(id_, [{"type": "BoxCollider", "isTrigger": True, "size": [3, 4, 3], "center": [0, 2, 0]},
                      {"type": "Node"},
                      {"type": "PlayerHomeBase", "configuration": {"maxHealth": hp, "startingHealth": hp, "alignment": PLAYER},
                       "chargePfx": f"#{id_}-charge/ParticleSystem", "attackPfx": f"#{id_}-hit/ParticleSystem",
                       "chargeSound": f"#{id_}-charge/RandomAudioSource", "attackSound": f"#{id_}/RandomAudioSource"},
                      *sound_player(["explosion", "hit"])],
                pos=pos, layer=L_TRIGGER),
            obj(id_ + "-keep", [mesh("Cube", [0.25, 0.45, 0.85], "home-base", model="base/home_base")], parent=id_),
            obj(id_ + "-charge", [{"type": "ParticleSystem", "playOnAwake": False, "startColor": [1, 0.3, 0.2],
                                   "emission": {"rateOverTime": 20}}, *sound_player(["hit"], 0.6)],
                parent=id_, pos=[0, 1, 0]),
            obj(id_ + "-hit", [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.2,
                                "startColor": [1, 0.9, 0.3], "emission": {"rateOverTime": 0, "burstCount": 15}}],
                parent=id_, pos=[0, 2, 0]),
            obj(id_ + "-health", [{"type": "HealthVisualizer", "damageableBehaviour": f"#{id_}/PlayerHomeBase",
                                   "healthBar": f"#{id_}-hfill", "backgroundBar": f"#{id_}-hback", "showWhenFull": True}],
                parent=id_, pos=[0, 3.2, 0]),
            obj(id_ + "-hfill", parent=id_ + "-health", pos=[-1.25, 0, 0]),
            obj(id_ + "-hfill-mesh", [mesh("Cube", [0.2, 0.9, 0.25], "health")], parent=id_ + "-hfill",
                pos=[1.25, 0, 0], scale=[2.5, 0.25, 0.05]),
            obj(id_ + "-hback", parent=id_ + "-health", pos=[1.25, 0, 0]),
            obj(id_ + "-hback-mesh", [mesh("Cube", [0.45, 0.05, 0.05], "health-lost")], parent=id_ + "-hback",
                pos=[-1.25, 0, 0], scale=[2.5, 0.25, 0.05])]


def grid(id_, pos, dims, size=1.5):
    return obj(id_, [{"type": "BoxCollider", "isTrigger": True},
                     {"type": "TowerPlacementGrid", "dimensions": dims, "gridSize": size,
                      "placementTilePrefabMobile": "%td/tile"}], pos=pos, layer=L_GRID)


def wall(id_, pos, size, colour=(0.45, 0.4, 0.35)):
    return obj(id_, [{"type": "BoxCollider", "size": [1, 1, 1]}, mesh("Cube", list(colour), "wall")], pos=pos, scale=size)


def waves(spec):
    """spec: list of (kind, timeToNextWave or None, [(agent, delay, start node), ...])."""
    objects, refs = [], []
    for i, (kind, time, instructions) in enumerate(spec, 1):
        comp = {"type": kind, "spawnInstructions": [{"agentConfiguration": f"@td/agents/{a}", "delayToSpawn": d,
                                                     "startingNode": f"#{n}"} for a, d, n in instructions]}
        if time is not None:
            comp["timeToNextWave"] = time
        objects.append(obj(f"wave{i}", [comp], parent="level"))
        refs.append(f"#wave{i}/Wave")
    return objects, refs


# ---- the map's looks: sky, path on the ground, surrounding land and scenery ------------------------------------

PATH_WIDTH = 2.2
PATH_TOP = 0.005  # above the ground's top (y 0), below the placement tiles' top (0.01), which stay visible on it


def environment(look):
    """The map's Environment (sky gradient, sun, ambient light and fog): `look` holds its settings."""
    return obj("environment", [dict({"type": "Environment"}, **look)], name="Environment")


def flat(renderer):
    """A renderer lying flat on the ground: it casts no shadow."""
    return dict(renderer, castShadows=False)


def path_strips(nodes, bases, colour):
    """The road enemies walk, drawn on the ground: a thin strip along every link of the node network and a round
    patch at every node and home base so the strips join without gaps. Renderers only: no collider, so the
    navigation mesh and physics see nothing of it."""
    where = {n[0]: n[1] for n in nodes}
    where.update({b[0]: b[1] for b in bases})
    strips = [obj("path", name="Path")]
    for i, (nid, pos) in enumerate(where.items()):
        strips.append(obj(f"path-{nid}", [flat(mesh("Cylinder", colour, "path"))], parent="path",
                          pos=[pos[0], PATH_TOP / 2, pos[2]], scale=[PATH_WIDTH, PATH_TOP / 2, PATH_WIDTH]))
    for n in nodes:
        for link in (n[2].get("links", []) if len(n) > 2 else []):
            a, b = where[n[0]], where[link]
            dx, dz = b[0] - a[0], b[2] - a[2]
            length = math.hypot(dx, dz)
            strips.append(obj(f"path-{n[0]}-{link}", [flat(mesh("Cube", colour, "path"))], parent="path",
                              pos=[round((a[0] + b[0]) / 2, 3), PATH_TOP / 2, round((a[2] + b[2]) / 2, 3)],
                              rot=[0, round(math.degrees(math.atan2(dx, dz)), 2), 0],
                              scale=[PATH_WIDTH, PATH_TOP, round(length, 3)]))
    return strips


def surroundings(extent, colour, plantings, seed):
    """Land round the board (a wide flat mesh just below the board's top, so the map does not float in the sky) and
    scenery models (tools/art/scenery.py) stood on it outside the board: never on a placement cell or the path.
    Visual only: no colliders."""
    w, d = extent
    objects = [obj("land", [flat(mesh("Cube", colour, "land"))], name="Land", pos=[0, -0.6, 0], scale=[400, 1, 400]),
               obj("scenery", name="Scenery")]
    rng = random.Random(seed)
    placed = []
    for model, count, near, far in plantings:
        made = tries = 0
        while made < count and tries < 400:
            tries += 1
            x = rng.uniform(-w / 2 - far, w / 2 + far)
            # Nothing on the cameras' sides (south in portrait, west in landscape): it would stand between the camera
            # and the board.
            z = rng.uniform(-d / 2, d / 2 + far)
            outside = max(abs(x) - w / 2, abs(z) - d / 2)
            if outside < near or any(math.hypot(x - px, z - pz) < 3.5 for px, pz in placed) or (x < -w / 2 and z < d / 2 + 2):
                continue
            placed.append((x, z))
            made += 1
            size = round(rng.uniform(0.8, 1.25), 2)
            objects.append(obj(f"scenery-{model.replace('_', '-')}-{made}",
                               [{"type": "MeshRenderer", "mesh": "Cube", "model": "scenery/" + model,
                                 "material": {"name": model, "color": [0.4, 0.45, 0.35]}}],
                               parent="scenery", pos=[round(x, 2), -0.1, round(z, 2)],
                               rot=[0, rng.randrange(360), 0], scale=[size, size, size]))
    return objects


# The landscape view: the board seen from its west side, its long axis across the wide screen (the road runs from
# the left to the home bases on the right), low enough that the horizon and sky show above the far land.
LANDSCAPE_PITCH, LANDSCAPE_FOV = 25, 62


def landscape_camera(distance, look=(1.0, 0, -2.0)):
    """The camera's LandscapeLayout: its pose looking at `look` on the board (a little beyond its middle, and
    towards the home bases, whose near corner would otherwise leave the screen) from `distance` metres, and the
    rig taking that view as its own whenever the screen turns."""
    pitch, yaw = math.radians(LANDSCAPE_PITCH), math.radians(90)
    forward = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    position = [round(c - f * distance, 3) for c, f in zip(look, forward)]
    return {"type": "LandscapeLayout", "position": position, "rotation": [LANDSCAPE_PITCH, 90, 0],
            "fieldOfView": LANDSCAPE_FOV, "placed": [{"target": "#td-hud/CameraRig", "method": "Recentre"}]}


# What every map's pools hold from the scene's start, after the enemies its waves send: the attacks and effects.
POOLED = (["%td/attacks/enemy_bolt"] + [f"%td/attacks/{kind}_{lvl}" for kind in ("laser", "rocket", "shell") for lvl in (1, 2, 3)]
          + ["%td/attacks/super_missile"] + [f"%td/effects/{e}" for e in ("spark", "trail", "blast", "frost", "puff")])


def pooled(wave_spec):
    """The templates the map's pool manager fills its pools with when the scene starts (no copies made mid-battle):
    the enemies its waves send, then every attack and effect."""
    sent = {agent for _, _, instructions in wave_spec for agent, _, _ in instructions}
    return [f"%td/enemies/{e}" for e in ("walker", "attacker", "flier") if e in sent] + POOLED


def level(name, comment, extent, ground_colour, camera, nodes, bases, grids, walls, wave_spec, currency, income, looks,
          landscape_distance=31):
    wave_objects, wave_refs = waves(wave_spec)
    w, d = extent
    objects = [
        obj("level", [{"type": "LevelManager", "towerLibrary": "@td/towers/library", "startingCurrency": currency,
                       "currencyGainer": {"constantCurrencyAddition": income[0], "constantCurrencyGainRate": income[1]},
                       "homeBases": [f"#{b[0]}/PlayerHomeBase" for b in bases],
                       "environmentColliders": ["#ground/BoxCollider"] + [f"#{x['id']}/BoxCollider" for x in walls]},
                      {"type": "WaveManager", "waves": wave_refs},
                      {"type": "LayerCollisionSettings", "ignoredPairs": IGNORED},
                      {"type": "NavMeshSettings", "walkableLayers": 1 << L_GROUND, "agentRadius": 0.4, "cellSize": 0.25}]),
        obj("pools", [{"type": "PoolManager", "poolables": pooled(wave_spec)}]),
        obj("camera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 300, "backgroundColor": [0.5, 0.7, 0.9]},
                       landscape_camera(landscape_distance)],
            name="Main Camera", tag="MainCamera", pos=camera[0], rot=camera[1]),
        # The ground's mesh is a child, so the collider keeps its own size.
        obj("ground", [{"type": "BoxCollider", "size": [w, 1, d]}], pos=[0, -0.5, 0]),
        obj("ground-mesh", [mesh("Cube", ground_colour, "ground")], parent="ground", scale=[w, 1, d]),
        environment(looks["environment"]),
    ] + path_strips(nodes, bases, looks["path"]) + surroundings(extent, looks["land"], looks["scenery"], name) + wave_objects
    for n in nodes:
        objects.append(node(*n[:2], **n[2]) if len(n) > 2 else node(*n))
    for b in bases:
        objects += home_base(*b)
    objects += grids + walls
    path = os.path.join(DATA, "scenes", name + ".json")
    kept = []
    mine = {o["id"] for o in objects}
    if os.path.exists(path):
        with open(path) as f:
            old = json.load(f)
        generated = set(old.get("generated", {}).get("ids", [])) if isinstance(old.get("generated"), dict) else set()
        kept = [o for o in old.get("objects", []) if o.get("id") not in mine and o.get("id") not in generated
                and not o.get("id", "").startswith(GENERATED_PREFIXES)]
    write(f"scenes/{name}.json", {"comment": comment, "objects": objects + kept})


GENERATED_PREFIXES = ("wave", "node-", "base", "grid", "wall", "path", "scenery", "land", "environment")


def defence1():
    level("Defence1", "Defence1: one road that forks to two home bases; hold both.", (30, 50), [0.36, 0.55, 0.3],
          ([0, 40, -38], [50, 0, 0]),
          nodes=[("node-start", [0, 0, 22], {"selector": "FixedNodeSelector", "links": ["node-mid"]}),
                 ("node-mid", [0, 0, 6], {"selector": "FixedNodeSelector", "links": ["node-fork"]}),
                 ("node-fork", [0, 0, -8], {"selector": "FixedNodeSelector", "links": ["base-left", "base-right"]})],
          bases=[("base-left", [-9, 0, -20], 70), ("base-right", [9, 0, -20], 70)],
          grids=[grid("grid-west", [-9, 0, -6], [4, 14]), grid("grid-east", [3, 0, -6], [4, 14])],
          walls=[],
          wave_spec=[("Wave", None, [("walker", 1, "node-start"), ("walker", 1.5, "node-start"), ("walker", 1.5, "node-start"),
                                     ("walker", 1.5, "node-start"), ("walker", 1.5, "node-start")]),
                     ("TimedWave", 14, [("walker", 1, "node-start"), ("flier", 1.5, "node-start"), ("walker", 1.2, "node-start"),
                                        ("walker", 1.2, "node-start"), ("flier", 1.2, "node-start"), ("walker", 1.2, "node-start")]),
                     ("Wave", None, [("attacker", 2, "node-start"), ("walker", 1, "node-start"), ("walker", 0, "node-start"),
                                     ("flier", 1.5, "node-start"), ("attacker", 1.5, "node-start"), ("walker", 1, "node-start"),
                                     ("walker", 1, "node-start"), ("flier", 1, "node-start")])],
          currency=320, income=(6, 1),
          looks={"environment": {"comment": "A clear spring day over the meadow.", "skyTopColor": [0.2, 0.45, 0.85, 1],
                                 "skyHorizonColor": [0.78, 0.88, 0.97, 1], "sunColor": [1, 0.97, 0.88, 1],
                                 "ambientColor": [0.4, 0.42, 0.45, 1], "sunRotation": [55, -30, 0], "sunSize": 3.5,
                                 "fogColor": [0.74, 0.84, 0.92, 1], "fogStart": 110, "fogEnd": 320},
                 "path": [0.47, 0.37, 0.25], "land": [0.3, 0.45, 0.22],
                 "scenery": [("pine_a", 6, 1.5, 14), ("pine_b", 5, 1.5, 14), ("tree_a", 6, 1.0, 10), ("rock_a", 6, 0.8, 10),
                             ("rock_b", 3, 1.5, 12)]})


def defence2():
    # A weighted random fork (a quarter go west), a join, then a fixed fork that takes its links in turn.
    level("Defence2", "Defence2: a branching road; the random fork sends three in four east, the fixed fork alternates.",
          (34, 52), [0.5, 0.48, 0.3], ([0, 42, -40], [50, 0, 0]),
          nodes=[("node-start", [0, 0, 23], {"selector": "RandomNodeSelector", "links": ["node-west", "node-east"]}),
                 ("node-west", [-10, 0, 12], {"selector": "FixedNodeSelector", "links": ["node-join"], "weight": 1}),
                 ("node-east", [10, 0, 12], {"selector": "FixedNodeSelector", "links": ["node-join"], "weight": 3}),
                 ("node-join", [0, 0, 0], {"selector": "FixedNodeSelector", "links": ["node-lane-a", "node-lane-b"]}),
                 ("node-lane-a", [-8, 0, -10], {"selector": "FixedNodeSelector", "links": ["base-keep"]}),
                 ("node-lane-b", [8, 0, -10], {"selector": "FixedNodeSelector", "links": ["base-keep"]})],
          bases=[("base-keep", [0, 0, -21], 160)],
          grids=[grid("grid-north", [-4.5, 0, 8], [6, 5]), grid("grid-south", [-3, 0, -15], [4, 8]),
                 grid("grid-west", [-15, 0, -4], [3, 10]), grid("grid-east", [10.5, 0, -4], [3, 10])],
          walls=[wall("wall-rock-a", [0, 0.75, 17], [6, 1.5, 2]), wall("wall-rock-b", [-15, 0.75, 20], [3, 1.5, 6])],
          wave_spec=[("TimedWave", 12, [("walker", 1, "node-start"), ("walker", 1.2, "node-start"), ("walker", 1.2, "node-start"),
                                        ("walker", 1.2, "node-start"), ("flier", 1.2, "node-start"), ("walker", 1.2, "node-start")]),
                     ("Wave", None, [("walker", 2, "node-start"), ("attacker", 1, "node-start"), ("walker", 1, "node-start"),
                                     ("walker", 0, "node-start"), ("flier", 1, "node-start"), ("walker", 1, "node-start"),
                                     ("attacker", 1, "node-start"), ("walker", 1, "node-start")]),
                     ("TimedWave", 16, [("flier", 1, "node-start"), ("flier", 0.8, "node-start"), ("walker", 0.8, "node-start"),
                                        ("attacker", 0.8, "node-start"), ("walker", 0.8, "node-start"), ("walker", 0.8, "node-start"),
                                        ("flier", 0.8, "node-start"), ("walker", 0.8, "node-start")]),
                     ("Wave", None, [("attacker", 2, "node-start"), ("attacker", 1.5, "node-start"), ("walker", 1, "node-start"),
                                     ("walker", 0, "node-start"), ("walker", 0, "node-start"), ("flier", 1, "node-start"),
                                     ("flier", 1, "node-start"), ("attacker", 1, "node-start")])],
          currency=360, income=(6, 1),
          looks={"environment": {"comment": "A hot, hazy late afternoon over dry hills.", "skyTopColor": [0.32, 0.48, 0.78, 1],
                                 "skyHorizonColor": [0.96, 0.84, 0.62, 1], "sunColor": [1, 0.86, 0.6, 1],
                                 "ambientColor": [0.42, 0.38, 0.34, 1], "sunRotation": [32, 60, 0], "sunSize": 4.5,
                                 "fogColor": [0.88, 0.78, 0.6, 1], "fogStart": 90, "fogEnd": 260},
                 "path": [0.7, 0.6, 0.43], "land": [0.55, 0.5, 0.3],
                 "scenery": [("tree_gold", 7, 1.5, 12), ("tree_b", 5, 1.5, 12), ("rock_a", 5, 0.8, 10), ("rock_b", 4, 1.5, 12)]})


def defence3():
    # A walled corridor whose middle is a placement grid: a full row of towers closes it, so attackers break
    # through and fliers push over.
    walls = [wall("wall-west", [-5, 0.75, 2], [1, 1.5, 30]), wall("wall-east", [5, 0.75, 2], [1, 1.5, 30]),
             wall("wall-north-west", [-10, 0.75, 16.5], [10, 1.5, 1]), wall("wall-north-east", [10, 0.75, 16.5], [10, 1.5, 1])]
    level("Defence3", "Defence3: a walled corridor that towers can close; attackers break the wall, fliers cross it.",
          (30, 50), [0.42, 0.42, 0.48], ([0, 40, -38], [50, 0, 0]),
          nodes=[("node-start", [0, 0, 22], {"selector": "FixedNodeSelector", "links": ["node-gate"]}),
                 ("node-gate", [0, 0, 14], {"selector": "FixedNodeSelector", "links": ["node-exit"], "area": (3, 1.5)}),
                 ("node-exit", [0, 0, -11], {"selector": "FixedNodeSelector", "links": ["base-citadel"], "area": (3, 1.5)})],
          bases=[("base-citadel", [0, 0, -20], 150)],
          grids=[grid("grid-corridor", [-4.5, 0, -1], [6, 3]), grid("grid-west", [-11, 0, -6], [4, 12]),
                 grid("grid-east", [5.5, 0, -6], [4, 12])],
          walls=walls,
          wave_spec=[("Wave", None, [("attacker", 1, "node-start"), ("flier", 1.5, "node-start"), ("attacker", 1.5, "node-start"),
                                     ("flier", 1.5, "node-start"), ("attacker", 1.5, "node-start")]),
                     ("TimedWave", 14, [("flier", 1, "node-start"), ("attacker", 1, "node-start"), ("flier", 1, "node-start"),
                                        ("attacker", 1, "node-start"), ("flier", 1, "node-start"), ("attacker", 1, "node-start")]),
                     ("Wave", None, [("attacker", 2, "node-start"), ("attacker", 0, "node-start"), ("flier", 1, "node-start"),
                                     ("flier", 0, "node-start"), ("attacker", 1.5, "node-start"), ("flier", 1, "node-start"),
                                     ("attacker", 1, "node-start"), ("flier", 1, "node-start")])],
          currency=520, income=(6, 1),
          looks={"environment": {"comment": "Dusk over a stony waste: a cold sky glowing red at the horizon, a low red sun, red-grey mist.",
                                 "skyTopColor": [0.16, 0.18, 0.32, 1], "skyHorizonColor": [0.86, 0.5, 0.4, 1],
                                 "sunColor": [1, 0.72, 0.52, 1], "ambientColor": [0.46, 0.45, 0.54, 1],
                                 "sunRotation": [28, -70, 0], "sunSize": 5,
                                 "fogColor": [0.62, 0.44, 0.44, 1], "fogStart": 80, "fogEnd": 230},
                 "path": [0.3, 0.28, 0.3], "land": [0.22, 0.19, 0.17],
                 "scenery": [("dead_tree", 9, 1.0, 10), ("rock_dark", 10, 0.8, 12), ("rock_b", 3, 1.5, 12)]})


def main():
    alignments()
    effects()
    attacks()
    towers()
    enemies()
    defence1()
    defence2()
    defence3()


if __name__ == "__main__":
    main()
