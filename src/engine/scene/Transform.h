#pragma once
// Transform: an object's pose relative to its parent, and its place in the hierarchy.
// Every scene object has exactly one, as a member. World values are derived from the parent
// chain on demand, so a parent's move is seen by its children at once. The world matrix is
// kept between reads: any change of a transform's local pose or parent marks it and its
// descendants for recomputing.
#include <string_view>
#include <vector>

#include "core/Quat.h"
#include "core/Vec.h"
#include "engine/scene/Component.h"

namespace tf {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldDirty();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = Normalized(q);
    MarkWorldDirty();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldDirty();
  }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Euler(degrees);
    MarkWorldDirty();
  }

  // World pose.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  // World scale as the product of the scales up the chain (exact without skew).
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 world, Quat rot);

  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  Vec3 forward() const { return rotation() * vec3::forward; }
  // Turns the object so its +z points along the direction.
  void SetForward(Vec3 direction) { SetRotation(LookRotation(direction, vec3::up)); }

  // The parent's times localMatrix(), kept until this transform or one above it changes.
  Mat4 localToWorldMatrix() const;
  // Local position, rotation and scale as one matrix, into the parent's space.
  Mat4 localMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Local <-> world: points get position, rotation and scale; directions only rotation;
  // vectors rotation and scale.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Inverse(rotation()) * world; }
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  // Moves and turns.
  void Translate(Vec3 delta, Space space = Space::Self);
  // Euler angles (z, then x, then y); in Self space they post-multiply the local rotation.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  // About an axis given in local space (Self) or world space (World).
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = vec3::up);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values. Refused (with a
  // logged error) when the new parent is this transform or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  Transform* root();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  // Depth in the hierarchy: 0 for a root.
  int depth() const;

 private:
  friend class Scene;
  friend class SceneObject;
  Vec3 LocalPointToParent(Vec3 p) const;
  Vec3 ParentPointToLocal(Vec3 p) const;
  std::vector<Transform*>& SiblingList();
  // Takes this transform out of its sibling list, searching from the back: objects made last
  // (a file loaded and then refused, a burst of effects) go first.
  void LeaveSiblings();
  // The cached world matrix of this transform and all below it is stale. A dirty transform's
  // descendants are always dirty too (a matrix is only computed after its parent's), so the
  // marking stops at a transform already marked.
  void MarkWorldDirty() {
    if (!worldDirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kQuatIdentity;
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;  // non-owning; the scene owns the objects
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
};

}  // namespace tf
