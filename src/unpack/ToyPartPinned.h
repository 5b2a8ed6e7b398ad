#pragma once
// ToyPartPinned: one piece of the toy held in the frame by its pins (descendants of it). A tap
// on one of its pins moves effect light 0 to the part and fades it in; each pin that has
// finished its detach is counted out, and when the last one is out the part raises its own
// onDetach: light 0 fades out, the part flashes its outline ("_Progress") and wiggles for just
// over 0.2 s, then falls away (DroppablePart).
#include <string>
#include <vector>

#include "core/SceneEvent.h"
#include "engine/render/MeshRenderer.h"
#include "unpack/DroppablePart.h"
#include "unpack/ToyPin.h"

namespace tf {

class ToyPartPinned : public DroppablePart {
 public:
  // The pins among the part's descendants (the editing tool fills it with all of them).
  std::vector<Ref<ToyPin>> pins;
  // Every mesh renderer on the part and its descendants, the pins' included; taken when the
  // part is created.
  std::vector<Ref<MeshRenderer>> meshRenderers;
  // Pins still holding the part.
  int pinsNum = 0;
  // Progress of the part's detach animation, in seconds.
  float time = 0.0f;

  ToyPartPinned();

  static void Describe(TypeBuilder<ToyPartPinned>& b);

  // Turns the part a little about its right axis for wiggle position `time`.
  void Wigle(float time);
  // Sets the float property highlightPropName to `time` on every surviving renderer.
  void Highlight(float time, const std::string& highlightPropName);

  void Awake() override;
  void OnValidate() override;

 protected:
  void Start() override;
  bool Detach() override;

 private:
  // The listeners on the pins' events; they go with the part.
  std::vector<ScopedConnection> pinConnections_;
};

}  // namespace tf
