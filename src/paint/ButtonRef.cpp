/*
 * Lists both members under their scene-data names, so a panel's data can set them.
 */
#include "paint/ButtonRef.h"

#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace tf {

void ButtonRef::Describe(TypeBuilder<ButtonRef>& b) {
  b.Field("button", &ButtonRef::button).Field("startOffset", &ButtonRef::startOffset);
}

}  // namespace tf
