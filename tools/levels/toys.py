#!/usr/bin/env python3
"""Writes each toy's level data from its model file and the short description below.

For every toy, from assets/models/<toy>.glb (the parts' names, poses, sizes, colours and
texture layouts):
  templates/toys/<toy>.json        the model painted: a part per node, each with a collider,
                                   its brush size and a close-up camera
  templates/toys/<toy>_parts.json  the parts offered during assembly, on a stand
  layouts/<toy>.json               the parts layout with its attach graph
  templates/frame_<toy>[_N].json   the frames of pinned parts
  materials/toys/<toy>/*.json      the frames' outlined materials, one per model colour
  levels/level<N>_<toy>.json       the level record
and the game scene's list of levels and the shop's shelves.

Run tools/levels/toys.py, then the editing tool on what it wrote to check and normalise it
(tools/levels/build does both). Hand edits to the written files are overwritten; change the
description here instead.
"""

import json
import math
import os
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# name: the toy's id; title: its template name (the shelf is "Shelf" + title).
# parts: part -> the parts it attaches onto ([] for the stand); "with" parts come along
# with another part in assembly (a robot's eyes with its head) and are pinned with it.
# frames: the parts pinned in each frame. view: where a part's close-up camera looks from
# when not from the front. paint: the order the painting stage lists the parts in (else the
# parts' order, then the "with" parts).
TOYS = [
    {
        "name": "robot", "title": "Robot", "money": 50, "income": 2,
        "stages": ["Unpack", "Assemble", "Paint"],
        "parts": {"Feet": [], "Body": ["Feet"], "Head": ["Body"], "Arm L": ["Body"],
                  "Arm R": ["Body"], "Antenna": ["Head"]},
        "with": {"Eye L": "Head", "Eye R": "Head"},
        "frames": [["Body", "Head", "Arm L", "Arm R", "Feet", "Antenna"]],
        "view": {},
        # The painting stage lists the parts in this order (the big ones first).
        "paint": ["Body", "Head", "Eye L", "Eye R", "Antenna", "Arm L", "Arm R", "Feet"],
    },
    {
        "name": "duck", "title": "Duck", "money": 60, "income": 3,
        "stages": ["Unpack", "Assemble", "Paint"],
        "parts": {"Body": [], "Tail": ["Body"], "Wing L": ["Body"], "Wing R": ["Body"],
                  "Head": ["Body"], "Beak": ["Head"]},
        "with": {"Eye L": "Head", "Eye R": "Head"},
        "frames": [["Body", "Head", "Beak", "Wing L", "Wing R", "Tail"]],
        "view": {"Tail": "back", "Wing L": "left", "Wing R": "right"},
    },
    {
        "name": "rocket", "title": "Rocket", "money": 80, "income": 4,
        # Shipped ready to build: no unpacking.
        "stages": ["Assemble", "Paint"],
        "parts": {"Hull": [], "Window": ["Hull"], "Nose": ["Hull"], "Fin L": ["Hull"],
                  "Fin R": ["Hull"], "Fin B": ["Hull"], "Nozzle": ["Hull"]},
        "with": {},
        "frames": [["Hull", "Nose", "Window", "Fin L", "Fin R", "Fin B", "Nozzle"]],
        "view": {"Fin B": "back", "Fin L": "left", "Fin R": "right"},
    },
    {
        "name": "train", "title": "Train", "money": 100, "income": 5,
        "stages": ["Unpack", "Assemble", "Paint"],
        # The cab sits on the chassis and against the boiler: either holds it.
        "parts": {"Chassis": [], "Wheel FL": ["Chassis"], "Wheel FR": ["Chassis"],
                  "Wheel BL": ["Chassis"], "Wheel BR": ["Chassis"], "Boiler": ["Chassis"],
                  "Cab": ["Chassis", "Boiler"], "Roof": ["Cab"], "Window L": ["Cab"],
                  "Window R": ["Cab"], "Chimney": ["Boiler"], "Lamp": ["Boiler"]},
        "with": {},
        "frames": [["Chassis", "Boiler", "Cab", "Roof", "Chimney", "Lamp"],
                   ["Wheel FL", "Wheel FR", "Wheel BL", "Wheel BR", "Window L", "Window R"]],
        "view": {"Window L": "left", "Window R": "right", "Wheel FL": "left",
                 "Wheel BL": "left", "Wheel FR": "right", "Wheel BR": "right",
                 "Chassis": "left", "Cab": "back"},
    },
    {
        "name": "car", "title": "Car", "money": 120, "income": 6,
        "stages": ["Unpack", "Assemble", "Paint"],
        "parts": {"Body": [], "Wheel FL": ["Body"], "Wheel FR": ["Body"], "Wheel BL": ["Body"],
                  "Wheel BR": ["Body"], "Cabin": ["Body"], "Windows": ["Cabin"],
                  "Bumper": ["Body"], "Light L": ["Body"], "Light R": ["Body"]},
        "with": {},
        "frames": [["Body", "Cabin", "Windows", "Bumper", "Light L"],
                   ["Light R", "Wheel FL", "Wheel FR", "Wheel BL", "Wheel BR"]],
        "view": {"Wheel FL": "left", "Wheel BL": "left", "Wheel FR": "right",
                 "Wheel BR": "right", "Windows": {"side": "front", "pitch": 6}},
    },
    {
        "name": "boat", "title": "Boat", "money": 150, "income": 8,
        "stages": ["Unpack", "Assemble", "Paint"],
        "parts": {"Hull": [], "Deck": ["Hull"], "Cabin": ["Deck"], "Mast": ["Deck"],
                  "Sail": ["Mast"], "Jib": ["Mast"], "Flag": ["Mast"]},
        "with": {},
        "frames": [["Hull", "Deck", "Cabin", "Mast", "Sail", "Jib", "Flag"]],
        # The deck is seen on the bow's side of the cabin, in front of the sails.
        "view": {"Deck": {"side": "front", "aim": (-0.25, 0, -0.1)}},
    },
]

STAND_HEIGHT = 0.08  # the top of the assembly stand, where the toy's feet stand
BRUSH_PER_DENSITY = 0.83  # brush scale per texture unit per scene unit (a 12 mm nib)
MAX_BRUSH = 8.0


# --- Reading a model file ---------------------------------------------------------------

def read_glb(path):
    data = open(path, "rb").read()
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + length])
    at = 20 + length
    binary = data[at + 8:] if at < len(data) else b""
    return doc, binary


def accessor(doc, binary, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    fmt = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}[a["componentType"]]
    n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[a["type"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", size * n)
    base = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    return [struct.unpack_from("<" + fmt * n, binary, base + i * stride) for i in range(a["count"])]


def to_game(v):
    """glTF's right-handed space to the game's left-handed one: z mirrored."""
    return (v[0], v[1], -v[2])


def quat_to_euler(q):
    """A glTF rotation (x, y, z, w) as the game's Euler angles in degrees (z, then x, then y)."""
    x, y, z, w = -q[0], -q[1], q[2], q[3]  # mirrored like positions
    m12 = 2 * (y * z - w * x)
    m02 = 2 * (x * z + w * y)
    m22 = 1 - 2 * (x * x + y * y)
    m10 = 2 * (x * y + w * z)
    m11 = 1 - 2 * (x * x + z * z)
    ex = math.degrees(math.asin(max(-1.0, min(1.0, -m12))))
    ey = math.degrees(math.atan2(m02, m22))
    ez = math.degrees(math.atan2(m10, m11))
    return [round(a % 360.0, 3) if abs(round(a, 3)) > 1e-9 else 0 for a in (ex, ey, ez)]


def rounded(v, digits=4):
    return [round(c, digits) + 0.0 for c in v]


def linear_to_display(c):
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


class Part:
    pass


def read_model(name):
    doc, binary = read_glb(os.path.join(ASSETS, "models", name + ".glb"))
    parts = {}
    root = doc["nodes"][doc["scenes"][doc.get("scene", 0)]["nodes"][0]]
    for child in root.get("children", []):
        node = doc["nodes"][child]
        mesh = doc["meshes"][node["mesh"]]
        prim = mesh["primitives"][0]
        p = Part()
        p.name = node["name"]
        p.mesh = mesh["name"]
        p.position = to_game(node.get("translation", [0, 0, 0]))
        p.rotation = quat_to_euler(node.get("rotation", [0, 0, 0, 1]))
        pos = doc["accessors"][prim["attributes"]["POSITION"]]
        lo, hi = to_game(pos["min"]), to_game(pos["max"])
        p.lo = [min(lo[i], hi[i]) for i in range(3)]
        p.hi = [max(lo[i], hi[i]) for i in range(3)]
        material = doc["materials"][prim["material"]]
        p.material = material["name"]
        p.color = [linear_to_display(c) for c in
                   material["pbrMetallicRoughness"].get("baseColorFactor", [1, 1, 1, 1])[:3]]
        # Texture units per scene unit over the whole mesh (the layout's islands share one).
        verts = accessor(doc, binary, prim["attributes"]["POSITION"])
        uvs = accessor(doc, binary, prim["attributes"]["TEXCOORD_0"])
        idx = [i[0] for i in accessor(doc, binary, prim["indices"])]
        area3 = area2 = 0.0
        for t in range(0, len(idx), 3):
            a, b, c = (verts[idx[t + k]] for k in range(3))
            u = [b[i] - a[i] for i in range(3)]
            v = [c[i] - a[i] for i in range(3)]
            cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                     u[0] * v[1] - u[1] * v[0])
            area3 += 0.5 * math.sqrt(sum(x * x for x in cross))
            ta, tb, tc = (uvs[idx[t + k]] for k in range(3))
            area2 += 0.5 * abs((tb[0] - ta[0]) * (tc[1] - ta[1]) - (tc[0] - ta[0]) * (tb[1] - ta[1]))
        p.density = math.sqrt(area2 / area3) if area3 > 0 else 1.0
        parts[p.name] = p
    return parts


# --- Scene-data pieces -----------------------------------------------------------------

def obj(id_, name, parent, position, components, rotation=(0, 0, 0), scale=(1, 1, 1)):
    o = {"id": id_, "name": name, "layer": "Default", "active": True}
    if parent:
        o["parent"] = parent
    o.update({"position": rounded(position), "rotation": rounded(rotation, 3),
              "scale": rounded(scale), "components": components})
    return o


def comp(type_, id_, fields):
    return {"type": type_, "id": id_, "enabled": True, "fields": fields}


def mesh_components(id_, toy, part, material):
    return [comp("MeshFilter", id_ + ".mesh", {"mesh": {"asset": f"models/{toy}.glb#{part.mesh}"}}),
            comp("MeshRenderer", id_ + ".renderer", {"sharedMaterials": [{"asset": material}]})]


def slug(name):
    words = name.replace("-", " ").split()
    return words[0].lower() + "".join(w.capitalize() for w in words[1:])


def centre(p):
    return [(p.lo[i] + p.hi[i]) / 2 for i in range(3)]


def size(p):
    return [p.hi[i] - p.lo[i] for i in range(3)]


def write(path, doc):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
    return path


def close_up_camera(toy, index, p, view):
    """A close-up camera looking at the part a little from above, from the side it shows.
    view is a side ("front", "back", "left", "right") or {"side": ..., "pitch": degrees,
    "aim": offset from the part's middle} for a part another part would hide."""
    if isinstance(view, str):
        view = {"side": view}
    c = [p.position[i] + centre(p)[i] + view.get("aim", (0, 0, 0))[i] for i in range(3)]
    s = size(p)
    radius = 0.5 * math.sqrt(sum(x * x for x in s))
    d = max(1.25, radius * 4.5)
    pitch = view.get("pitch", 20.0)
    up = d * math.tan(math.radians(pitch))
    offsets = {"front": ((0, up, -d), 0), "back": ((0, up, d), 180),
               "left": ((-d, up, 0), 90), "right": ((d, up, 0), -90)}
    (dx, dy, dz), yaw = offsets[view["side"]]
    return obj(f"{toy}.p{index}.vc", p.name + " VC", toy, (c[0] + dx, c[1] + dy, c[2] + dz),
               [comp("VirtualCamera", f"{toy}.p{index}.vc.cam",
                     {"Priority": 0, "fieldOfView": 40, "fitAspect": 1.4,
                      "nearClipPlane": 0.05, "farClipPlane": 100})],
               rotation=(pitch, yaw % 360, 0))


def paintable_template(toy, parts):
    name = toy["name"]
    objects = [obj(name, toy["title"], None, (0, 0, 0), [])]
    order = toy.get("paint", list(toy["parts"]) + list(toy["with"]))
    for i, p in enumerate(parts[n] for n in order):
        brush = min(MAX_BRUSH, round(BRUSH_PER_DENSITY * p.density, 2))
        objects.append(obj(f"{name}.p{i}", p.name, name, p.position,
                           mesh_components(f"{name}.p{i}", name, p,
                                           f"models/{name}.glb#{p.material}") +
                           [comp("MeshCollider", f"{name}.p{i}.collider", {"sharedMesh": None}),
                            comp("PaintablePart", f"{name}.p{i}.paint",
                                 {"brushScale": [brush, brush],
                                  "virtualCamera": f"{name}.p{i}.vc.cam"})],
                           rotation=p.rotation))
        objects.append(close_up_camera(name, i, p, toy["view"].get(p.name, "front")))
    return write(f"templates/toys/{name}.json", {"objects": objects})


def parts_template(toy, parts):
    name = toy["name"]
    objects = [obj(name, toy["title"] + " Parts", None, (0, 0, 0), [])]
    objects.append(obj(f"{name}.stand", "Stand", name, (0, 0.04, 0),
                       [comp("MeshFilter", f"{name}.stand.mesh", {"mesh": {"primitive": "cylinder"}}),
                        comp("MeshRenderer", f"{name}.stand.renderer",
                             {"sharedMaterials": [{"asset": "materials/assembly_stand.json"}]})],
                       scale=(0.8, 0.02, 0.8)))
    for part_name in toy["parts"]:
        p = parts[part_name]
        pid = f"{name}.{slug(part_name)}"
        at = (p.position[0], p.position[1] + STAND_HEIGHT, p.position[2])
        objects.append(obj(pid, p.name, name, at,
                           mesh_components(pid, name, p, f"models/{name}.glb#{p.material}"),
                           rotation=p.rotation))
        for extra, host in toy["with"].items():
            if host != part_name:
                continue
            e = parts[extra]
            eid = f"{name}.{slug(extra)}"
            local = [e.position[i] - p.position[i] for i in range(3)]
            objects.append(obj(eid, e.name, pid, local,
                               mesh_components(eid, name, e, f"models/{name}.glb#{e.material}"),
                               rotation=e.rotation))
    return write(f"templates/toys/{name}_parts.json", {"objects": objects})


def layout(toy, parts):
    name = toy["name"]
    names = ["Stand"] + list(toy["parts"])
    index = {n: i for i, n in enumerate(names)}
    entries = []
    for n in names:
        parents = [] if n == "Stand" else (toy["parts"][n] or ["Stand"])
        children = [index[c] for c, ps in toy["parts"].items() if (ps or ["Stand"]).count(n)]
        if n == "Stand":
            at, rot = (0, 0.04, 0), (0, 0, 0)
        else:
            p = parts[n]
            at, rot = (p.position[0], p.position[1] + STAND_HEIGHT, p.position[2]), p.rotation
        entries.append({
            "prefab": {"template": f"templates/toys/{name}_parts.json",
                       "object": f"{name}.{'stand' if n == 'Stand' else slug(n)}"},
            "position": rounded(at), "rotation": rounded(rot, 3), "upInGroup": [0, 1, 0],
            "parents": parents, "parentIds": [index[q] for q in parents], "childsId": children,
            "isValid": True})
    # Offered in an order that can always be built: each part after one it attaches onto.
    order, placed = [], {"Stand"}
    while len(order) < len(names) - 1:
        for n in names[1:]:
            if n not in placed and any(q in placed for q in (toy["parts"][n] or ["Stand"])):
                order.append(index[n])
                placed.add(n)
    return write(f"layouts/{name}.json", {"type": "ToyPartsAssembly", "fields": {
        "parts": entries, "rootIdx": 0, "order": order,
        "prefab": {"template": f"templates/toys/{name}_parts.json"},
        "origin": [0.8, 0.81, 2.1], "rotation": [0, 0, 0], "build": False, "update": False,
        "recs": [{"key": n, "value": i} for i, n in enumerate(names)]}})


def frame_material(toy, p):
    path = f"materials/toys/{toy}/frame_{slug(p.material)}.json"
    write(path, {"shader": "shaders/outline.json", "properties": {
        "_Color": rounded(p.color + [1], 3), "_Color_Outline": [1, 1, 1, 1], "_Progress": 0,
        "_Glossiness": 0.6}})
    return path


def pin_spots(w, h):
    """Where a part of the given size is pinned, relative to its centre: wider parts get more
    pins, kept apart enough to tap one at a time."""
    if w < 0.22 and h < 0.22:
        return [(0, 0)]
    if w < 0.3:
        return [(0, h * 0.25), (0, -h * 0.25)] if h > 0.3 else [(0, 0)]
    if h < 0.2:
        return [(-w * 0.3, 0), (w * 0.3, 0)]
    return [(-w * 0.28, h * 0.22), (w * 0.28, h * 0.22), (0, -h * 0.26)]


def frame_template(toy, parts, frame_parts, number, count):
    """Parts laid out in rows on a board, in front of it, each held by its pins."""
    name = toy["name"]
    suffix = f"_{number}" if count > 1 else ""
    gap, board_w, board_h = 0.09, 1.5, 1.1
    # The parts' faces as the player sees them, scaled down together until the rows fit.
    scale = 1.0
    while True:
        rows, row, row_w = [], [], 0.0
        for n in sorted(frame_parts, key=lambda n: -size(parts[n])[1]):
            w = size(parts[n])[0] * scale
            if row and row_w + gap + w > board_w - 2 * gap:
                rows.append(row)
                row, row_w = [], 0.0
            row.append(n)
            row_w += (gap if len(row) > 1 else 0) + w
        rows.append(row)
        total_h = sum(max(size(parts[n])[1] for n in r) * scale for r in rows) + gap * (len(rows) + 1)
        if total_h <= board_h or scale < 0.3:
            break
        scale *= 0.92
    objects = [obj("frame", f"{toy['title']} Frame" + (f" {number}" if count > 1 else ""), None,
                   (0, 0.75, 0), [])]
    objects.append(obj("board", "Board", "frame", (0, 0, 0),
                       [comp("MeshFilter", "board.mesh", {"mesh": {"primitive": "box"}}),
                        comp("MeshRenderer", "board.renderer",
                             {"sharedMaterials": [{"asset": "materials/unpack_board.json"}]})],
                       scale=(board_w, board_h, 0.08)))
    objects.append(obj("rim", "Rim", "frame", (0, 0, 0.03),
                       [comp("MeshFilter", "rim.mesh", {"mesh": {"primitive": "box"}}),
                        comp("MeshRenderer", "rim.renderer",
                             {"sharedMaterials": [{"asset": "materials/unpack_toy_grey.json"}]})],
                       scale=(board_w + 0.12, board_h + 0.12, 0.05)))
    part_ids, pin_ids = [], []
    heights = [max(size(parts[n])[1] for n in r) * scale for r in rows]
    y = (sum(heights) + gap * (len(rows) - 1)) / 2
    for r, row in enumerate(rows):
        widths = [size(parts[n])[0] * scale for n in row]
        x = -(sum(widths) + gap * (len(row) - 1)) / 2
        cy = y - heights[r] / 2
        for n, w in zip(row, widths):
            p = parts[n]
            s = size(p)
            pid = slug(n)
            cx = x + w / 2
            depth = s[2] * scale
            z = -0.04 - depth / 2
            pins = []
            for k, (px, py) in enumerate(pin_spots(s[0] * scale, s[1] * scale), start=1):
                pin = f"{pid}_pin{k}"
                pins.append(pin + ".pin")
                objects.append(obj(pin, f"Pin {n} {k}", pid, (px, py, -depth / 2 - 0.02), [
                    comp("MeshFilter", pin + ".mesh", {"mesh": {"primitive": "capsule"}}),
                    comp("MeshRenderer", pin + ".renderer",
                         {"sharedMaterials": [{"asset": "materials/unpack_pin.json"}]}),
                    comp("CapsuleCollider", pin + ".col",
                         {"center": [0, 0, 0], "radius": 0.8, "height": 2.4, "direction": 1}),
                    comp("Rigidbody", pin + ".rb", {"mass": 0.2, "drag": 0.1, "angularDrag": 0.2,
                                                    "useGravity": True, "isKinematic": True}),
                    comp("ToyPin", pin + ".pin", {
                        "onDetach": [], "onDetached": [], "destroyTimer": 3, "rb": None,
                        "endsEffects": [], "bounceColor": [1, 1, 1, 1],
                        "highlightColor": [1, 1, 1, 1], "wigleEnable": True,
                        "endsEffectsInsts": [], "toCleanUp": [], "meshRenderer": None,
                        "color": [1, 1, 1, 1], "time": 0})],
                    rotation=(270, 0, 0), scale=(0.08, 0.1, 0.08)))
            pin_ids += pins
            part_ids.append(pid + ".part")
            objects.append(obj(pid, n, "frame", (cx, cy, z), [
                comp("Rigidbody", pid + ".rb", {"mass": 1, "drag": 0.2, "angularDrag": 0.5,
                                                "useGravity": True, "isKinematic": True}),
                comp("BoxCollider", pid + ".col",
                     {"center": [0, 0, 0], "size": rounded([c * scale for c in s])}),
                comp("ToyPartPinned", pid + ".part", {
                    "onDetach": [], "onDetached": [], "destroyTimer": 3, "rb": None,
                    "pins": pins, "meshRenderers": [], "pinsNum": 0, "time": 0})]))
            # The mesh is shown as the part looks from the front, centred on its pins.
            c = centre(p)
            mid = pid + "_mesh"
            objects.append(obj(mid, n + " Mesh", pid, [-ci * scale for ci in c],
                               mesh_components(mid, name, p, frame_material(name, p)),
                               scale=(scale, scale, scale)))
            for extra, host in toy["with"].items():
                if host == n:
                    e = parts[extra]
                    eid = slug(extra) + "_mesh"
                    local = [(e.position[i] - p.position[i]) for i in range(3)]
                    objects.append(obj(eid, extra + " Mesh", mid, local,
                                       mesh_components(eid, name, e, frame_material(name, e))))
            x += w + gap
        y -= heights[r] + gap
    objects[0]["components"] = [comp("ToyPartsFrame", "frame.frame", {
        "parts": part_ids, "pins": pin_ids,
        "endsEffects": [{"template": "templates/frame_fx_pin_end.json"}],
        "detachEffect": {"template": "templates/frame_fx_burst.json"},
        "pinBounceColor": [1, 1, 1, 1], "pinHighlightColor": [1, 0.85, 0.2, 1],
        "shaderBundle": {"shader": {"asset": "shaders/vfx_wave.json"}, "propNames": {
            "position": "_Position", "progress": "_Progress", "mainColor": "_Color",
            "ranges": [], "colors": []}},
        "vfxLightEnable": True, "wigleEnable": True, "testT": 0, "test": False,
        "refresh": False, "onComplete": [], "partsNum": 0})]
    return write(f"templates/frame_{name}{suffix}.json", {"objects": objects})


def level(toy, number, frames):
    return write(f"levels/level{number}_{toy['name']}.json", {"type": "LevelData", "fields": {
        "partsAssembly": {"record": f"layouts/{toy['name']}.json"},
        "frames": [{"template": f} for f in frames],
        "paintable": {"template": f"templates/toys/{toy['name']}.json"},
        "noPaint": [], "blueprint": None, "paintingDonePos": [0, 0.8, 2],
        "moneyAdd": toy["money"], "incomePerSec": toy["income"], "stages": toy["stages"]}})


# The shop's shelf: three columns of two boards, one board per toy, "Shelf" + its title.
SHELF_COLUMNS = (6.0, 8.0, 10.0)
SHELF_ROWS = (1.0, 2.2)


def game_scene(written_levels):
    """The game scene's list of levels and the shop's shelf boards and posts for every toy."""
    path = os.path.join(ASSETS, "scenes", "game.json")
    scene = json.load(open(path))
    objects = scene["objects"]
    for o in objects:
        for c in o["components"]:
            if c["type"] == "GameManager":
                c["fields"]["levels"] = [{"record": l} for l in written_levels]
            if c["type"] == "ToyShop":
                f = c["fields"]
                f["shelfObjects"] = ["shelf" + t["name"] for t in TOYS]
                f["shelfData"] = [{"name": t["title"], "shelf": "shelf" + t["name"],
                                   "offset": [0, 0.05, 0], "look": [0, 0, 0]} for t in TOYS]
    # Boards and posts are rebuilt; everything else in the scene stays as it is.
    first = next(i for i, o in enumerate(objects)
                 if o["name"].startswith("Shelf Post") or
                 (o["name"].startswith("Shelf") and o["name"][5:] in TITLES_EVER))
    kept = [o for o in objects if not (o["name"].startswith("Shelf Post") or
                                       (o["name"].startswith("Shelf") and
                                        o["name"][5:] in TITLES_EVER))]
    board = lambda id_, name, at, scale: obj(id_, name, "shop", at, [
        comp("MeshFilter", id_ + ".mesh", {"mesh": {"primitive": "box"}}),
        comp("MeshRenderer", id_ + ".renderer",
             {"sharedMaterials": [{"asset": "materials/shop/shelf_wood.json"}]})], scale=scale)
    step = SHELF_COLUMNS[1] - SHELF_COLUMNS[0]
    shelf = []
    for i, x in enumerate([SHELF_COLUMNS[0] - step / 2] + [c + step / 2 for c in SHELF_COLUMNS]):
        shelf.append(board(f"post{i}", f"Shelf Post {i + 1}", (x, 1.7, 6.35), (0.12, 3.4, 0.9)))
    for i, toy in enumerate(TOYS):
        x = SHELF_COLUMNS[i % len(SHELF_COLUMNS)]
        y = SHELF_ROWS[i // len(SHELF_COLUMNS)]
        shelf.append(board("shelf" + toy["name"], "Shelf" + toy["title"], (x, y, 6.3),
                           (step - 0.12, 0.08, 0.8)))
    scene["objects"] = kept[:first] + shelf + kept[first:]
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")
    return "scenes/game.json"


# Shelf boards of toys the scene may still hold from before (rebuilt, never duplicated).
TITLES_EVER = {t["title"] for t in TOYS}


def main():
    written = []
    for number, toy in enumerate(TOYS, start=1):
        parts = read_model(toy["name"])
        for n in list(toy["parts"]) + list(toy["with"]):
            if n not in parts:
                sys.exit(f"tools/levels/toys.py: {toy['name']}.glb has no part \"{n}\"")
        written.append(paintable_template(toy, parts))
        written.append(parts_template(toy, parts))
        written.append(layout(toy, parts))
        frames = [frame_template(toy, parts, f, i + 1, len(toy["frames"]))
                  for i, f in enumerate(toy["frames"])]
        written += frames
        written.append(level(toy, number, frames))
    written.append(game_scene([w for w in written if w.startswith("levels/")]))
    print("\n".join(written))


if __name__ == "__main__":
    main()
