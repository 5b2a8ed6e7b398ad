#pragma once
// Forward declarations of the animation service.
namespace tf {
enum class WrapMode;
enum class KeyInterpolation;
enum class AnimatedProperty;
struct Keyframe;
struct AnimationCurve;
struct AnimationClip;
class Animator;
}  // namespace tf
