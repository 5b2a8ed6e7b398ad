#pragma once
// GridLayout: lays the active children of its object out in rows of equal cells, centred, as
// many to a row as the parent's rectangle has room for (less `margin` on each side), with the
// rows as even as they can be (8 cells in a row too narrow for 8 make two rows of 4). It sizes
// its own rectangle (its anchors should be equal) and every rectangle in `sizeAlike` to the
// grid, so a background can follow it. It lays out when enabled and every frame after, so a
// screen that turns or resizes re-flows it.
#include <vector>

#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class GridLayout final : public Component {
 public:
  Vec2 cellSize{40.0f, 40.0f};
  Vec2 spacing{4.0f, 4.0f};
  Vec2 padding{4.0f, 4.0f};  // between the cells and the grid's edge
  float margin = 4.0f;       // kept free on each side of the parent
  std::vector<Ref<RectTransform>> sizeAlike;

  static void Describe(TypeBuilder<GridLayout>& b);

  void OnEnable() override { Arrange(); }
  void Update() override { Arrange(); }

  // Lays the cells out now; returns the number of columns.
  int Arrange();
};

}  // namespace tf
