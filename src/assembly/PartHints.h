#pragma once
// PartHints: what the assembly stage shows a player beyond the parts themselves. While the
// assembly manager is enabled, every loose part of the group on display that may be attached
// now glows softly (a slow pulse of its material's highlight), so the player sees which part
// fits next; a part dropped where it is refused shakes and flashes red for a moment as it
// flies back, so the refusal is seen and not only written to the log.
#include <cstdint>
#include <vector>

#include "core/Routine.h"

#include "core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"

namespace tf {

class AssemblyManager;
class MeshRenderer;
class ToyPart;

class PartHints final : public Component {
 public:
  Ref<AssemblyManager> manager;
  Color glowColor{1.0f, 0.92f, 0.55f, 1.0f};
  float glowLow = 0.15f, glowHigh = 0.45f;  // the pulse's range of highlight strength
  float pulseSpeed = 4.0f;                  // radians per second
  Color refusedColor{0.95f, 0.15f, 0.12f, 1.0f};
  float refusedSeconds = 0.45f;
  float shakeDegrees = 12.0f;  // how far the refused part swings either way

  static void Describe(TypeBuilder<PartHints>& b);

  // Starts the routine that does the work at the end of every frame, once the frame's drops,
  // group changes and attach steps are all known.
  void Start() override;

  // The part flashing for a refused drop (empty when none is).
  const Ref<ToyPart>& refused() const { return refused_; }

 private:
  Routine EveryFrame();
  void Step();
  void Light(ToyPart& part, Color color, float strength);

  // The loose parts seen at the last step, and whether each was held then.
  struct Seen {
    Ref<ToyPart> part;
    bool held = false;
  };
  std::vector<Seen> seen_, next_;
  // The renderers of the part being lit, reused from step to step so lighting every loose
  // part each frame allocates nothing once the list has grown to the largest part.
  std::vector<MeshRenderer*> renderers_;
  Ref<ToyPart> refused_;
  float refusedFor_ = 0.0f;
  float lastSwing_ = 0.0f;
  float time_ = 0.0f;
};

}  // namespace tf
