#pragma once
// ObjectSwitch: an operation scene data can bind a control to, switching this component's
// object on or off (a close button on a hint binds its click to "SetActive" with false).
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class ObjectSwitch final : public Component {
 public:
  static void Describe(TypeBuilder<ObjectSwitch>& b);

  void SetActiveOp(bool active);
};

}  // namespace tf
