#pragma once
// A one-off UI layout pass (tools and tests): places every RectTransform on an active object,
// parents before children, then, when asked, raises onSizeChanged on each rectangle whose size
// changed since the previous pass that raised events. Listeners run after the whole tree has
// been placed; a size they change is seen by the next pass. The frame's own passes keep their
// lists between frames instead (UiFrame.h).
#include "engine/scene/Fwd.h"

namespace tf {

void LayoutUi(Scene& scene, bool raiseSizeEvents = true);

}  // namespace tf
