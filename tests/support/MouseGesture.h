#pragma once
// MouseGesture: a mouse press-drag-release fed to an engine's input as a player makes it, a
// frame at a time: pressed at the first point, moved through the rest one frame each, released
// at the last, then one more frame for what the release sets off. One point is a tap.
#include <vector>

#include "core/Vec.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/loop/Engine.h"

namespace tf {

inline void MouseGesture(Engine& engine, const std::vector<Vec2>& path) {
  using K = PointerEvent::Kind;
  const auto feed = [&engine](K kind, Vec2 p) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  };
  feed(K::Down, path.front());
  engine.Step();
  for (size_t i = 1; i < path.size(); ++i) {
    feed(K::Move, path[i]);
    engine.Step();
  }
  feed(K::Up, path.back());
  engine.Step();
  engine.Step();
}

}  // namespace tf
