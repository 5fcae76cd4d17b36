"""Reads and writes the scene files the art scripts touch, keeping each file's own layout so a rerun changes only
what it means to change.

Two layouts are in use: one object per line (`{ "comment": ..., "objects": [` then a line per object), and
JSON indented by one space with the generated scenery objects one per line at the end. `save` writes a scene in
the layout its file already has (the indented one for a new file)."""
import json

SCENERY_PREFIX = "scenery"


def load(path):
    with open(path) as f:
        return json.load(f)


def _one_per_line(text):
    return text.lstrip().startswith('{ "comment"') or '\n  {"id":' in text.split('"objects"', 1)[-1][:40]


def _is_scenery(obj):
    return obj.get("id", "").startswith(SCENERY_PREFIX)


def dumps(doc, one_per_line):
    objects = doc["objects"]
    head = {k: v for k, v in doc.items() if k != "objects"}
    if one_per_line:
        lines = "{ " + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
        lines += (",\n" if head else "\n") + '  "objects": [\n'
        lines += ",\n".join("  " + json.dumps(o) for o in objects)
        return lines + "\n] }\n"
    rest = dict(head, objects=[o for o in objects if not _is_scenery(o)])
    text = json.dumps(rest, indent=1)
    scenery = [o for o in objects if _is_scenery(o)]
    if scenery:
        end = text.rstrip().rfind("]")
        text = text[:end].rstrip() + ",\n" + ",\n".join("  " + json.dumps(o) for o in scenery) + "\n " + text[end:]
    return text + "\n"


def save(path, doc):
    try:
        with open(path) as f:
            one_per_line = _one_per_line(f.read())
    except FileNotFoundError:
        one_per_line = False
    with open(path, "w") as f:
        f.write(dumps(doc, one_per_line))
