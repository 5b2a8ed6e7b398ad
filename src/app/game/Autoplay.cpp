#include "app/game/Autoplay.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Context.h"
#include "engine/time/Time.h"
#include "flow/GameManager.h"
#include "shop/ToyShop.h"
#include "unpack/ToyPartsFrame.h"
#include "unpack/ToyPin.h"

namespace tf {

namespace {
constexpr int kMaxTriesPerPin = 3;  // a pin that does not take three taps is passed over
}  // namespace

Autoplay::Autoplay(uint32_t seed) : rng_(seed ? seed : 1) {}

Autoplay::~Autoplay() {
  Detach();
}

void Autoplay::Attach() {
  ServiceStore* engine = CurrentContext().engine;
  if (!engine) {
    Log::Error("autoplay: no running engine to play");
    return;
  }
  Attach(engine->Get<InputSystem>());
}

void Autoplay::Attach(InputSystem& input) {
  if (!feeder_.connected()) feeder_ = input.AddFeeder([this](InputSystem& in) { Feed(in); });
}

float Autoplay::Pause() {
  // xorshift32: small, seeded, and independent of the game's own random numbers.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  const float u = static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
  return kMinPause + (kMaxPause - kMinPause) * u;
}

const std::vector<std::string>& Autoplay::PlayableStages() {
  static const std::vector<std::string> stages{
      std::string(GameManager::FlowStateName(GameManager::FlowState::Unpack)),
      std::string(GameManager::FlowStateName(GameManager::FlowState::Assemble)),
      std::string(GameManager::FlowStateName(GameManager::FlowState::Paint))};
  return stages;
}

void Autoplay::SetOutput(Output output) {
  output_ = output;
  assembly_.SetOutput(output);
  paint_.SetOutput(std::move(output));
}

void Autoplay::Emit(InputSystem& in, const PointerEvent& move, std::string_view target) {
  EmitBotMove(in, output_, move, target);
}

void Autoplay::Feed(InputSystem& in) {
  Scene* scene = CurrentContext().scene;
  if (!scene) return;
  // The level flow is looked up once, not with a walk of the whole scene every frame; again
  // only once it has gone or the scene in play is another one.
  if (!flow_ || flowScene_ != scene) {
    flow_ = scene->FindObjectOfType<GameManager>(true);
    flowScene_ = scene;
  }
  const GameManager* flow = flow_.get();
  if (!flow) return;
  WatchFlow(*flow);
  // A tap in progress is finished whatever the flow does meanwhile.
  if (holding_) {
    if (Time::frameCount() >= releaseFrame_) {
      Emit(in, {PointerEvent::Kind::Up, pressedSource_, 0, pressedAt_}, pressedName_);
      holding_ = false;
      nextTapTime_ = Time::timeAsDouble() + Pause();
    }
    return;
  }
  switch (flow->flowState()) {
    case GameManager::FlowState::Unpack:
      PlayUnpack(in, *scene);
      break;
    case GameManager::FlowState::Assemble:
      if (assembly_.Feed(in, *scene, Pause())) playedStage_ = true;
      break;
    case GameManager::FlowState::Paint:
      if (paint_.Feed(in, *scene, Pause())) playedStage_ = true;
      break;
    case GameManager::FlowState::Shop:
      PlayShop(in, *scene);
      break;
    default:
      break;
  }
}

void Autoplay::WatchFlow(const GameManager& flow) {
  const GameManager::FlowState state = flow.flowState();
  if (state == lastState_) return;
  // Only a stage the bot took part in is reported: stages it cannot play yet, or that ended
  // before it made a move, pass silently.
  if (playedStage_) {
    const std::string name(GameManager::FlowStateName(lastState_));
    finished_.push_back(name);
    Log::Info("autoplay: {0} finished", name);
    // The painting stage ends with the win panel: its Done hands the toy on.
    if (lastState_ == GameManager::FlowState::Paint && paint_.pressedWinDone()) {
      finished_.push_back("Win");
      Log::Info("autoplay: Win finished");
    }
  }
  lastState_ = state;
  if (state == GameManager::FlowState::Shop) ReportLevel(flow);
  if (state == GameManager::FlowState::Finished) ReportGame(flow);
  if (state == GameManager::FlowState::Assemble) assembly_.Reset();  // a new toy to build
  if (state == GameManager::FlowState::Paint) paint_.Reset();        // and a new one to paint
  if (state == GameManager::FlowState::Shop) shop_ = {};
  playedStage_ = false;
}

// --- Summaries ---

void Autoplay::ReportLevel(const GameManager& flow) {
  std::string stages;
  // The shop of the level before ends as this level begins: it is not one of this level's.
  for (size_t i = levelStart_; i < finished_.size(); ++i)
    if (finished_[i] != "Shop") stages += (stages.empty() ? "" : ", ") + finished_[i];
  levelStart_ = finished_.size();
  ++levelsDone_;
  const ToyShop* shop = flow.toyShop.get();
  Log::Info("autoplay: level {0} finished ({1}); money {2}, income {3} a second", flow.lvlIdx + 1,
            stages.empty() ? std::string("no stage played") : stages, shop ? shop->totalMoney : 0,
            shop ? shop->totalIncome : 0);
}

void Autoplay::ReportGame(const GameManager& flow) {
  const ToyShop* shop = flow.toyShop.get();
  Log::Info(
      "autoplay: every level finished: {0} of {1} levels played, {2} stages, money {3}, "
      "income {4} a second",
      levelsDone_, flow.levels.size(), finished_.size(), shop ? shop->totalMoney : 0,
      shop ? shop->totalIncome : 0);
}

// --- The shop ---

void Autoplay::PlayShop(InputSystem& in, Scene& scene) {
  const ToyShop* shop = scene.FindObjectOfType<ToyShop>();
  if (!shop || shop_.tapped) return;
  // The toy goes on its shelf as the stage begins.
  if (shop_.placedAt < 0) shop_.placedAt = Time::timeAsDouble();
  // The shop takes a press from a second after the toy is placed; a player looks a bit longer.
  if (Time::timeAsDouble() < shop_.placedAt + kShopLook) return;
  const Vec2 at{static_cast<float>(Screen::width()) * 0.5f,
                static_cast<float>(Screen::height()) * 0.5f};
  Emit(in, {PointerEvent::Kind::Move, PointerEvent::Source::Touch, 0, at});
  Emit(in, {PointerEvent::Kind::Down, PointerEvent::Source::Touch, 0, at});
  holding_ = true;
  pressedAt_ = at;
  pressedSource_ = PointerEvent::Source::Touch;
  pressedName_.clear();
  releaseFrame_ = Time::frameCount() + kHoldFrames;
  shop_.tapped = true;
  ++taps_;
  playedStage_ = true;
}

// --- Unpacking ---

void Autoplay::PlayUnpack(InputSystem& in, Scene& scene) {
  ToyPartsFrame* frame = scene.FindObjectOfType<ToyPartsFrame>();
  if (!frame || !frame->started()) return;  // still in the pack
  if (frame_.get() != frame) {
    frame_ = frame;
    tried_.clear();
    nextTapTime_ = Time::timeAsDouble() + kSettle;
  }
  if (Time::timeAsDouble() < nextTapTime_) return;
  ToyPin* pin = NextPin(*frame);
  Vec2 at;
  if (!pin || !AimAt(*pin, at)) return;
  auto it = std::find_if(tried_.begin(), tried_.end(),
                         [pin](const Tried& t) { return t.pin.get() == pin; });
  if (it == tried_.end()) {
    tried_.push_back({pin, 1});
  } else {
    ++it->count;
  }
  pressedName_ = pin->name();
  pressedSource_ = PointerEvent::Source::Mouse;
  Emit(in, {PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, at}, pressedName_);
  Emit(in, {PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, at}, pressedName_);
  holding_ = true;
  pressedAt_ = at;
  releaseFrame_ = Time::frameCount() + kHoldFrames;
  ++taps_;
  playedStage_ = true;
}

ToyPin* Autoplay::NextPin(const ToyPartsFrame& frame) {
  for (const Ref<ToyPin>& ref : frame.pins) {
    ToyPin* pin = ref.get();
    if (!pin || !pin->object().activeInHierarchy() || !pin->started()) continue;
    const Collider* c = pin->GetComponent<Collider>();
    if (!c || !c->enabled()) continue;  // already tapped
    auto it = std::find_if(tried_.begin(), tried_.end(),
                           [pin](const Tried& t) { return t.pin.get() == pin; });
    if (it != tried_.end() && it->count >= kMaxTriesPerPin) continue;
    return pin;
  }
  return nullptr;
}

bool Autoplay::AimAt(const ToyPin& pin, Vec2& screen) {
  const Camera* cam = Camera::main();
  const Collider* c = pin.GetComponent<Collider>();
  if (!cam || !c) return false;
  // The pin's middle may sit inside its part; try along its length, head first, for a point
  // where the pin is what the ray meets first.
  const Transform& tf = pin.transform();
  const Vec3 candidates[] = {c->bounds().center,
                             tf.TransformPoint(Vec3{0, 0.7f, 0}),
                             tf.TransformPoint(Vec3{0, -0.7f, 0}),
                             tf.TransformPoint(Vec3{0, 0.4f, 0}),
                             tf.TransformPoint(Vec3{0, -0.4f, 0}),
                             tf.TransformPoint(Vec3{0, 0.9f, 0}),
                             tf.TransformPoint(Vec3{0, -0.9f, 0})};
  bool aimed = false;
  for (const Vec3& world : candidates) {
    const Vec3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0) continue;
    if (!aimed) {  // where the pin looks to be, if no point is clear of other colliders
      screen = Vec2{p.x, p.y};
      aimed = true;
    }
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(Vec2{p.x, p.y}), hit) && hit.collider == c) {
      screen = Vec2{p.x, p.y};
      return true;
    }
  }
  return aimed;
}

}  // namespace tf
