#pragma once
// ToyPack: the box each level's toy arrives in. The level flow shows the pack and hands it the
// level's freshly made, still inactive frame with Initialize; the pack keeps the frame hidden
// and brings it on at the end of its intro.
//
// The intro itself (fly in, wobble, open, tip over, fly out while the frame slides out and is
// switched on) and the pack's animator come with the pack intro.
#include "engine/data/TypeDesc.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "unpack/Fwd.h"

namespace tf {

class ToyPack : public Component {
 public:
  Ref<ToyPartsFrame> frame;  // the frame in play, set by Initialize

  static void Describe(TypeBuilder<ToyPack>& b);

  // Takes the frame and keeps its object inactive until the intro brings it on.
  void Initialize(Ref<ToyPartsFrame> frame);
};

}  // namespace tf
