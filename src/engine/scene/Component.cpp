/*
 * Connects a component to its object and scene: the accessors forward to the object and need one
 * to be set, while enabling and routines are passed to the scene.
 */
#include "engine/scene/Component.h"

#include "core/Log.h"
#include "engine/scene/Scene.h"

namespace tf {

Component::~Component() {
  // The scene frees and clears the handle itself when it releases a whole object, so it is tested
  // here to avoid freeing it twice.
  if (handle_) HandleTable::Get().Free(handle_);
}

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
const std::string& Component::name() const {
  return object_->name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Stored before the scene is told, because the scene reads the flag to choose between enabling
  // and disabling.
  enabled_ = enabled;
  if (object_) object_->scene().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->scene().playing() || !object_->activeInHierarchy() || !object_->live_) {
    Log::Error("Routine not started: {0} is not active", object_ ? object_->name() : "?");
    return {};
  }
  return object_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (object_) object_->scene().routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (object_) object_->scene().routines().StopAll(*this);
}

}  // namespace tf
