#pragma once
// Camera: a perspective view into the scene, rendered every frame into the screen or into its
// target texture.
//
// Sections: fields (scene data); size and matrices; conversions between world, viewport and
// screen; finding cameras.
//
// Conventions:
// - The camera looks along its object's local +z, with local +y up and +x right (left-handed
//   world). The object's scale is ignored.
// - Screen points are pixels with the origin at the bottom-left, y up; viewport points are the
//   same in 0..1. The z of a screen or viewport point is the distance in world units along the
//   view axis (positive in front of the camera).
// - viewMatrix() maps world space into OpenGL eye space (right-handed: x right, y up, looking
//   down -z); it is the inverse of the camera's pose followed by a flip of z. projectionMatrix()
//   is the usual OpenGL perspective: clip-space depth runs from -1 at the near plane to +1 at
//   the far plane, and w = distance along the view axis. projection * view * world, divided by
//   w, lands on exactly the pixel that WorldToScreenPoint reports. The image is not mirrored:
//   screen x is the camera's right and screen y its up.
// - The main camera is the first enabled camera on an active object whose isMain is set
//   (scene data sets it on the one camera that shows the game).
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Vec.h"
#include "engine/cameras/Fwd.h"
#include "engine/data/Enum.h"
#include "engine/render/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/types/TypeDesc.h"

namespace tf {

enum class CameraClearFlags {
  SolidColor,  // colour and depth cleared to backgroundColor
  Depth,       // only depth cleared: draws over what is already there
  Nothing,     // nothing cleared
};

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr EnumEntry<CameraClearFlags> entries[] = {
      {CameraClearFlags::SolidColor, "SolidColor"},
      {CameraClearFlags::Depth, "Depth"},
      {CameraClearFlags::Nothing, "Nothing"}};
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // --- Fields (scene data) ---
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  // Render order: lower depth draws first.
  float depth = 0.0f;
  // Layers this camera draws (bit i = layer i).
  uint32_t cullingMask = Layers::kAll;
  // When set the camera renders into this texture instead of the screen, and its size gives
  // the camera's pixel size and aspect. Set by code (not scene data), so copies of the camera
  // made by instancing start without one.
  std::shared_ptr<RenderTexture> targetTexture;
  // Marks the camera that shows the game (see main()).
  bool isMain = false;

  static void Describe(TypeBuilder<Camera>& b);

  // --- Size and matrices ---
  // Pixel size of what the camera renders into: its target texture, else the screen.
  Vec2 pixelSize() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;  // width / height
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  // --- Conversions ---
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // Rays start at the camera's position and pass through the point (its z is ignored).
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3{screen, 0.0f}); }

  // Joins its scene's camera list.
  void Awake() override;

  // --- Finding cameras (in the current context's scene, Context.h) ---
  // The main camera, or null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in render order: cameras with a target texture
  // first, then the others; by depth within each group, creation order on equal depth.
  static std::vector<Camera*> allCameras();
  // The same into a list the caller keeps, so a frame's render needs no allocation.
  static void AllCameras(std::vector<Camera*>& out);
  // The same for a given scene.
  static Camera* MainOf(Scene& scene);
  static void AllCamerasOf(Scene& scene, std::vector<Camera*>& out);

 private:
  CameraList* list_ = nullptr;  // the scene's, from the created hook on

  // Viewport x, y (0..1) and a distance along the view axis to a point in camera space.
  Vec3 ViewportToLocal(Vec3 viewport) const;
};

}  // namespace tf
