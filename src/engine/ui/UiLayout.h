#pragma once
// The UI layout pass: places every RectTransform on an active object, parents before children
// (depth first from the scene's roots), then, when asked, raises onSizeChanged on each
// rectangle whose size changed since the previous pass that raised events. Listeners run after
// the whole tree has been placed; a size they change is seen by the next pass.
#include "engine/scene/Fwd.h"

namespace tf {

void LayoutUi(Scene& scene, bool raiseSizeEvents = true);

}  // namespace tf
