"""Reads and writes the scene files the art scripts touch, keeping each file's own layout so a rerun changes only
what it means to change.

Two layouts are in use: one object per line (`{ "comment": ..., "objects": [` then a line per object), and
JSON indented by one space with the generated scenery objects one per line. Objects keep their order in both.
`save` writes a scene in the layout its file already has (the indented one for a new file)."""
import json

SCENERY_PREFIX = "scenery"


def load(path):
    with open(path) as f:
        return json.load(f)


def _one_per_line(text):
    return text.lstrip().startswith('{ "comment"') or '\n  {"id":' in text.split('"objects"', 1)[-1][:40]


def is_scenery(obj):
    return obj.get("id", "").startswith(SCENERY_PREFIX)


def dumps(doc, one_per_line):
    objects = doc["objects"]
    head = {k: v for k, v in doc.items() if k != "objects"}
    if one_per_line:
        lines = "{ " + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
        lines += (",\n" if head else "\n") + '  "objects": [\n'
        lines += ",\n".join("  " + json.dumps(o) for o in objects)
        return lines + "\n] }\n"
    # Indented by one space as json.dumps(indent=1) writes it, the scenery objects one per line, in file order.
    items = []
    for o in objects:
        if is_scenery(o):
            items.append("  " + json.dumps(o))
        else:
            items.append("\n".join("  " + line for line in json.dumps(o, indent=1).split("\n")))
    text = json.dumps(dict(head, objects=[]), indent=1)
    end = text.rfind('"objects": []')
    body = '"objects": [\n' + ",\n".join(items) + "\n ]" if items else '"objects": []'
    return text[:end] + body + text[end + len('"objects": []'):] + "\n"


def save(path, doc):
    try:
        with open(path) as f:
            one_per_line = _one_per_line(f.read())
    except FileNotFoundError:
        one_per_line = False
    with open(path, "w") as f:
        f.write(dumps(doc, one_per_line))
