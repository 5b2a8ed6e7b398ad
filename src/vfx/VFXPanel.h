#pragma once
// VFXPanel: the panel that holds the small screen-space effects (VFXElement), reached by
// element index through static operations on `self`, which the panel sets on its first frame.
// Screen positions are pixels as the pointer reports them; the panel's canvas is a screen
// overlay, so a world position on it is a screen pixel.
#include <vector>

#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/types/TypeDesc.h"
#include "vfx/VFXElement.h"

namespace tf {

class VFXPanel : public Component {
 public:
  std::vector<Ref<VFXElement>> elements;
  Vec2 testPos{0.0f, 0.0f};  // element 0 plays here on the first frame and in the editing tool
  bool test = false;         // editing tool: play element 0 at testPos

  // The panel, set on its first frame; empty before that and once it is destroyed.
  static Ref<VFXPanel> self;

  static void Describe(TypeBuilder<VFXPanel>& b);

  // Moves element idx to the screen point and plays it; nothing when the slot is empty.
  static void SetElementPos(int idx, Vec2 positon);
  static void Play(int idx);
  // Shows or hides element idx's object.
  static void SetVFXActive(int idx, bool isActive);
  // Shows or hides the panel's own object.
  static void SetActive(bool isActive);

  void Start() override;
  void OnValidate() override;

 private:
  // SetActive as an operation scene data can bind to.
  void SetActiveOp(bool isActive) { SetActive(isActive); }
  // Element idx, or null when there is no panel, the index is out of range or the slot is
  // empty or destroyed.
  static VFXElement* Element(int idx);
  static VFXElement* ElementOf(const VFXPanel& panel, int idx);
  // Moves the element to the screen point and plays it.
  static void Place(VFXElement& element, Vec2 positon);
};

}  // namespace tf
