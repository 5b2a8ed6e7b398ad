"""The sailboat: a blue hull with a pointed bow, a wooden deck and a small cabin, a mast with
a white main sail and a jib, and a red flag on top. It sails from right to left, so a player
facing it sees it side-on, sails and all. Run: blender -b --python tools/models/boat.py"""

import os
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Boat")
blue = k.plastic("Blue", (0.2, 0.42, 0.78), 0.35)
wood = k.plastic("Wood", (0.78, 0.58, 0.36), 0.6)
white = k.plastic("Sail", (0.97, 0.96, 0.92), 0.6)
red = k.plastic("Red", (0.9, 0.22, 0.2), 0.4)
cream = k.plastic("Cream", (0.95, 0.9, 0.78), 0.5)


def hull_shape(name, length, height, width, at, material):
    """A box whose left end (the bow) narrows to a point and whose bottom is narrower."""
    obj = k.box(name, root, (length, height, width), at, material, bevel=0)
    mesh = obj.data
    bm = bmesh.new()
    bm.from_mesh(mesh)
    for v in bm.verts:
        # Blender's x is the game's; -x is the bow; +z is up.
        front = max(0.0, -v.co.x / (length / 2))
        bottom = v.co.z < 0
        v.co.y *= (1.0 - 0.85 * front**1.5) * (0.7 if bottom else 1.0)
        if bottom:
            v.co.x *= 0.85
    bm.to_mesh(mesh)
    bm.free()
    mod = obj.modifiers.new("Subdivide", "SUBSURF")
    mod.levels = 2
    mod.render_levels = 2
    k._apply_modifiers(obj)
    k._smooth(obj, 180)
    return obj


def sail(name, points, material):
    """A thin sail: a triangle (three game-space points) given a little thickness."""
    bm = bmesh.new()
    front = [bm.verts.new(k.game(*p) + k.game(0, 0, -0.008)) for p in points]
    back = [bm.verts.new(k.game(*p) + k.game(0, 0, 0.008)) for p in points]
    bm.faces.new(front)
    bm.faces.new(list(reversed(back)))
    for i in range(3):
        j = (i + 1) % 3
        bm.faces.new((front[j], front[i], back[i], back[j]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    obj.data.materials.append(material)
    obj.parent = root
    return obj


hull_shape("Hull", 0.95, 0.22, 0.4, (0, 0.12, 0), blue)
k.box("Deck", root, (0.7, 0.03, 0.34), (0.08, 0.235, 0), wood, bevel=0.012)
k.box("Cabin", root, (0.26, 0.14, 0.22), (0.2, 0.32, 0), cream, bevel=0.035)
k.cylinder("Mast", root, 0.018, 0.95, (-0.05, 0.7, 0), wood, uv_bands=8)
sail("Sail", [(-0.03, 1.12, 0), (-0.03, 0.34, 0), (0.4, 0.36, 0)], white)
sail("Jib", [(-0.08, 1.0, 0), (-0.08, 0.32, 0), (-0.45, 0.3, 0)], white)
k.box("Flag", root, (0.13, 0.07, 0.012), (0.02, 1.17, 0), red, bevel=0.004)

k.finish("boat.glb")
