"""Building blocks for the toy models: rounded, bevelled parts, plastic materials, texture
coordinates laid out for painting, and the glTF export.

Run inside Blender (the toy scripts import this file). Positions and sizes are given the way
the game reads them: x to the right, y up, z away from the viewer (the toy's front faces -z),
in the game's units (a toy is about one unit tall). Blender is z-up with the front toward -y;
`game()` turns one into the other, and the glTF exporter turns Blender's space into glTF's,
which the game's model reader turns into its own.

Each part is one object whose mesh has the object's name, so scene data names it
"models/<toy>.glb#<Part>"; parts that look the same (a train's wheels) share one mesh.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Vector


def game(x, y, z):
    """A point or size in the game's axes as Blender's (x, y, z) = game (x, z, y)."""
    return Vector((x, z, y))


def reset(name):
    """An empty scene holding one root object named after the toy."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    root = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(root)
    return root


_materials = {}


def plastic(name, rgb, roughness=0.45):
    """A plastic material: rgb is the colour as a designer picks it (display values)."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    # Blender keeps colours linear; the exporter writes them so.
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    bsdf.inputs["Base Color"].default_value = (*linear, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = 0.0
    _materials[name] = m
    return m


def _finish(obj, name, parent, material, bevel, segments, smooth_angle):
    obj.name = name
    obj.data.name = name
    if bevel > 0:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        mod.limit_method = "ANGLE"
        mod.harden_normals = False
    obj.data.materials.clear()
    obj.data.materials.append(material)
    _apply_modifiers(obj)
    _smooth(obj, smooth_angle)
    obj.parent = parent
    return obj


def _apply_modifiers(obj):
    bpy.context.view_layer.objects.active = obj
    for mod in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=mod.name)


def _smooth(obj, angle_degrees):
    """Smooth shading with sharp edges kept where faces meet at more than the angle."""
    mesh = obj.data
    for poly in mesh.polygons:
        poly.use_smooth = True
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(angle_degrees)


def _place(obj, at, rotation):
    obj.location = game(*at)
    # Rotations are given as the game gives them: degrees about its x, y and z axes, applied
    # z first, then x, then y. Swapping y and z mirrors the space, which turns each angle
    # round, and the order becomes Blender's y, x, z.
    rx, ry, rz = rotation
    obj.rotation_mode = "YXZ"
    obj.rotation_euler = Euler((-math.radians(rx), -math.radians(rz), -math.radians(ry)), "YXZ")


def _new_from_bmesh(name, bm):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def box(name, parent, size, at, material, bevel=0.03, rotation=(0, 0, 0)):
    """A box of size (x, y, z) in game axes, its edges rounded by bevel."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    s = game(*size)
    for v in bm.verts:
        v.co = Vector((v.co.x * s.x, v.co.y * s.y, v.co.z * s.z))
    obj = _new_from_bmesh(name, bm)
    _place(obj, at, rotation)
    return _finish(obj, name, parent, material, min(bevel, min(size) * 0.45), 3, 40)


def ball(name, parent, radii, at, material, rotation=(0, 0, 0), segments=32, rings=16):
    """An ellipsoid with radii (x, y, z) in game axes."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0)
    r = game(*radii)
    for v in bm.verts:
        v.co = Vector((v.co.x * r.x, v.co.y * r.y, v.co.z * r.z))
    obj = _new_from_bmesh(name, bm)
    _place(obj, at, rotation)
    return _finish(obj, name, parent, material, 0, 0, 180)


def cylinder(name, parent, radius, height, at, material, bevel=0.02, rotation=(0, 0, 0),
             segments=32, top_radius=None, uv_bands=1):
    """A cylinder standing along the game's y axis (turn it with rotation); a top_radius other
    than radius makes a truncated cone. A long thin cylinder (a mast) is laid out for painting
    in uv_bands pieces of its side, cut across, so they pack into the square side by side."""
    bm = bmesh.new()
    top = radius if top_radius is None else top_radius
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments,
                          radius1=radius, radius2=top, depth=height)
    if uv_bands > 1:
        side = [e for e in bm.edges if abs(e.verts[0].co.z - e.verts[1].co.z) > 1e-6]
        bmesh.ops.subdivide_edges(bm, edges=side, cuts=uv_bands - 1, use_grid_fill=True)
        for e in bm.edges:
            a, b = e.verts[0].co, e.verts[1].co
            across = abs(a.z - b.z) < 1e-6
            # One cut down the side, where it faces +x.
            down = not across and a.x > 0 and abs(a.y) < 1e-6 and abs(b.y) < 1e-6
            e.seam = across or down
        bevel = 0
    obj = _new_from_bmesh(name, bm)
    obj["uv_seams"] = uv_bands > 1
    _place(obj, at, rotation)
    return _finish(obj, name, parent, material, min(bevel, height * 0.3, radius * 0.3), 3, 40)


def cone(name, parent, radius, height, at, material, rotation=(0, 0, 0), segments=32,
         tip=0.0):
    """A cone along the game's y axis with its tip rounded off to tip's radius."""
    return cylinder(name, parent, radius, height, at, material, bevel=0.015,
                    rotation=rotation, segments=segments, top_radius=max(tip, 0.002))


def torus(name, parent, major, minor, at, material, rotation=(0, 0, 0)):
    """A ring lying in the game's x-z plane (turn it with rotation)."""
    bm = bmesh.new()
    segments, sides = 32, 16
    verts = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        ring = []
        for j in range(sides):
            b = 2 * math.pi * j / sides
            r = major + minor * math.cos(b)
            ring.append(bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
        verts.append(ring)
    for i in range(segments):
        for j in range(sides):
            a, b = verts[i][j], verts[(i + 1) % segments][j]
            c, d = verts[(i + 1) % segments][(j + 1) % sides], verts[i][(j + 1) % sides]
            bm.faces.new((a, b, c, d))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = _new_from_bmesh(name, bm)
    _place(obj, at, rotation)
    return _finish(obj, name, parent, material, 0, 0, 180)


def instance(name, parent, source, at, rotation=(0, 0, 0)):
    """Another object showing the same mesh as source (a second wheel)."""
    obj = bpy.data.objects.new(name, source.data)
    bpy.context.scene.collection.objects.link(obj)
    _place(obj, at, rotation)
    obj.parent = parent
    return obj


def _uv_area(mesh):
    """The share of the texture square the mesh's islands cover."""
    bm = bmesh.new()
    bm.from_mesh(mesh)
    uv = bm.loops.layers.uv.active
    total = 0.0
    for face in bm.faces:
        pts = [loop[uv].uv for loop in face.loops]
        for i in range(1, len(pts) - 1):
            a, b, c = pts[0], pts[i], pts[i + 1]
            total += abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2
    bm.free()
    return total


def _unwrap(obj, angle, margin):
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(angle), island_margin=margin,
                             area_weight=0.0, correct_aspect=True, scale_to_bounds=False)
    bpy.ops.uv.average_islands_scale()
    bpy.ops.uv.pack_islands(rotate=True, margin=margin)
    bpy.ops.object.mode_set(mode="OBJECT")


def layout_uvs(margin=0.02):
    """Texture coordinates for painting: each mesh unwrapped into islands cut where faces
    meet at an angle, scaled to one texel density and packed into the square without
    overlaps. Long thin parts (a mast) pack badly as one strip, so each mesh tries a few cut
    angles and keeps the layout that covers most of its buffer."""
    meshes = {o.data.name: o for o in bpy.data.objects if o.type == "MESH"}
    for obj in meshes.values():
        if obj.get("uv_seams"):
            bpy.ops.object.select_all(action="DESELECT")
            bpy.context.view_layer.objects.active = obj
            obj.select_set(True)
            bpy.ops.object.mode_set(mode="EDIT")
            bpy.ops.mesh.select_all(action="SELECT")
            bpy.ops.uv.unwrap(method="ANGLE_BASED", margin=margin)
            bpy.ops.uv.average_islands_scale()
            bpy.ops.uv.pack_islands(rotate=True, margin=margin)
            bpy.ops.object.mode_set(mode="OBJECT")
            continue
        best, best_area = None, -1.0
        for angle in (55, 30, 12):
            _unwrap(obj, angle, margin)
            area = _uv_area(obj.data)
            if area > best_area + 0.02:
                best, best_area = angle, area
        if best != 12:
            _unwrap(obj, best, margin)


def export(path):
    """Writes the scene as a glTF binary: meshes with normals and texture coordinates,
    materials, and the node hierarchy; nothing else."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=True,
        export_texcoords=True,
        export_normals=True,
        export_tangents=False,
        export_materials="EXPORT",
        export_colors=False,
        export_cameras=False,
        export_lights=False,
        export_animations=False,
        export_skins=False,
        export_morph=False,
        export_extras=False,
    )


def output_path(default_name):
    """The file to write: the argument after "--", else assets/models/<default_name>."""
    argv = sys.argv
    if "--" in argv and len(argv) > argv.index("--") + 1:
        given = argv[argv.index("--") + 1]
        if not given.startswith("--"):
            return os.path.abspath(given)
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "assets", "models", default_name)


def four_wheels(parent, radius, width, track, front, back, material, bevel):
    """Four wheels sharing one mesh ("Wheel"), turned to roll along z: "Wheel FL", "FR", "BL",
    "BR" at x = -track/2 and +track/2, z = front and back, their axles at the radius."""
    x = track / 2
    turned = (0, 0, 90)
    wheel = cylinder("Wheel", parent, radius, width, (-x, radius, front), material, bevel=bevel,
                     rotation=turned)
    wheel.name = "Wheel FL"
    instance("Wheel FR", parent, wheel, (x, radius, front), rotation=turned)
    instance("Wheel BL", parent, wheel, (-x, radius, back), rotation=turned)
    instance("Wheel BR", parent, wheel, (x, radius, back), rotation=turned)


def join(name, objects):
    """One part made of several pieces: the first piece's object holds them all."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    return obj


def preview(path, size=384):
    """Renders the toy from the front and a little above into a PNG (Cycles on the CPU), to
    judge a model without the game: blender -b --python tools/models/duck.py -- out.glb
    --preview duck.png"""
    scene = bpy.context.scene
    cam_data = bpy.data.cameras.new("Preview")
    cam = bpy.data.objects.new("Preview", cam_data)
    scene.collection.objects.link(cam)
    cam.location = game(1.3, 1.25, -2.4)
    target = game(0, 0.5, 0)
    direction = target - cam.location
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    cam_data.lens = 50
    scene.camera = cam
    sun_data = bpy.data.lights.new("Sun", "SUN")
    sun_data.energy = 3.0
    sun = bpy.data.objects.new("Sun", sun_data)
    sun.rotation_euler = Euler((math.radians(50), 0, math.radians(-30)), "XYZ")
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("World")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.8, 0.75, 0.7, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
    scene.world = world
    scene.render.engine = "CYCLES"
    scene.cycles.samples = 16
    scene.cycles.device = "CPU"
    scene.cycles.use_denoising = False
    scene.render.resolution_x = size
    scene.render.resolution_y = size
    scene.render.filepath = os.path.abspath(path)
    bpy.ops.render.render(write_still=True)


def finish(default_name):
    """Lays out the texture coordinates and exports; renders a preview when asked."""
    layout_uvs()
    export(output_path(default_name))
    argv = sys.argv
    if "--preview" in argv and len(argv) > argv.index("--preview") + 1:
        preview(argv[argv.index("--preview") + 1])
