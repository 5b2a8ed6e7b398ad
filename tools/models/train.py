"""The train: a steam engine with a green boiler and a flared chimney, a red cab with windows
and a dark roof, a lamp at the front, and four wheels on a chassis.
Run: blender -b --python tools/models/train.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Train")
green = k.plastic("Green", (0.2, 0.62, 0.36), 0.4)
red = k.plastic("Red", (0.85, 0.22, 0.2), 0.4)
dark = k.plastic("Dark", (0.15, 0.15, 0.18), 0.5)
glass = k.plastic("Glass", (0.7, 0.88, 1.0), 0.1)
yellow = k.plastic("Lamp", (1.0, 0.86, 0.3), 0.2)
gold = k.plastic("Gold", (0.95, 0.72, 0.25), 0.3)

k.box("Chassis", root, (0.42, 0.08, 0.92), (0, 0.17, 0.04), dark, bevel=0.02)
k.cylinder("Boiler", root, 0.16, 0.56, (0, 0.36, -0.14), green, bevel=0.02,
           rotation=(90, 0, 0))
k.box("Cab", root, (0.44, 0.38, 0.34), (0, 0.41, 0.32), red, bevel=0.04)
k.box("Roof", root, (0.52, 0.05, 0.42), (0, 0.625, 0.32), dark, bevel=0.02)
k.box("Window L", root, (0.012, 0.12, 0.16), (-0.223, 0.48, 0.32), glass, bevel=0.004)
k.box("Window R", root, (0.012, 0.12, 0.16), (0.223, 0.48, 0.32), glass, bevel=0.004)
k.cylinder("Chimney", root, 0.05, 0.2, (0, 0.58, -0.3), dark, bevel=0.01, top_radius=0.085)
k.ball("Lamp", root, (0.05, 0.05, 0.03), (0, 0.38, -0.42), yellow)
k.four_wheels(root, 0.12, 0.06, 0.5, -0.24, 0.3, gold, bevel=0.015)

k.finish("train.glb")
