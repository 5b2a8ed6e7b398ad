#pragma once
// StageGuide: a short hint for a new player at the start of each stage ("Tap the pins"), gone
// after the player's first success in that stage. It listens to the level flow: when the flow
// enters a stage it writes that stage's hint into the label and fades the hint in; the first
// pin tapped, the first part put on the stand or the first part chosen for painting takes it
// away, and so does leaving the stage. A stage whose hint is empty shows none.
#include <string>
#include <vector>

#include "core/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/types/TypeDesc.h"
#include "engine/ui/Fwd.h"
#include "flow/GameManager.h"

namespace tf {

class StageGuide final : public Component {
 public:
  Ref<GameManager> gameManager;
  Ref<SceneObject> hint;     // shown and hidden
  Ref<Text> label;           // gets the stage's hint
  Ref<CanvasGroup> group;    // fades the hint in (optional)
  float fadeSeconds = 0.3f;  // how long the fade-in takes
  std::string unpackHint;
  std::string assembleHint;
  std::string paintHint;
  std::string shopHint;

  static void Describe(TypeBuilder<StageGuide>& b);

  void Start() override;
  void Update() override;

  // Whether the hint is up, and for which stage (Idle when none is).
  bool showing() const { return showing_; }
  GameManager::FlowState stage() const { return stage_; }

 private:
  void EnterStage(GameManager::FlowState state);
  bool Succeeded();
  void Hide();

  GameManager::FlowState last_ = GameManager::FlowState::Idle;
  GameManager::FlowState stage_ = GameManager::FlowState::Idle;
  bool showing_ = false;
  bool succeeded_ = false;  // set by the listeners on the pins
  int standBaseline_ = -1;  // objects on the stand when the assembly hint came up
  float shownFor_ = 0.0f;
  std::vector<ScopedConnection> pinConnections_;
};

}  // namespace tf
