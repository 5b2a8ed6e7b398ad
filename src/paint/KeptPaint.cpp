/*
 * Keeps two lists keyed by a part's object: paint on display, for saving, and paint waiting to be
 * baked. Entries of destroyed parts are removed when the same list is next added to.
 */
#include "paint/KeptPaint.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

KeptPaint& KeptPaint::Of(Scene& scene) {
  return scene.services().Get<KeptPaint>();
}

KeptPaint* KeptPaint::Find(const Scene& scene) {
  return scene.services().Find<KeptPaint>();
}

std::vector<KeptPaint::Shown> KeptPaint::shown() const {
  std::vector<Shown> live;
  for (const Shown& s : shown_)
    if (s.part) live.push_back(s);
  return live;
}

void KeptPaint::Keep(SceneObject& part, std::shared_ptr<const Texture2D> paint,
                     std::shared_ptr<std::string> png) {
  // Parts destroyed since (a toy taken off its shelf) are dropped here, so the list stays as
  // long as the shelves' parts.
  std::erase_if(shown_, [&](const Shown& s) { return !s.part || s.part.get() == &part; });
  // Every copy handed out by shown() shares this string, so filling it once serves them all.
  if (!png) png = std::make_shared<std::string>();
  shown_.push_back(Shown{&part, std::move(paint), std::move(png)});
}

void KeptPaint::Give(SceneObject& part, Image paint) {
  // Leaves at most one entry for a part, which lets Take stop at the first match.
  std::erase_if(given_, [&](const Given& g) { return !g.part || g.part.get() == &part; });
  given_.push_back(Given{&part, std::move(paint)});
}

bool KeptPaint::Take(const SceneObject& part, Image& out) {
  const auto it =
      std::find_if(given_.begin(), given_.end(), [&](const Given& g) { return g.part == &part; });
  if (it == given_.end()) return false;
  // Moved out before the erase, which invalidates the iterator; a second Take then returns false.
  out = std::move(it->paint);
  given_.erase(it);
  return true;
}

}  // namespace tf
