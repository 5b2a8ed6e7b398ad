/*
 * Registers the rectangle's corner and size with the type builder, under their own names.
 */
#include "engine/ui/Rect.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void Rect::Describe(TypeBuilder<Rect>& b) {
  b.Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
}

}  // namespace tf
