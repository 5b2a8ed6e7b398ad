/*
 * Computes poses by walking parent links and keeps the sibling lists that define the hierarchy.
 * Point, vector, rotation and scale queries combine local values on each call, while
 * localToWorldMatrix keeps its result until it is marked dirty. World setters convert to the
 * parent's space, store local values and mark the subtree. Changes to the hierarchy also raise the
 * scene's hierarchyVersion_, and SetParent reports the earlier activity to the scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Log.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {
// Division that treats a zero scale axis as collapsing to zero instead of producing inf.
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
          s.z != 0.0f ? v.z / s.z : 0.0f};
}
}  // namespace

Vec3 Transform::LocalPointToParent(Vec3 p) const {
  return localPosition_ + localRotation_ * (localScale_ * p);
}

Vec3 Transform::ParentPointToLocal(Vec3 p) const {
  // Undoes LocalPointToParent in reverse order: position, then rotation, then scale. An axis with
  // zero scale cannot be recovered and gives 0.
  return SafeDivide(Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkWorldDirty();
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Ancestors multiply on the left, nearest first, so the result is root * ... * parent * local.
  for (const Transform* t = parent_; t; t = t->parent_)
    q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat world) {
  // Cancelling the parent's world rotation leaves the local part; normalizing limits the rounding
  // drift of repeated turns.
  localRotation_ = Normalized(parent_ ? Inverse(parent_->rotation()) * world : world);
  MarkWorldDirty();
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rot) {
  SetPosition(world);
  SetRotation(rot);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_)
    s *= t->localScale_;
  return s;
}

Mat4 Transform::localMatrix() const {
  return glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Mat4(1.0f), localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  // The recursion climbs only as far as the nearest clean ancestor, whose stored matrix is reused.
  if (worldDirty_) {
    const Mat4 local = localMatrix();
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

void Transform::MarkSubtreeDirty() {
  // Set before the children are visited. Each child goes through MarkWorldDirty, so a branch
  // already marked is not walked again.
  worldDirty_ = true;
  for (Transform* c : children_)
    c->MarkWorldDirty();
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = LocalPointToParent(local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // The recursion reaches the root first, so the inverses run from the root down to this
  // transform, opposite to TransformPoint.
  return ParentPointToLocal(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 Transform::TransformVector(Vec3 local) const {
  Vec3 v = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(v) : v;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  Vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
  return SafeDivide(Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(Vec3 delta, Space space) {
  // In Self space the delta is rotated but not scaled: a delta of length 2 moves the object 2
  // world units even when its scale is 3.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat r = Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    const Quat world = rotation();
    // Multiplying on the left applies the turn after the existing rotation, hence about the world
    // axes.
    SetRotation(r * world);
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
  } else {
    SetRotation(AngleAxis(degrees, axis) * rotation());
  }
}

// Swings the offset from the pivot, then turns the object by the same amount. With the pivot at
// (1,0,0), an object at (3,0,0) turned 180 degrees about y lands at (-1,0,0).
void Transform::RotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees) {
  const Quat r = AngleAxis(degrees, worldAxis);
  SetPosition(worldPoint + r * (position() - worldPoint));
  SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target this close gives no usable direction, so the rotation stays as it was.
  if (SqrLength(dir) < kMinDirectionLength * kMinDirectionLength) return;
  SetRotation(LookRotation(dir, worldUp));
}

std::vector<Transform*>& Transform::SiblingList() {
  // Roots have no parent to list them, so the scene's roots_ serves as their sibling list.
  return parent_ ? parent_->children_ : object().scene().roots_;
}

void Transform::LeaveSiblings() {
  std::vector<Transform*>& list = SiblingList();
  const auto it = std::find(list.rbegin(), list.rend(), this);
  // A reverse iterator's base() is one past its element, so it is advanced first to erase the
  // element found.
  if (it != list.rend()) list.erase(std::next(it).base());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf also counts the transform itself. Without this check a cycle would form and the
  // walks up parent_ would never end.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("Cannot parent {0} under its own descendant {1}", object().name(),
               newParent->object().name());
    return;
  }
  if (newParent && &newParent->object().scene() != &object().scene()) {
    Log::Error("Cannot parent {0} under an object of another scene", object().name());
    return;
  }
  // The world values and activity are read through the old parent chain, so they must be taken
  // before parent_ changes.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = object().activeInHierarchy();

  // SiblingList follows parent_, so leaving must come before the new parent is assigned and
  // joining after it.
  LeaveSiblings();
  parent_ = newParent;
  SiblingList().push_back(this);
  ++object().scene().hierarchyVersion_;
  MarkWorldDirty();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 3 becomes a local scale of 2; a parent axis of 0
    // gives 0.
    localScale_ = SafeDivide(worldScale, parentScale);
    MarkWorldDirty();
  }
  object().scene().HierarchyActivityChanged(object(), wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  // Removed first, so the index counts positions among the other siblings. In [A, B, C], moving A
  // to 2 gives [B, C, A], and any larger index is clamped to the same place.
  std::erase(list, this);
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  ++object().scene().hierarchyVersion_;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->object().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // When the rest of the path fails under this child, the search goes on to later siblings of
    // the same name. For "arm/hand", a first "arm" without a "hand" does not hide a second one
    // that has it.
    if (Transform* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::depth() const {
  int d = 0;
  for (const Transform* t = parent_; t; t = t->parent_)
    ++d;
  return d;
}

}  // namespace tf
