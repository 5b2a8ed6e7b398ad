#pragma once
// Forward declarations of the cameras layer.
namespace tf {
class Screen;
class Camera;
enum class CameraClearFlags;
class VirtualCamera;
class CameraDirector;
enum class CameraBlendStyle;
struct CameraState;
class CameraList;
}  // namespace tf
