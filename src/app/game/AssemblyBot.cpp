#include "app/game/AssemblyBot.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "assembly/AssemblyManager.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "assembly/ToyPartsAssembly.h"
#include "engine/cameras/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace tf {

namespace {
// The slide-in of a group takes about 0.54 s and its hop wave a third of a second per part.
constexpr float kSlideSeconds = 0.6f;
constexpr float kWavePerPart = 1.0f / 3.0f;

Transform* GroupRoot(const AssemblyManager& manager, int32_t group) {
  // "Group <n>", spelt into a buffer on the stack: the bot looks a group up every time one
  // arrives, in the middle of play.
  char name[32] = "Group ";
  const auto end = std::to_chars(name + 6, name + sizeof name, group).ptr;
  const std::string_view wanted(name, static_cast<size_t>(end - name));
  for (Transform* child : manager.transform().children())
    if (child->object().name() == wanted) return child;
  return nullptr;
}
}  // namespace

void AssemblyBot::Reset() {
  manager_ = {};
  group_ = -1;
  inPlace_.clear();
  inPlace_.reserve(kPartsReserved);
  dragged_ = {};
  draggedId_ = -1;
  awaitingResult_ = false;
}

void AssemblyBot::Settle(const AssemblyManager& manager) {
  group_ = manager.activeGroup;
  const Transform* root = GroupRoot(manager, group_);
  const float parts = root ? static_cast<float>(root->childCount()) : 0.0f;
  nextMoveTime_ = Time::timeAsDouble() + kSlideSeconds + kWavePerPart * parts + kGroupSettle;
}

bool AssemblyBot::Feed(InputSystem& in, Scene& scene, float pause) {
  AssemblyManager* manager = scene.FindObjectOfType<AssemblyManager>();
  if (!manager || !manager->enabled() || !manager->assemblyData) return false;
  if (manager_.get() != manager) {
    Reset();
    manager_ = manager;
    inPlace_.push_back(manager->assemblyData->rootIdx);
  }

  // A drag in progress: slide the finger towards the stand, rest, lift.
  if (draggedId_ >= 0 && !awaitingResult_) {
    ++frame_;
    const float t = std::min(1.0f, static_cast<float>(frame_) / kDragFrames);
    const Vec2 at = from_ + (to_ - from_) * t;
    if (frame_ <= kDragFrames + kRestFrames) {
      EmitBotMove(in, output_, {PointerEvent::Kind::Move, PointerEvent::Source::Touch, 0, at});
    } else {
      EmitBotMove(in, output_, {PointerEvent::Kind::Up, PointerEvent::Source::Touch, 0, at});
      awaitingResult_ = true;
      // A refused part hops back in about 0.55 s; wait that long before judging.
      nextMoveTime_ = Time::timeAsDouble() + 0.6f + pause * 0.5f;
    }
    return true;
  }
  if (Time::timeAsDouble() < nextMoveTime_) return false;

  if (awaitingResult_) {
    // An accepted part loses its drag handle at the end of its drop frame.
    if (!dragged_) {
      inPlace_.push_back(draggedId_);
    } else {
      ++refused_;
    }
    awaitingResult_ = false;
    draggedId_ = -1;
    dragged_ = {};
    nextMoveTime_ = Time::timeAsDouble() + kBetweenDrags + pause * 0.5f;
    return false;
  }

  if (manager->activeGroup != group_) {
    Settle(*manager);
    return false;
  }

  bool parentMissing = false;
  ToyPart* part = PickPart(*manager, parentMissing);
  Vec2 at, zone;
  if (!part || !AimAt(*part, at) || !ZoneOnScreen(zone)) return false;
  if (parentMissing) showedRefusal_ = true;
  dragged_ = part;
  draggedId_ = part->id;
  frame_ = 0;
  from_ = at;
  to_ = zone;
  // The press aims at the part; the slide to the stand is a path of bare points.
  EmitBotMove(in, output_, {PointerEvent::Kind::Move, PointerEvent::Source::Touch, 0, at},
              part->name());
  EmitBotMove(in, output_, {PointerEvent::Kind::Down, PointerEvent::Source::Touch, 0, at},
              part->name());
  ++drags_;
  return true;
}

bool AssemblyBot::ParentInPlace(const AssemblyManager& manager, int32_t id) const {
  const auto& parts = manager.assemblyData->parts;
  if (id < 0 || id >= static_cast<int32_t>(parts.size())) return false;
  for (int32_t parent : parts[static_cast<size_t>(id)].parentIds)
    if (std::find(inPlace_.begin(), inPlace_.end(), parent) != inPlace_.end()) return true;
  return false;
}

ToyPart* AssemblyBot::PickPart(const AssemblyManager& manager, bool& parentMissing) {
  Transform* root = GroupRoot(manager, manager.activeGroup);
  if (!root || !root->object().activeInHierarchy()) return nullptr;
  ToyPart* ready = nullptr;
  ToyPart* early = nullptr;
  for (Transform* child : root->children()) {
    ToyPart* part = child->object().GetComponent<ToyPart>();
    if (!part || !part->started()) continue;
    if (ParentInPlace(manager, part->id)) {
      if (!ready) ready = part;
    } else if (!early) {
      early = part;
    }
  }
  // Once, reach for a part too early, as a player new to the toy would.
  if (early && !showedRefusal_) {
    parentMissing = true;
    return early;
  }
  return ready;
}

bool AssemblyBot::AimAt(const ToyPart& part, Vec2& screen) {
  const Camera* cam = Camera::main();
  const Collider* c = part.GetComponent<Collider>();
  if (!cam || !c) return false;
  const Vec3 p = cam->WorldToScreenPoint(c->bounds().center);
  if (p.z <= 0) return false;
  screen = Vec2{p.x, p.y};
  RaycastHit hit;
  // Another part in front would take the press; wait for a clear view.
  return Physics::Raycast(cam->ScreenPointToRay(screen), hit) && hit.collider == c;
}

bool AssemblyBot::ZoneOnScreen(Vec2& screen) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  // Just above the stand, well inside the zone's capsule (centred a unit above the zone's
  // origin, with a radius of one), where a player puts a part down.
  const ToyDropZone* zone = ToyDropZone::self.get();
  if (!zone) return false;
  const Vec3 p = cam->WorldToScreenPoint(zone->transform().TransformPoint(Vec3{0, 0.45f, 0}));
  if (p.z <= 0) return false;
  screen = Vec2{p.x, p.y};
  return true;
}

}  // namespace tf
