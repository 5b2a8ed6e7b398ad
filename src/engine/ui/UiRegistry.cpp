/*
 * Keeps three lists of enabled components, shared by every scene, and one counter that tells
 * readers when to look at them again. Each Add and Remove edits its list and then moves the
 * counter, so a reader that sees the same number twice can keep what it built. Kinds without a
 * list here can report a change through Changed() alone.
 */
#include "engine/ui/UiRegistry.h"

#include "engine/render/EnabledList.h"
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

namespace {
// UiFrame::Stale tests this only for inequality, so the amount it moves by carries no meaning.
uint64_t gVersion = 0;
using Rects = UiRegistryAccess::Rects;
using Canvases = UiRegistryAccess::Canvases;
using Labels = UiRegistryAccess::Labels;
}  // namespace

namespace ui_registry {

uint64_t version() {
  return gVersion;
}

void Changed() {
  ++gVersion;
}

const std::vector<RectTransform*>& rects() {
  return Rects::Items();
}
const std::vector<Canvas*>& canvases() {
  return Canvases::Items();
}
const std::vector<WorldText*>& worldTexts() {
  return Labels::Items();
}

void Add(RectTransform& rt) {
  Rects::Add(rt);
  Changed();
}
void Remove(RectTransform& rt) {
  Rects::Remove(rt);
  Changed();
}
void Add(Canvas& canvas) {
  Canvases::Add(canvas);
  Changed();
}
void Remove(Canvas& canvas) {
  Canvases::Remove(canvas);
  Changed();
}
void Add(WorldText& label) {
  Labels::Add(label);
  Changed();
}
void Remove(WorldText& label) {
  Labels::Remove(label);
  Changed();
}

}  // namespace ui_registry

}  // namespace tf
