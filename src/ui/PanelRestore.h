#pragma once
// PanelRestore: puts a panel's moving parts back the way the panel first showed them, each time
// the panel is shown and each time it is hidden, so every showing starts alike.
//
// A panel's intro slides its buttons from start offsets to where they stand and fades an
// image in, and its stars fill; hidden in the middle of that (a button pressed during the
// slide), it would otherwise keep a button part way, a colour half faded or the stars full,
// and the next intro would take those as where the slide ends and what the stars start from.
//
// Put it on the panel's own object, listed before the panel's intro component, so it sees the
// panel before the first intro moves anything: on its first showing it records each listed
// rectangle's anchored position, each graphic's colour and each star's fill, light and rays.
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "ui/Fwd.h"

namespace tf {

class PanelRestore final : public Component {
 public:
  std::vector<Ref<RectTransform>> rects;  // the buttons the intro slides
  std::vector<Ref<Graphic>> graphics;     // the graphics whose colour the intro fades
  std::vector<Ref<StarControl>> stars;    // the stars the panel fills

  static void Describe(TypeBuilder<PanelRestore>& b);

  void Awake() override;
  void OnEnable() override { Restore(); }
  void OnDisable() override { Restore(); }

  // Puts everything back as recorded.
  void Restore();

 private:
  struct StarLook {
    float completness = 0.0f, lightDist = 0.0f, raysPow = 0.0f;
  };
  std::vector<Vec2> positions_;
  std::vector<Color> colors_;
  std::vector<StarLook> starLooks_;
};

}  // namespace tf
