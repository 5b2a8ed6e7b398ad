/*
 * Exposes the owning object's active flag as a named operation, passing the bool straight through.
 */
#include "ui/ObjectSwitch.h"

#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"

namespace tf {

void ObjectSwitch::Describe(TypeBuilder<ObjectSwitch>& b) {
  b.Op("SetActive", &ObjectSwitch::SetActiveOp);
}

void ObjectSwitch::SetActiveOp(bool active) {
  object().SetActive(active);
}

}  // namespace tf
