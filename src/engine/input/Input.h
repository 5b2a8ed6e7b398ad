#pragma once
// Input: what game code reads about the pointer this frame.
//   GetMouseButton(0) / GetMouseButtonDown(0) / GetMouseButtonUp(0): the primary pointer (the
//     mouse's left button or the first touch) held, pressed this frame, released this frame
//   mousePosition(): pixels, origin bottom-left (z is 0)
//   GetAxis("Mouse X") / GetAxis("Mouse Y"): pointer movement this frame in pixels x 0.1
//   touches(), touchCount(), GetTouch(i): the touch list in the platform's order
// It reads the running engine's input system (InputSystem::Current()); with no engine running
// nothing is held and there are no touches.
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"

namespace tf {

class Input {
 public:
  static constexpr float kAxisPerPixel = 0.1f;

  static bool GetMouseButton(int button) {
    return button == 0 && InputSystem::Current().pointerHeld();
  }
  static bool GetMouseButtonDown(int button) {
    return button == 0 && InputSystem::Current().pointerPressedThisFrame();
  }
  static bool GetMouseButtonUp(int button) {
    return button == 0 && InputSystem::Current().pointerReleasedThisFrame();
  }
  static Vec3 mousePosition() {
    const Vec2 p = InputSystem::Current().pointerPosition();
    return {p.x, p.y, 0.0f};
  }
  // "Mouse X" and "Mouse Y"; any other name reads 0.
  static float GetAxis(std::string_view name) {
    const Vec2 d = InputSystem::Current().pointerDelta() * kAxisPerPixel;
    if (name == "Mouse X") return d.x;
    if (name == "Mouse Y") return d.y;
    return 0.0f;
  }
  static const std::vector<Touch>& touches() { return InputSystem::Current().touches(); }
  static int touchCount() { return static_cast<int>(touches().size()); }
  // An out-of-range index gives a default touch.
  static Touch GetTouch(int index) {
    const auto& t = touches();
    return index >= 0 && index < touchCount() ? t[static_cast<size_t>(index)] : Touch{};
  }
};

}  // namespace tf
