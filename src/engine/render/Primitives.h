#pragma once
// Primitives: the built-in meshes that scene data names ("box", "sphere", "cylinder",
// "capsule", "cone", "torus", "quad").
//
// Shapes (y up, centred at the origin):
//   box       unit cube
//   sphere    radius 0.5, latitude / longitude rings
//   cylinder  height 2, radius 0.5 (the body of a capsule), caps at y = +-1
//   capsule   height 2, radius 0.5, along y
//   cone      height 1, base radius 0.5 at y = -0.5, apex at y = 0.5
//   torus     ring radius 0.35, tube radius 0.15, lying in the xz plane
//   quad      1 x 1 in the xy plane facing -z (seen by a camera at -z looking along +z)
//
// Texture coordinates never overlap, so a coordinate names one point of the surface:
//   box       a 3 x 2 atlas, one cell per face: +x -x +y on the bottom row, -y +z -z on top
//   sphere, capsule, torus   a single unwrap over the whole square (u around y, v upwards;
//             the torus' v goes round the tube)
//   cylinder, cone   the side on v in [0.5, 1]; caps as discs in the lower half (bottom cap
//             centred at (0.25, 0.25), the cylinder's top cap at (0.75, 0.25))
//   quad      (0, 0) bottom-left to (1, 1) top-right as the camera sees it
//
// The accessors return one shared instance per shape, made on first use. These are shared by
// every user and must be treated as read-only; call the Make* builders for a mesh to modify.
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace tf {

class Primitives {
 public:
  static std::shared_ptr<Mesh> Box();
  static std::shared_ptr<Mesh> Sphere();
  static std::shared_ptr<Mesh> Cylinder();
  static std::shared_ptr<Mesh> Capsule();
  static std::shared_ptr<Mesh> Cone();
  static std::shared_ptr<Mesh> Torus();
  static std::shared_ptr<Mesh> Quad();

  // The shared instance by scene-data name (case-insensitive; "cube" also names the box);
  // null for an unknown name.
  static std::shared_ptr<Mesh> Find(std::string_view name);

  // Fresh, modifiable meshes with a chosen tessellation.
  static std::shared_ptr<Mesh> MakeBox();
  // segments around y (>= 3), rings from pole to pole (>= 2).
  static std::shared_ptr<Mesh> MakeSphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> MakeCylinder(int segments = 24);
  // hemisphereRings per end (>= 1).
  static std::shared_ptr<Mesh> MakeCapsule(int segments = 24, int hemisphereRings = 8);
  static std::shared_ptr<Mesh> MakeCone(int segments = 24);
  static std::shared_ptr<Mesh> MakeTorus(int segments = 32, int tubeSegments = 16);
  static std::shared_ptr<Mesh> MakeQuad();
};

}  // namespace tf
