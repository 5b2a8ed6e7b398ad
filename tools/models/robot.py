"""The robot: a boxy tin robot with a round-cornered body and head, yellow eyes, an antenna
with a ball on top, arms, and feet. Run: blender -b --python tools/models/robot.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Robot")
grey = k.plastic("Grey", (0.66, 0.70, 0.76), 0.35)
blue = k.plastic("Blue", (0.25, 0.50, 0.90))
yellow = k.plastic("Yellow", (1.0, 0.84, 0.25), 0.3)
red = k.plastic("Red", (0.92, 0.26, 0.24))
dark = k.plastic("Dark", (0.16, 0.17, 0.20), 0.6)

k.box("Feet", root, (0.5, 0.1, 0.3), (0, 0.05, 0), dark, bevel=0.04)
k.box("Body", root, (0.5, 0.5, 0.35), (0, 0.35, 0), grey, bevel=0.07)
k.box("Head", root, (0.38, 0.34, 0.34), (0, 0.8, 0), blue, bevel=0.07)
k.ball("Eye L", root, (0.045, 0.045, 0.03), (-0.09, 0.84, -0.17), yellow)
k.ball("Eye R", root, (0.045, 0.045, 0.03), (0.09, 0.84, -0.17), yellow)
stalk = k.cylinder("Antenna", root, 0.02, 0.16, (0, 1.03, 0), red, bevel=0.005)
tip = k.ball("Antenna Tip", root, (0.045, 0.045, 0.045), (0, 1.12, 0), red)
k.join("Antenna", [stalk, tip])
k.box("Arm L", root, (0.12, 0.4, 0.12), (-0.33, 0.4, 0), blue, bevel=0.05)
k.box("Arm R", root, (0.12, 0.4, 0.12), (0.33, 0.4, 0), blue, bevel=0.05)

k.finish("robot.glb")
