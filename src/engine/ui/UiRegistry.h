#pragma once
// UiRegistry: one scene's user-interface components that are enabled on active objects, kept by
// kind as they are enabled and disabled, and a version that every such change (of any UI kind:
// rectangles, canvases, canvas groups, graphics, world labels) moves on. The scene keeps it
// among its services (SceneServices.h), so one scene's interface never sees another's.
// The scene's UI frame lists (UiFrame.h) are rebuilt only when this version or the scene's
// hierarchy version has moved, so a steady interface is never searched for.
#include <cstdint>
#include <vector>

#include "engine/render/EnabledList.h"
#include "engine/scene/Fwd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tf {

// The kinds keep their list slot private; this is the one place that names it.
struct UiRegistryAccess {
  using Rects = EnabledList<RectTransform, &RectTransform::registrySlot_>;
  using Canvases = EnabledList<Canvas, &Canvas::registrySlot_>;
  using Labels = EnabledList<WorldText, &WorldText::registrySlot_>;
};

class UiRegistry {
 public:
  static UiRegistry& Of(Scene& scene);
  // The registry of the component's scene; null for a component on no object.
  static UiRegistry* Find(const Component& c);

  uint64_t version() const { return version_; }
  // Called by every UI kind on enable, disable and destruction.
  void Changed() { ++version_; }

  // In the order they were enabled.
  const std::vector<RectTransform*>& rects() const { return rects_.items(); }
  const std::vector<Canvas*>& canvases() const { return canvases_.items(); }
  const std::vector<WorldText*>& worldTexts() const { return labels_.items(); }

  void Add(RectTransform& rt);
  void Remove(RectTransform& rt);
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Add(WorldText& label);
  void Remove(WorldText& label);

 private:
  uint64_t version_ = 0;
  UiRegistryAccess::Rects rects_;
  UiRegistryAccess::Canvases canvases_;
  UiRegistryAccess::Labels labels_;
};

}  // namespace tf
