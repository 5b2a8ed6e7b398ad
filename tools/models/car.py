"""The car: a round-edged red body with a white cabin and blue windows, four dark wheels,
headlights and a bumper. Run: blender -b --python tools/models/car.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Car")
red = k.plastic("Red", (0.9, 0.24, 0.22), 0.3)
white = k.plastic("White", (0.96, 0.95, 0.92), 0.4)
glass = k.plastic("Glass", (0.45, 0.7, 0.95), 0.1)
dark = k.plastic("Dark", (0.14, 0.14, 0.16), 0.6)
yellow = k.plastic("Lamp", (1.0, 0.9, 0.45), 0.2)

k.box("Body", root, (0.5, 0.2, 0.92), (0, 0.21, 0), red, bevel=0.08)
k.box("Cabin", root, (0.42, 0.2, 0.46), (0, 0.4, 0.06), white, bevel=0.045)
k.box("Windows", root, (0.43, 0.12, 0.475), (0, 0.415, 0.06), glass, bevel=0.04)
k.box("Bumper", root, (0.46, 0.06, 0.05), (0, 0.13, -0.47), dark, bevel=0.02)
k.ball("Light L", root, (0.05, 0.04, 0.02), (-0.16, 0.24, -0.455), yellow)
k.ball("Light R", root, (0.05, 0.04, 0.02), (0.16, 0.24, -0.455), yellow)
k.four_wheels(root, 0.11, 0.08, 0.5, -0.28, 0.28, dark, bevel=0.025)

k.finish("car.glb")
