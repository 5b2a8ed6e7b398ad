"""The rocket: a white hull narrowing to a red nose cone, a round blue window in a ring, three
red fins and a dark nozzle. Run: blender -b --python tools/models/rocket.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Rocket")
white = k.plastic("White", (0.95, 0.95, 0.93), 0.35)
red = k.plastic("Red", (0.9, 0.2, 0.18), 0.35)
blue = k.plastic("Glass", (0.35, 0.65, 0.95), 0.15)
dark = k.plastic("Dark", (0.22, 0.22, 0.26), 0.5)

k.cylinder("Hull", root, 0.17, 0.72, (0, 0.55, 0), white, bevel=0.02, top_radius=0.15)
k.cone("Nose", root, 0.152, 0.34, (0, 1.08, 0), red, tip=0.02)
glass = k.ball("Window", root, (0.075, 0.075, 0.03), (0, 0.72, -0.158), blue)
ring = k.torus("Window Ring", root, 0.08, 0.018, (0, 0.72, -0.155), white, rotation=(90, 0, 0))
k.join("Window", [glass, ring])
k.box("Fin L", root, (0.16, 0.32, 0.04), (-0.22, 0.26, 0), red, bevel=0.015,
      rotation=(0, 0, -8))
k.box("Fin R", root, (0.16, 0.32, 0.04), (0.22, 0.26, 0), red, bevel=0.015, rotation=(0, 0, 8))
k.box("Fin B", root, (0.04, 0.32, 0.16), (0, 0.26, 0.22), red, bevel=0.015, rotation=(8, 0, 0))
k.cylinder("Nozzle", root, 0.1, 0.12, (0, 0.13, 0), dark, bevel=0.01, top_radius=0.13)

k.finish("rocket.glb")
