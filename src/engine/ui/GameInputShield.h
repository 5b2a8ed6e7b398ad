#pragma once
// GameInputShield: an interface element that keeps its presses to itself. A press that begins on
// a graphic of this object or of its children reaches the interface (its buttons click) but not
// the game: from that press to its release the game reads an idle pointer (no collider is
// pressed, Input reads nothing held and no touches). A full-screen panel with a backdrop that
// catches the pointer keeps every press from the game while it is shown.
//
//   {"type": "GameInputShield", "fields": {}}
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class GameInputShield final : public Component {
 public:
  static void Describe(TypeBuilder<GameInputShield>& b);
};

}  // namespace tf
