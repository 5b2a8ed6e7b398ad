#include "app/game/PaintBot.h"

#include <algorithm>
#include <array>

#include "behaviours/DragRotate.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "paint/ModelPaintManager.h"
#include "paint/PaintablePart.h"
#include "paint/PaletteCell.h"
#include "paint/PanelPainting.h"
#include "ui/GUIManager.h"
#include "ui/PanelWin.h"

namespace tf {

namespace {
constexpr int kTapFrames = 2;
constexpr int kTurnFrames = 18;
constexpr float kTurnPixels = 90.0f;  // how far a turning drag slides sideways
// The win panel's buttons slide in half a second after it shows, over a third of a second;
// then its four stars fill over two seconds and flash their rays over two more. A player
// watches them before pressing Done.
constexpr float kWinPanelSettle = 5.2f;
constexpr float kClearBelow = 0.38f;  // of the screen's height

Vec2 ScreenCentre(const Component& ui) {
  RectTransform* rect = ui.GetComponent<RectTransform>();
  if (!rect) return Vec2{ui.transform().position()};
  const std::array<Vec3, 4> c = rect->GetWorldCorners();
  return Vec2{(c[0] + c[2]) * 0.5f};
}

bool OnScreen(Vec3 world, Vec2& screen) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Vec3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0) return false;
  screen = Vec2{p.x, p.y};
  return true;
}

// The collider a press at screen meets first, looking through the toy's own drag sphere as a
// long press does.
const Collider* FirstPartHit(const ModelPaintManager& manager, Vec2 screen) {
  const Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const DragRotate* drag = manager.modelGo ? manager.modelGo->GetComponent<DragRotate>() : nullptr;
  const Collider* sphere = drag ? drag->trigger.get() : nullptr;
  for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(screen)))
    if (hit.collider != sphere) return hit.collider;
  return nullptr;
}
}  // namespace

void PaintBot::Reset() {
  manager_ = {};
  plan_.clear();
  next_ = 0;
  failures_ = 0;
  panelSeen_ = false;
  gesture_ = Gesture::None;
  partIds_.clear();
  pressedWinDone_ = false;
}

void PaintBot::Press(InputSystem& in, Vec2 at, std::string_view target) {
  at_ = at;
  EmitBotMove(in, output_, {PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, at}, target);
  EmitBotMove(in, output_, {PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, at}, target);
}

void PaintBot::Move(InputSystem& in, Vec2 at) {
  at_ = at;
  EmitBotMove(in, output_, {PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, at});
}

void PaintBot::Release(InputSystem& in) {
  EmitBotMove(in, output_, {PointerEvent::Kind::Up, PointerEvent::Source::Mouse, 0, at_});
  gesture_ = Gesture::None;
  nextMoveTime_ = Time::timeAsDouble() + after_;
}

bool PaintBot::Feed(InputSystem& in, Scene& scene, float pause) {
  ModelPaintManager* manager = ModelPaintManager::self.get();
  if (!manager || !manager->modelGo || manager->partRefs.empty()) return false;
  if (manager_.get() != manager || plan_.empty()) {
    Reset();
    manager_ = manager;
    using S = Step;
    plan_ = {{S::Turn, 1},   {S::Choose, 0}, {S::Colour, 4}, {S::Stroke, 0}, {S::Colour, 2},
             {S::Stroke, 1}, {S::Back},      {S::Choose, 1}, {S::Colour, 3}, {S::Stroke, 0},
             {S::Reset},     {S::Colour, 5}, {S::Stroke, 1}, {S::Colour, 0}, {S::Stroke, 2},
             {S::Back},      {S::Turn, -1},  {S::Done},      {S::WinDone}};
  }
  if (gesture_ != Gesture::None) return Continue(in);

  // Wait for the panel to slide in before the first move.
  const GUIManager* gui = GUIManager::self.get();
  const PanelPainting* panel = gui ? gui->panelPainting.get() : nullptr;
  if (!panelSeen_) {
    if (!panel || !panel->object().activeInHierarchy()) return false;
    panelSeen_ = true;
    nextMoveTime_ = Time::timeAsDouble() + kPanelSettle;
    return false;
  }
  if (next_ >= plan_.size() || Time::timeAsDouble() < nextMoveTime_) return false;
  after_ = pause;
  if (!Start(plan_[next_], in, scene)) {
    // A move that cannot be made (the part hidden, the panel gone) is given up after a while,
    // so the session still ends.
    if (++failures_ >= kMaxTries) {
      failures_ = 0;
      ++next_;
    }
    return false;
  }
  failures_ = 0;
  ++next_;
  return true;
}

bool PaintBot::Start(const Action& action, InputSystem& in, Scene& scene) {
  ModelPaintManager& manager = *manager_;
  const GUIManager* gui = GUIManager::self.get();
  PanelPainting* panel = gui ? gui->panelPainting.get() : nullptr;
  frame_ = 0;
  switch (action.step) {
    case Step::Turn: {
      Vec2 at;
      if (!OnScreen(manager.modelGo->transform().TransformPoint(Vec3{0, 0.6f, 0}), at))
        return false;
      gesture_ = Gesture::Drag;
      from_ = at;
      to_ = at + Vec2{kTurnPixels * static_cast<float>(action.arg), 0.0f};
      still_ = 0;
      moveFrames_ = kTurnFrames;
      Press(in, from_, manager.modelGo->name());
      return true;
    }
    case Step::Choose: {
      Vec2 at;
      if (!PartOnScreen(manager, action.arg, at)) return false;
      gesture_ = Gesture::LongPress;
      after_ = kCameraSettle;
      Press(in, at, aimed_);
      return true;
    }
    case Step::Colour: {
      std::vector<PaletteCell*> cells = scene.FindObjectsOfType<PaletteCell>();
      if (cells.empty()) return false;
      PaletteCell* cell = cells[static_cast<size_t>(action.arg) % cells.size()];
      colours_.push_back(action.arg);
      std::sort(colours_.begin(), colours_.end());
      colours_.erase(std::unique(colours_.begin(), colours_.end()), colours_.end());
      gesture_ = Gesture::Tap;
      Press(in, ScreenCentre(*cell), cell->object().name());
      return true;
    }
    case Step::Stroke: {
      if (manager.currentPartId < 0) return false;
      if (!StrokeOnScreen(manager, action.arg, from_, to_)) return false;
      gesture_ = Gesture::Drag;
      still_ = kStillFrames;
      moveFrames_ = kSweepFrames;
      Press(in, from_, manager.currentPart()->object().name());
      ++strokes_;
      return true;
    }
    case Step::Back:
    case Step::Done:
    case Step::Reset: {
      if (!panel || !panel->object().activeInHierarchy()) return false;
      const Button* button =
          action.step == Step::Reset ? panel->reset.button.get() : panel->done.button.get();
      if (!button) return false;
      if (action.step == Step::Reset) ++resets_;
      if (action.step == Step::Back) after_ = kCameraSettle;
      if (action.step == Step::Done) after_ = kWinPanelSettle + after_;
      gesture_ = Gesture::Tap;
      Press(in, ScreenCentre(*button), button->object().name());
      return true;
    }
    case Step::WinDone: {
      // The win panel's Done button ends the stage; in a scene without a win panel the bot
      // does what that button does.
      const PanelWin* win = gui ? gui->panelWin.get() : nullptr;
      if (!win) {
        ModelPaintManager::Done();
        return true;
      }
      const Button* button = win->done.button.get();
      if (!win->object().activeInHierarchy() || !button) return false;
      pressedWinDone_ = true;
      gesture_ = Gesture::Tap;
      Press(in, ScreenCentre(*button), button->object().name());
      return true;
    }
  }
  return false;
}

bool PaintBot::Continue(InputSystem& in) {
  ++frame_;
  switch (gesture_) {
    case Gesture::Tap:
      if (frame_ >= kTapFrames) Release(in);
      return true;
    case Gesture::LongPress: {
      const ModelPaintManager* manager = manager_.get();
      if (manager && manager->currentPartId >= 0) {
        if (const PaintablePart* part = manager->currentPart()) {
          chosen_.push_back(part->object().name());
          if (std::find(partIds_.begin(), partIds_.end(), manager->currentPartId) == partIds_.end())
            partIds_.push_back(manager->currentPartId);
        }
        Release(in);
      } else if (frame_ >= kMaxLongPressFrames) {
        Release(in);
      }
      return true;
    }
    case Gesture::Drag: {
      const int moving = frame_ - still_;
      if (moving <= 0) return true;  // holding still
      if (moving <= moveFrames_) {
        const float t = static_cast<float>(moving) / static_cast<float>(moveFrames_);
        Move(in, from_ + (to_ - from_) * t);
      } else {
        Release(in);
      }
      return true;
    }
    case Gesture::None:
      break;
  }
  return false;
}

bool PaintBot::PartOnScreen(const ModelPaintManager& manager, int which, Vec2& at) {
  // The parts in the model's order, the first one a press reaches that the bot has not
  // painted yet; the second choice skips the first part chosen.
  for (size_t i = 0; i < manager.partRefs.size(); ++i) {
    const PaintablePart* part = manager.partRefs[i].part.get();
    if (!part) continue;
    if (which > 0 && !partIds_.empty() && partIds_.front() == static_cast<int>(i)) continue;
    const Collider* collider = part->GetComponent<Collider>();
    if (!collider || !OnScreen(collider->bounds().center, at)) continue;
    if (FirstPartHit(manager, at) == collider) {
      aimed_ = part->object().name();
      return true;
    }
  }
  return false;
}

bool PaintBot::StrokeOnScreen(const ModelPaintManager& manager, int which, Vec2& from,
                              Vec2& to) const {
  const PaintablePart* part = manager.currentPart();
  const Collider* collider = part ? part->GetComponent<Collider>() : nullptr;
  const Camera* cam = Camera::main();
  if (!collider || !cam) return false;
  // The part's outline on screen, from the corners of its bounds.
  const Bounds b = collider->bounds();
  Vec2 lo{1e9f}, hi{-1e9f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = b.center + b.extents * Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                    i & 4 ? 1.0f : -1.0f};
    Vec2 s;
    if (!OnScreen(corner, s)) return false;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  // The palette and the hint sit along the bottom of the screen: keep to what shows above them.
  lo.y = std::max(lo.y, kClearBelow * Screen::height());
  if (hi.y <= lo.y) return false;
  const Vec2 centre = (lo + hi) * 0.5f;
  const Vec2 size = hi - lo;
  const float row = 0.13f * static_cast<float>(which - 1);
  const uint32_t mask = Layers::Mask(manager.paintLayer);
  // Across the part, a little slanted, in a row of its own; closer in until both ends are on it.
  for (float reach = 0.32f; reach > 0.04f; reach *= 0.6f) {
    from = centre + size * Vec2{-reach, row - 0.03f};
    to = centre + size * Vec2{reach, row + 0.03f};
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(from), hit, 100.0f, mask) &&
        Physics::Raycast(cam->ScreenPointToRay(to), hit, 100.0f, mask))
      return true;
  }
  return false;
}

}  // namespace tf
