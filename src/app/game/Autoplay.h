#pragma once
// Autoplay: a bot that plays the stages the way a player would, through injected pointer input
// only. Each frame, when input is sampled, it looks at the scene as a player looks at the
// screen and feeds the presses and releases it decides on.
//
//   Unpack   once the frame is out of the pack, taps every pin of the frame in turn (press,
//            release two frames later), pausing 0.3-0.6 s between taps.
//   Assemble once a group has slid in, drags its parts onto the stand by touch, a part whose
//            parent is in place first; once per run a part too early, which flies back
//            (AssemblyBot).
//   Paint    once the painting panel is in, turns the toy, long-presses parts, paints strokes in
//            several colours on two parts, presses Reset once, paints again, Back, Done, then,
//            once the win panel's stars have filled and flashed, its Done (PaintBot).
//   Shop     once the painted toy is on its shelf, looks at it for a moment and taps the screen,
//            which starts the next level.
//
// When the level flow leaves a stage in which the bot made at least one move it prints one
// line, "autoplay: <stage> finished" (Log::Info), and after painting "autoplay: Win finished"
// when it pressed the win panel's Done; stages it did not play are not reported. As each toy
// goes on its shelf it prints "autoplay: level <n> finished (<stages>); money <m>, income <i>
// a second", and after the last level "autoplay: every level finished: ..." with the totals,
// so a whole game can be checked from its log. Pauses come
// from the bot's own seeded random numbers, so a headless run repeats exactly and the game's
// random stream is untouched.
//
// The bot's moves normally go straight into the input system. With an output set they go there
// instead, each with the name of the object it aims at: the web page performs them as real
// touches in the browser, so its test plays whatever the bot plays.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/AssemblyBot.h"
#include "app/game/BotOutput.h"
#include "app/game/PaintBot.h"
#include "core/Vec.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Ref.h"
#include "flow/GameManager.h"
#include "unpack/Fwd.h"

namespace tf {

class Scene;

class Autoplay {
 public:
  explicit Autoplay(uint32_t seed = 1);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Starts and stops feeding the input system (the running engine's unless given), through the
  // same Feed a platform window uses.
  void Attach();
  void Attach(InputSystem& input);
  void Detach() { feeder_.Disconnect(); }

  // Receives each move in place of the input system; target: the object the move aims at, or
  // empty. Set before the first frame.
  using Output = BotOutput;
  void SetOutput(Output output);

  // The stages the bot plays, by the level flow's names ("Unpack", ...).
  static const std::vector<std::string>& PlayableStages();

  // The stages the bot played and the flow has left, in order ("Unpack", ...).
  const std::vector<std::string>& finishedStages() const { return finished_; }
  int taps() const { return taps_; }
  const AssemblyBot& assembly() const { return assembly_; }
  const PaintBot& paint() const { return paint_; }

  // Seconds a player takes between two taps.
  static constexpr float kMinPause = 0.3f, kMaxPause = 0.6f;
  // Seconds a player waits for a new frame to settle before the first tap.
  static constexpr float kSettle = 0.6f;
  // Frames the pointer stays down in a tap.
  static constexpr uint64_t kHoldFrames = 2;
  // Seconds a player looks at the toy on its shelf before tapping on.
  static constexpr float kShopLook = 1.5f;

 private:
  void Feed(InputSystem& in);
  void WatchFlow(const GameManager& flow);
  // One line as a level's toy goes on its shelf: the level, the stages played, the money.
  void ReportLevel(const GameManager& flow);
  // One line once the last level is done: levels, stages, money.
  void ReportGame(const GameManager& flow);
  void PlayUnpack(InputSystem& in, Scene& scene);
  // Once the painted toy is on its shelf, taps the screen to go on to the next level.
  void PlayShop(InputSystem& in, Scene& scene);
  // The pin to tap next: the first in the frame's order that can still be tapped.
  ToyPin* NextPin(const ToyPartsFrame& frame);
  // A screen point on the pin, preferably one where the main camera's ray meets the pin's own
  // collider first; false when the pin is behind the camera.
  static bool AimAt(const ToyPin& pin, Vec2& screen);
  float Pause();
  void Emit(InputSystem& in, const PointerEvent& move, std::string_view target = {});

  InputFeederConnection feeder_;
  Ref<GameManager> flow_;       // the level flow the bot watches, found once
  Scene* flowScene_ = nullptr;  // the scene flow_ was looked up in
  Output output_;
  uint32_t rng_;
  GameManager::FlowState lastState_ = GameManager::FlowState::Idle;
  bool playedStage_ = false;  // the bot made a move in lastState_
  std::vector<std::string> finished_;
  size_t levelStart_ = 0;  // finished_ when the level in play began
  int levelsDone_ = 0;
  int taps_ = 0;

  // Unpacking.
  Ref<ToyPartsFrame> frame_;  // the frame being played
  double nextTapTime_ = 0;
  // The shop stage of the level in play.
  struct ShopVisit {
    double placedAt = -1;  // when this level's toy went on its shelf
    bool tapped = false;
  };
  ShopVisit shop_;

  bool holding_ = false;
  uint64_t releaseFrame_ = 0;
  Vec2 pressedAt_{0.0f};
  PointerEvent::Source pressedSource_ = PointerEvent::Source::Mouse;
  std::string pressedName_;  // the object the press aimed at
  struct Tried {
    Ref<ToyPin> pin;
    int count;
  };
  std::vector<Tried> tried_;  // pins pressed that did not come out yet

  AssemblyBot assembly_;
  PaintBot paint_;
};

}  // namespace tf
