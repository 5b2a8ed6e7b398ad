/*
 * Computes a camera's matrices, converts points between world, viewport and screen, and finds and
 * orders a scene's cameras. Screen conversions go through viewport space, which in turn goes
 * through camera space, so the lens maths sits in WorldToViewportPoint and its inverse
 * ViewportToLocal. Both of these and the projection matrix share the same clamped field of view
 * and aspect, and so agree on where a point lands. Cameras join their scene's list in Awake and
 * leave it in the destructor; the searches walk that list.
 */
#include "engine/cameras/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/cameras/CameraList.h"
#include "engine/cameras/Screen.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

namespace {

// The lens kept inside the range where the maths stays finite.
float SafeFov(float fov) {
  // At 180 degrees the half angle would be 90, where the tangent has no finite value; at 0 the
  // tangent is 0 and the conversions would divide by it.
  return Clamp(fov, 1e-3f, 179.9f);
}
float TanHalfFov(float fov) {
  return std::tan(SafeFov(fov) * 0.5f * kDeg2Rad);
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
  // Also when the scene is torn down without hooks: the list never holds a dangling camera.
  if (list_) list_->Remove(*this);
}

void Camera::Awake() {
  list_ = &CameraList::Of(scene());
  list_->Add(*this);
}

void Camera::Describe(TypeBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("isMain", &Camera::isMain);
}

// --- Size and matrices ---

Vec2 Camera::pixelSize() const {
  if (targetTexture) {
    // A texture without a size yet still gives finite maths.
    return {static_cast<float>(std::max(targetTexture->width(), 1)),
            static_cast<float>(std::max(targetTexture->height(), 1))};
  }
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

int Camera::pixelWidth() const {
  return static_cast<int>(pixelSize().x);
}
int Camera::pixelHeight() const {
  return static_cast<int>(pixelSize().y);
}

float Camera::aspect() const {
  const Vec2 s = pixelSize();
  return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3{1.0f, 1.0f, -1.0f});
  // Read from right to left: move the camera to the origin, undo its rotation, then flip z. A
  // point 5 units straight ahead has local z 5 and ends at -5, in front of an OpenGL eye.
  return flipZ * glm::mat4_cast(Inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-5f);
  // Keeps the far plane beyond the near one, as equal planes would make the projection divide by
  // zero. With near 0.3 and far 0.1, far becomes about 0.30031.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f + 1e-5f);
  return glm::perspectiveRH_NO(SafeFov(fieldOfView) * kDeg2Rad, aspect(), nearPlane, farPlane);
}

// --- Conversions ---

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 local = Inverse(t.rotation()) * (world - t.position());
  // A point in the camera's own plane has no place on the screen; keep it finite.
  constexpr float kMinDepth = 1e-6f;
  // copysign keeps the side of the camera the point is on. Only the divisor is adjusted; the z
  // returned is the true distance, negative behind the camera, where callers must not take x and y
  // for a visible position.
  const float z = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
  const float tanHalf = TanHalfFov(fieldOfView);
  // With a 90 degree lens tanHalf is 1, so a local point with y 1 and z 2 gets viewport y 0.5 +
  // 0.5 * 1 / 2 = 0.75.
  return {0.5f + 0.5f * local.x / (z * tanHalf * aspect()), 0.5f + 0.5f * local.y / (z * tanHalf),
          local.z};
}

Vec3 Camera::ViewportToLocal(Vec3 viewport) const {
  const float tanHalf = TanHalfFov(fieldOfView);
  // Undoes WorldToViewportPoint: for viewport y 0.75 at distance 2 with a 90 degree lens, (1.5 -
  // 1) * 1 * 2 gives back local y 1.
  return {(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z,
          (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return transform().position() + transform().rotation() * ViewportToLocal(viewport);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Vec2 size = pixelSize();
  // Only x and y are scaled; z stays a distance in world units.
  return {screen.x / size.x, screen.y / size.y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec2 size = pixelSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  // A fixed distance of 1 replaces the caller's z, which is 0 from the Vec2 overload and would
  // shrink the direction to nothing.
  const Vec3 local = ViewportToLocal(Vec3{viewport.x, viewport.y, 1.0f});
  return Ray(transform().position(), transform().rotation() * local);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// --- Finding cameras ---

Camera* Camera::main() {
  Scene* s = CurrentContext().scene;
  return s ? MainOf(*s) : nullptr;
}

Camera* Camera::MainOf(Scene& scene) {
  for (Camera* c : CameraList::Of(scene).cameras())
    if (c->isMain && c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  if (Scene* s = CurrentContext().scene) AllCamerasOf(*s, out);
}

void Camera::AllCamerasOf(Scene& scene, std::vector<Camera*>& out) {
  // Clearing a vector keeps its capacity, so a list reused from frame to frame stops allocating
  // once it has grown large enough.
  out.clear();
  for (Camera* c : CameraList::Of(scene).cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Cameras with a target texture first, then by depth; a stable insertion sort (there are
  // only a few cameras, and it allocates nothing).
  auto before = [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    // The comparison is strict, so cameras of equal depth do not pass each other and keep their
    // order in the list.
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < out.size(); ++i) {
    Camera* c = out[i];
    size_t j = i;
    // Later cameras shift one place right until c fits. Screen cameras of depth 1 and 0 followed
    // by a textured one of depth 5 end up as textured, 0, 1.
    for (; j > 0 && before(c, out[j - 1]); --j)
      out[j] = out[j - 1];
    out[j] = c;
  }
}

}  // namespace tf
