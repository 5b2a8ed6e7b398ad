/*
 * Takes a snapshot of positions, colours and star values in Awake, then writes it back on every
 * Restore. Each snapshot list runs parallel to its scene list, matched by index, so the scene
 * lists must keep their order after Awake.
 */
#include "ui/PanelRestore.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/StarControl.h"

namespace tf {

namespace {
struct StarIds {
  ShaderPropertyId completness = PropertyToID("_Completness");
  ShaderPropertyId lightDist = PropertyToID("_LightDist");
  ShaderPropertyId raysPow = PropertyToID("_RaysPow");
};
// The property names are looked up once, on the first call, and shared by all panels.
const StarIds& Ids() {
  static const StarIds ids;
  return ids;
}

const Material* StarMaterial(const StarControl& star) {
  const RawImage* image = star.image.get();
  return image ? image->material.get() : nullptr;
}
}  // namespace

void PanelRestore::Describe(TypeBuilder<PanelRestore>& b) {
  b.Field("rects", &PanelRestore::rects)
      .Field("graphics", &PanelRestore::graphics)
      .Field("stars", &PanelRestore::stars);
}

void PanelRestore::Awake() {
  positions_.clear();
  // An empty reference still records a placeholder to keep the indices aligned: for A, empty, C
  // the list holds A's position, (0, 0), C's position, and Restore finds C at index 2.
  for (const Ref<RectTransform>& rt : rects)
    positions_.push_back(rt ? rt->anchoredPosition() : Vec2{0.0f});
  colors_.clear();
  for (const Ref<Graphic>& g : graphics)
    colors_.push_back(g ? g->color : colors::white);
  starLooks_.clear();
  for (const Ref<StarControl>& star : stars) {
    StarLook look;
    // The values come from the image's material; a star without an image or material records
    // zeros.
    if (const Material* m = star ? StarMaterial(*star) : nullptr) {
      look.completness = m->GetFloat(Ids().completness);
      look.lightDist = m->GetFloat(Ids().lightDist);
      look.raysPow = m->GetFloat(Ids().raysPow);
    }
    starLooks_.push_back(look);
  }
}

void PanelRestore::Restore() {
  // Checking both sizes keeps the index inside both lists: before Awake the snapshot is empty and
  // nothing is written.
  for (size_t i = 0; i < rects.size() && i < positions_.size(); ++i)
    if (RectTransform* rt = rects[i].get()) rt->SetAnchoredPosition(positions_[i]);
  for (size_t i = 0; i < graphics.size() && i < colors_.size(); ++i)
    if (Graphic* g = graphics[i].get()) g->color = colors_[i];
  for (size_t i = 0; i < stars.size() && i < starLooks_.size(); ++i) {
    StarControl* star = stars[i].get();
    if (!star) continue;
    // Stars are restored through their own setters, whereas the snapshot was read directly from
    // the material.
    star->SetCompletness(starLooks_[i].completness);
    star->SetLightDist(starLooks_[i].lightDist);
    star->SetRayPow(starLooks_[i].raysPow);
  }
}

}  // namespace tf
