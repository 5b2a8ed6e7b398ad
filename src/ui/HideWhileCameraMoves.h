#pragma once
// HideWhileCameraMoves: keeps a panel out of sight and out of reach while the camera director
// is blending from one view to another, so a panel that comes up as a stage starts (the
// painting panel, with its palette) never shows over the view the camera is leaving (the
// shop). It drives a canvas group on the panel: alpha 0 and no pointer while the camera
// moves, alpha 1 and the pointer back once it has settled. Only the move under way when the
// panel comes up counts: a close-up the player starts later leaves the panel as it is.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"

namespace tf {

class HideWhileCameraMoves final : public Component {
 public:
  Ref<CanvasGroup> group;

  static void Describe(TypeBuilder<HideWhileCameraMoves>& b);

  void OnEnable() override {
    settled_ = false;
    Apply();
  }
  void Update() override { Apply(); }

  // Whether the panel is being kept hidden now.
  bool hiding() const { return hiding_; }

 private:
  void Apply();
  bool hiding_ = false;
  bool settled_ = false;  // the camera has been still since the panel came up
};

}  // namespace tf
