#pragma once
// AssemblyBot: the autoplay bot's hands in the assembly stage. It looks at the group on display
// as a player does, picks a part whose parent is already on the stand, and drags it there by
// touch: press on the part, slide the finger to the drop zone over a few frames, lift it. Once
// per run it first drags a part whose parent is not yet in place, to see it fly back.
//
// What it knows is what a player sees: the parts offered, which of them are on the stand, and
// the layout's parents of each part (the picture on the box).
#include <cstdint>
#include <vector>

#include "app/game/BotOutput.h"
#include "assembly/Fwd.h"
#include "core/Vec.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Ref.h"

namespace tf {

class Scene;

class AssemblyBot {
 public:
  // Seconds a player waits after a group arrives before reaching for it (the slide and the hop
  // wave run meanwhile), and between two drags.
  static constexpr float kGroupSettle = 0.5f;
  static constexpr float kBetweenDrags = 0.35f;
  // Frames the finger takes to slide from the part to the stand, and rests there before lifting.
  static constexpr int kDragFrames = 24;
  static constexpr int kRestFrames = 3;

  // Plays one frame; true when it moved the pointer (the stage counts as played).
  bool Feed(InputSystem& in, Scene& scene, float pause);
  // Forgets the stage (a new level's assembly starts fresh).
  void Reset();
  // The moves go to output instead of the input system (see BotOutput.h).
  void SetOutput(BotOutput output) { output_ = std::move(output); }

  int drags() const { return drags_; }
  int refused() const { return refused_; }

 private:
  ToyPart* PickPart(const AssemblyManager& manager, bool& parentMissing);
  bool ParentInPlace(const AssemblyManager& manager, int32_t id) const;
  static bool AimAt(const ToyPart& part, Vec2& screen);
  static bool ZoneOnScreen(Vec2& screen);
  void Settle(const AssemblyManager& manager);

  Ref<AssemblyManager> manager_;
  int32_t group_ = -1;
  double nextMoveTime_ = 0;
  // Parts the bot saw accepted; room for a toy's parts kept from level to level.
  static constexpr size_t kPartsReserved = 64;
  std::vector<int32_t> inPlace_;
  bool showedRefusal_ = false;

  // The drag in progress.
  Ref<ToyPart> dragged_;
  int32_t draggedId_ = -1;
  int frame_ = 0;  // frames since the press
  Vec2 from_{0.0f}, to_{0.0f};
  bool awaitingResult_ = false;

  BotOutput output_;
  int drags_ = 0;
  int refused_ = 0;
};

}  // namespace tf
