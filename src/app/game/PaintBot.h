#pragma once
// PaintBot: the autoplay bot's hands in the painting stage. Once the painting panel has slid in
// it plays a short session the way a player does, with the mouse:
//
//   turn the toy with a sideways drag; long-press a part until it is chosen (the toy's drag
//   sphere steps aside after a still hold); pick a colour on the palette and paint a stroke
//   across the part (hold still past the tap time, then sweep); pick another colour and paint
//   again; Back; choose a second part and paint it; press Reset once and paint again in two
//   more colours; Back; turn the toy; Done.
//
// After Done the painting finish plays and the win panel comes up; once its buttons have slid
// in the bot presses its Done, which ends the stage and takes the toy to the shop. In a scene
// without a win panel the bot does what that button does (ModelPaintManager::Done).
//
// What it aims at is what a player sees: the parts on screen where the pointer's ray meets
// them first, the palette cells and the panel's buttons.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game/BotOutput.h"
#include "core/Vec.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Ref.h"
#include "paint/Fwd.h"

namespace tf {

class Scene;

class PaintBot {
 public:
  // Seconds a player looks at the panel after it arrives, and waits for the close-up camera
  // (or the way back) to settle.
  static constexpr float kPanelSettle = 1.4f;
  static constexpr float kCameraSettle = 1.5f;
  // Frames a stroke's press stays still before it sweeps (longer than the tap time at 60 Hz),
  // and frames the sweep takes.
  static constexpr int kStillFrames = 16;
  static constexpr int kSweepFrames = 36;
  // Frames a long press may take before the bot gives up on the part.
  static constexpr int kMaxLongPressFrames = 120;
  // Frames a move that cannot be made is tried before the bot goes on to the next.
  static constexpr int kMaxTries = 180;

  // Plays one frame; true when it moved the pointer (the stage counts as played).
  bool Feed(InputSystem& in, Scene& scene, float pause);
  // Forgets the stage (a new level's painting starts fresh).
  void Reset();
  // The moves go to output instead of the input system (see BotOutput.h).
  void SetOutput(BotOutput output) { output_ = std::move(output); }

  int strokes() const { return strokes_; }
  int colours() const { return static_cast<int>(colours_.size()); }
  int resets() const { return resets_; }
  // The bot pressed the win panel's Done for this toy.
  bool pressedWinDone() const { return pressedWinDone_; }
  // Names of the parts the bot chose, in order.
  const std::vector<std::string>& chosen() const { return chosen_; }

 private:
  enum class Step { Turn, Choose, Colour, Stroke, Back, Reset, Done, WinDone };
  struct Action {
    Step step;
    int arg = 0;  // Turn: direction; Choose: which part (0, 1); Colour: cell; Stroke: which
  };

  bool Start(const Action& action, InputSystem& in, Scene& scene);
  bool Continue(InputSystem& in);
  // Presses at a screen point on the named object (see BotOutput.h).
  void Press(InputSystem& in, Vec2 at, std::string_view target);
  void Move(InputSystem& in, Vec2 at);
  void Release(InputSystem& in);
  // Sets aimed_ to the part's name.
  bool PartOnScreen(const ModelPaintManager& manager, int which, Vec2& at);
  bool StrokeOnScreen(const ModelPaintManager& manager, int which, Vec2& from, Vec2& to) const;

  BotOutput output_;
  std::string aimed_;  // the part the next long press aims at
  Ref<ModelPaintManager> manager_;
  std::vector<Action> plan_;
  size_t next_ = 0;
  double nextMoveTime_ = 0;
  bool panelSeen_ = false;
  int failures_ = 0;  // frames the next move could not be made

  // The gesture in progress.
  enum class Gesture { None, Drag, LongPress, Tap };
  Gesture gesture_ = Gesture::None;
  int frame_ = 0;
  int still_ = 0;  // frames the press stays still before it moves
  int moveFrames_ = 0;
  Vec2 from_{0.0f}, to_{0.0f}, at_{0.0f};
  float after_ = 0.0f;  // seconds to wait once the gesture ends

  std::vector<int> partIds_;  // the parts the bot paints (indices into the manager's parts)
  int strokes_ = 0;
  int resets_ = 0;
  bool pressedWinDone_ = false;
  std::vector<int> colours_;
  std::vector<std::string> chosen_;
};

}  // namespace tf
