"""What every asset generator shares: object ids, objects, references and writing the files.

Generators write under the assets folder beside tools/, or under the folder named by the environment
variable DINO_ASSETS_OUT (the regeneration check writes a fresh copy there and compares it with the
committed files). Hand-written parts a generator keeps (a README's head) are read from the committed
assets folder, so a fresh copy comes out the same.
"""
import json
import os

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))


def out_path(*parts):
    """A path under the output assets folder."""
    return os.path.join(os.environ.get("DINO_ASSETS_OUT") or SOURCE, *parts)


def source_path(*parts):
    """A path under the committed assets folder (for hand-written text a generator keeps)."""
    return os.path.join(SOURCE, *parts)


class Ids:
    """Object ids of one file, counted from 1."""

    def __init__(self, first=1):
        self.n = first - 1

    def next(self):
        self.n += 1
        return self.n


def obj(ids, name, components=(), children=(), **kw):
    """An object: id, name, the extra keys in the order given, then its components and children."""
    o = {"id": ids.next(), "name": name}
    o.update(kw)
    o["components"] = list(components)
    o["children"] = list(children)
    return o


def ref(o, component=None):
    """A field that refers to an object, or to one of its components."""
    r = {"object": o["id"]}
    if component:
        r["component"] = component
    return r


def _open_for_writing(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return open(path, "w", encoding="utf-8", newline="\n")


def write_json(rel, doc):
    """Writes a document (indented, UTF-8, trailing newline) to the output folder; rel has no ".json"."""
    with _open_for_writing(out_path(rel + ".json")) as out:
        json.dump(doc, out, indent=1, ensure_ascii=False)
        out.write("\n")


def write_lines(rel, objects):
    """Writes a scene with one top-level object per line: large files whose diffs still show what moved."""
    with _open_for_writing(out_path(rel + ".json")) as out:
        out.write('{"objects": [\n' + ",\n".join(json.dumps(o) for o in objects) + "\n]}\n")


def write_text(rel, text):
    with _open_for_writing(out_path(rel)) as out:
        out.write(text)


def read_source_text(rel):
    with open(source_path(rel), encoding="utf-8") as f:
        return f.read()
