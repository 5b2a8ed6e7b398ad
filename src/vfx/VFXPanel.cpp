/*
 * Finds an effect element by index on the current panel, moves it to a screen point and starts its
 * animation. The static calls go through self, so before Start has set it they quietly do nothing,
 * while an index outside the list logs an error. OnValidate skips self and works on its own panel.
 */
#include "vfx/VFXPanel.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tf {

Ref<VFXPanel> VFXPanel::self;

void VFXPanel::Describe(TypeBuilder<VFXPanel>& b) {
  b.Field("elements", &VFXPanel::elements)
      .Field("testPos", &VFXPanel::testPos)
      .Field("test", &VFXPanel::test)
      .Op("SetActive", &VFXPanel::SetActiveOp);
}

void VFXPanel::Start() {
  // Set before the next call, which finds its element through self.
  self = GetComponent<VFXPanel>();
  SetElementPos(0, testPos);
}

void VFXPanel::OnValidate() {
  if (!test) return;
  test = false;
  // The editing tool runs no first frame, so the preview addresses this panel directly.
  if (VFXElement* e = ElementOf(*this, 0)) Place(*e, testPos);
}

VFXElement* VFXPanel::ElementOf(const VFXPanel& panel, int idx) {
  if (idx < 0 || idx >= static_cast<int>(panel.elements.size())) {
    Log::Error("VFXPanel: no element {0}", idx);
    return nullptr;
  }
  // An empty slot gives null without an error line.
  return panel.elements[static_cast<size_t>(idx)].get();
}

VFXElement* VFXPanel::Element(int idx) {
  VFXPanel* panel = self.get();
  return panel ? ElementOf(*panel, idx) : nullptr;
}

void VFXPanel::Place(VFXElement& element, Vec2 positon) {
  const Vec3 world(positon.x, positon.y, 0.0f);
  if (RectTransform* rt = element.GetComponent<RectTransform>()) {
    rt->transform().SetPosition(world);
  } else {
    element.transform().SetPosition(world);
  }
  // Play comes after the move, and it starts no sweep while the element is inactive in the
  // hierarchy.
  element.Play();
}

void VFXPanel::SetElementPos(int idx, Vec2 positon) {
  if (VFXElement* e = Element(idx)) Place(*e, positon);
}

void VFXPanel::Play(int idx) {
  if (VFXElement* e = Element(idx)) e->Play();
}

void VFXPanel::SetVFXActive(int idx, bool isActive) {
  if (VFXElement* e = Element(idx)) e->object().SetActive(isActive);
}

void VFXPanel::SetActive(bool isActive) {
  if (VFXPanel* panel = self.get()) panel->object().SetActive(isActive);
}

}  // namespace tf
