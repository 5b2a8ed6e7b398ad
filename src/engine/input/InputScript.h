#pragma once
// InputScript: pointer input planned frame by frame, for tests, scripted QA runs and the
// autoplay bot. Each step presses, moves or releases the mouse or a finger at a screen point or
// over a named object (the centre of an interface element laid out on the screen, or else the
// point where the main camera sees the object's collider, or its position when it has none), on
// a chosen frame. Steps are fed to the input system when that
// frame samples input, exactly as a platform would have delivered them.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace tf {

class SceneObject;

struct ScriptedPointer {
  uint64_t frame = 0;  // the frame count at which it is delivered (the first frame is 1)
  PointerEvent::Kind kind = PointerEvent::Kind::Move;
  PointerEvent::Source source = PointerEvent::Source::Mouse;
  int id = 0;
  std::optional<Vec2> position;  // a screen point, or...
  std::string objectName;        // ...the object to aim at (a name or a path "a/b")
};

class InputScript {
 public:
  InputScript() = default;
  ~InputScript() { Detach(); }
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  void Add(ScriptedPointer step) { steps_.push_back(std::move(step)); }
  // Starts feeding the input system (the running engine's unless given), through the same
  // Feed a platform window uses; steps of frames already past are delivered at once.
  void Attach();
  void Attach(InputSystem& input);
  void Detach() { feeder_.Disconnect(); }
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<ScriptedPointer>& steps() const { return steps_; }

  // Where the main camera sees the named object, in pixels; logs an error and returns nothing
  // when there is no such active object, no main camera, or it is behind the camera.
  static std::optional<Vec2> ScreenPointOf(std::string_view objectName);
  // The same, without logging: on failure returns nothing and sets why.
  static std::optional<Vec2> ScreenPointOf(std::string_view objectName, std::string& why);
  static std::optional<Vec2> ScreenPointOf(const SceneObject& object, std::string& why);

  // Where an interface element laid out on the screen is, in pixels; nothing for any other
  // object. The interface layer installs it (AttachUi), as input knows nothing of layouts.
  using ScreenElementFinder = std::optional<Vec2> (*)(const SceneObject& object);
  static void SetScreenElementFinder(ScreenElementFinder finder);

 private:
  void Feed(InputSystem& in);
  std::vector<ScriptedPointer> steps_;
  size_t next_ = 0;
  InputFeederConnection feeder_;
};

}  // namespace tf
