#pragma once
// GORelation: notes, in scene data, another scene object this one belongs with. Nothing in the
// game reads it; designers use it to keep related objects findable.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class GORelation : public Component {
 public:
  Ref<SceneObject> relatedGo;

  static void Describe(TypeBuilder<GORelation>& b);
};

}  // namespace tf
