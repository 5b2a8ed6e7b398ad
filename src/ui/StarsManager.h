#pragma once
// StarsManager: the row of stars on the win panel. ShowStars fills the stars one after another
// (each over one second, the next starting a quarter of the way in for four stars) while their
// light bobs, then flashes each star's rays, fading them out and back to full; all along a
// light sweeps round every star.
#include <cstdint>
#include <vector>

#include "core/Function.h"
#include "core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "ui/Fwd.h"

namespace tf {

class StarsManager : public Component {
 public:
  // --- Fields (scene data) ---
  float lightDist = -1.2f;              // the light's resting distance once the stars are filled
  float raysPow = 1.7f;                 // the rays' full power
  std::vector<Ref<StarControl>> stars;  // left to right

  static void Describe(TypeBuilder<StarsManager>& b);

  // Starts the fill routine and the light sweep over the first `quantity` stars.
  void ShowStars(int quantity);

  // --- Run-time state shared by the fill routine and its time predicate ---
  float time = 0.0f;
  float step = 0.0f;
  int32_t quantity = 0;
  // Advances `time` by the frame's delta and answers whether both phases' span has not run out
  // yet (1 + step * quantity seconds).
  Function<bool()> isTimeOver;

 private:
  Routine Fill(int count);
  Routine SweepLight(int count);
  // The stars to drive: the first `count`, as many as there are.
  int Shown(int count) const;
};

}  // namespace tf
