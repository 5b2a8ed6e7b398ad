"""The duck: a bath duck with a round body, a raised tail, wings at its sides, a round head,
a flat orange beak and black eyes. Run: blender -b --python tools/models/duck.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toykit as k  # noqa: E402

root = k.reset("Duck")
yellow = k.plastic("Yellow", (1.0, 0.82, 0.2), 0.35)
orange = k.plastic("Orange", (0.98, 0.52, 0.12), 0.4)
black = k.plastic("Black", (0.08, 0.08, 0.1), 0.25)
wing = k.plastic("Wing", (0.98, 0.74, 0.16), 0.4)

k.ball("Body", root, (0.3, 0.23, 0.38), (0, 0.25, 0.04), yellow)
k.cone("Tail", root, 0.11, 0.2, (0, 0.38, 0.39), yellow, rotation=(-55, 0, 0), tip=0.03)
k.ball("Wing L", root, (0.06, 0.12, 0.22), (-0.28, 0.3, 0.08), wing, rotation=(-15, 0, 10))
k.ball("Wing R", root, (0.06, 0.12, 0.22), (0.28, 0.3, 0.08), wing, rotation=(-15, 0, -10))
k.ball("Head", root, (0.19, 0.18, 0.19), (0, 0.64, -0.17), yellow)
k.ball("Beak", root, (0.11, 0.035, 0.11), (0, 0.6, -0.36), orange)
k.ball("Eye L", root, (0.032, 0.038, 0.025), (-0.075, 0.7, -0.33), black, rotation=(0, -20, 0))
k.ball("Eye R", root, (0.032, 0.038, 0.025), (0.075, 0.7, -0.33), black, rotation=(0, 20, 0))

k.finish("duck.glb")
