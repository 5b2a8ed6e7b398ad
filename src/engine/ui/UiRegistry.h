#pragma once
// UiRegistry: the user-interface components that are enabled on active objects, of every
// scene, kept by kind as they are enabled and disabled, and a version that every such change
// (of any UI kind: rectangles, canvases, canvas groups, graphics, world labels) moves on.
// The UI's frame lists (UiFrame.h) are rebuilt only when this version or the scene's
// hierarchy version has moved, so a steady interface is never searched for.
#include <cstdint>
#include <vector>

#include "engine/ui/Fwd.h"

namespace tf {

namespace ui_registry {

uint64_t version();
// Called by every UI kind on enable, disable and destruction.
void Changed();

// In the order they were enabled.
const std::vector<RectTransform*>& rects();
const std::vector<Canvas*>& canvases();
const std::vector<WorldText*>& worldTexts();

void Add(RectTransform& rt);
void Remove(RectTransform& rt);
void Add(Canvas& canvas);
void Remove(Canvas& canvas);
void Add(WorldText& label);
void Remove(WorldText& label);

}  // namespace ui_registry

}  // namespace tf
