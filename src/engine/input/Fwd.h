#pragma once
// Forward declarations of the input layer.
namespace tf {
class Input;
class InputSystem;
class InputFeederConnection;
class InputScript;
class PointerEvents;
struct PointerEvent;
struct PointerHit;
struct Touch;
struct ScriptedPointer;
enum class TouchPhase;
}  // namespace tf
