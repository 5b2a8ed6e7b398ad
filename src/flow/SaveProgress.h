#pragma once
// SaveProgress: the scene's switch for keeping progress between runs. With keepProgress set
// (or without this component) the game reads its save at start and writes it when a level
// ends; with it cleared every run starts at the scene's own level with no money and empty
// shelves, and no save is read or written.
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class SaveProgress : public Component {
 public:
  bool keepProgress = true;

  static void Describe(TypeBuilder<SaveProgress>& b);
};

}  // namespace tf
