/*
 * Flows the active children that have a RectTransform into centred rows. One pass counts them, the
 * count and the parent's width fix the rows and columns, and a second pass places the cells in
 * child order. Both passes must skip the same children, or the row lengths would not match the
 * cells placed.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tf {

void GridLayout::Describe(TypeBuilder<GridLayout>& b) {
  b.Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("padding", &GridLayout::padding)
      .Field("margin", &GridLayout::margin)
      .Field("sizeAlike", &GridLayout::sizeAlike);
}

int GridLayout::Arrange() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return 0;
  int count = 0;
  for (const Transform* child : transform().children())
    if (child->object().activeSelf() && child->object().GetComponent<RectTransform>()) ++count;
  if (count == 0) return 0;

  const RectTransform* parent = own->parentRect();
  // With no parent rectangle the room is practically unlimited, so the cells form a single row.
  const float room = parent ? parent->rect().width - 2.0f * margin : 1e9f;
  const float pitchX = cellSize.x + spacing.x;
  // n cells have only n - 1 gaps, so one spacing is added back before dividing. With room 200,
  // padding 4, spacing 4 and cells 40 wide, 196 / 44 gives 4. At least one column is kept however
  // narrow the parent.
  const int fit = std::max(1, static_cast<int>(std::floor((room - 2.0f * padding.x + spacing.x) /
                                                          std::max(pitchX, 1.0f))));
  const int rows = (count + fit - 1) / fit;
  // Spreads the cells over the rows just found: 5 cells with room for 4 need 2 rows, so 3 columns,
  // giving rows of 3 and 2 rather than 4 and 1.
  const int columns = (count + rows - 1) / rows;

  const Vec2 size{2.0f * padding.x + static_cast<float>(columns) * cellSize.x +
                      static_cast<float>(columns - 1) * spacing.x,
                  2.0f * padding.y + static_cast<float>(rows) * cellSize.y +
                      static_cast<float>(rows - 1) * spacing.y};
  own->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  own->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
  for (const Ref<RectTransform>& other : sizeAlike) {
    if (RectTransform* rt = other.get()) {
      rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
      rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
    }
  }

  // Cells are placed by their centres, measured from the grid's centre, the rows top down.
  int i = 0;
  for (Transform* child : transform().children()) {
    if (!child->object().activeSelf()) continue;
    RectTransform* cell = child->object().GetComponent<RectTransform>();
    if (!cell) continue;
    const int row = i / columns;
    // The last row may be short and is centred by its own length: 2 cells at pitch 44 sit at x -22
    // and 22.
    const int inRow = std::min(columns, count - row * columns);
    const int col = i % columns;
    const float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * pitchX;
    const float y =
        (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * (cellSize.y + spacing.y);
    // Equal anchors at the middle make the reference point the grid's centre whatever its pivot.
    // They are set before the position because an unbound cell reads them in SetAnchoredPosition.
    cell->anchorMin = cell->anchorMax = Vec2{0.5f, 0.5f};
    cell->sizeDelta = cellSize;
    cell->SetAnchoredPosition({x, y});
    ++i;
  }
  return columns;
}

}  // namespace tf
