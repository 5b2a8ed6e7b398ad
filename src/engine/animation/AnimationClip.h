#pragma once
// Keyframed transform clips: the scene data an Animator plays, and how a curve is sampled.
//
// Sections: enumerations (with their scene-data names); keyframes, curves and clips (scene-data
// records); sampling.
//
// A curve drives one property of one object below the animator: `path` names the object
// relative to the animator's own ("" itself, "Lid" the child named Lid, "a/b" nested) and
// `property` is one of the names in PropertyFromName. Keys must be in ascending time order
// (equal times make a jump).
//
// Interpolation belongs to the segment that starts at a key:
//   Linear  straight blend to the next key.
//   Smooth  cubic Hermite with automatic tangents: at an inner key the tangent is the slope
//           through its two neighbours, flattened to zero where the key is a peak or a dip and
//           limited so the curve never overshoots (monotone cubic); first and last keys are
//           flat. So a two-key smooth segment is exactly a smoothstep, and a smooth curve
//           never leaves the range of the keys around it.
// Rotation curves hold Euler angles in degrees. "localEulerAngles" blends the three angles;
// "localRotation" blends the keys' rotations spherically (shortest path), eased with a
// smoothstep on smooth segments. "active" curves step: each key holds until the next one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Quat.h"
#include "core/Vec.h"
#include "engine/data/Enum.h"
#include "engine/types/TypeDesc.h"

namespace tf {

// --- Enumerations ---

// What happens when playback reaches the clip's length.
enum class WrapMode {
  Once,          // holds the last pose and stops playing
  Loop,          // starts over from the beginning
  ClampForever,  // holds the last pose and keeps playing
};

enum class KeyInterpolation { Linear, Smooth };

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale, Active };

// Scene data writes the two enumerations by name ("Once", "Loop", "ClampForever"; "Linear",
// "Smooth").
template <>
struct EnumNames<WrapMode> {
  static constexpr EnumEntry<WrapMode> entries[] = {
      {WrapMode::Once, "Once"}, {WrapMode::Loop, "Loop"}, {WrapMode::ClampForever, "ClampForever"}};
};
template <>
struct EnumNames<KeyInterpolation> {
  static constexpr EnumEntry<KeyInterpolation> entries[] = {{KeyInterpolation::Linear, "Linear"},
                                                            {KeyInterpolation::Smooth, "Smooth"}};
};

// "localPosition", "localEulerAngles", "localRotation", "localScale", "active"; nothing for an
// unknown name.
std::optional<AnimatedProperty> PropertyFromName(std::string_view name);
const char* PropertyName(AnimatedProperty property);

// --- Scene-data records ---

struct Keyframe {
  float time = 0;
  Vec3 value{0.0f};     // position, scale or Euler angles in degrees
  bool active = false;  // for "active" curves
  KeyInterpolation interpolation = KeyInterpolation::Linear;

  static void Describe(TypeBuilder<Keyframe>& b);
};

struct AnimationCurve {
  std::string path;
  std::string property;
  std::vector<Keyframe> keys;

  static void Describe(TypeBuilder<AnimationCurve>& b);
};

struct AnimationClip {
  std::string name;
  // Seconds; 0 or less means "up to the last key of any curve".
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationCurve> curves;

  // The length playback uses.
  float Duration() const;

  static void Describe(TypeBuilder<AnimationClip>& b);
};

// --- Sampling (keys in ascending time order, at least one key) ---

// Before the first key the first value, after the last key the last value.
Vec3 SampleVector(const std::vector<Keyframe>& keys, float time);
// Rotation curves sampled as rotations (the "localRotation" blend).
Quat SampleRotation(const std::vector<Keyframe>& keys, float time);
// The `active` of the last key at or before time (the first key's before it).
bool SampleActive(const std::vector<Keyframe>& keys, float time);
bool KeysInOrder(const std::vector<Keyframe>& keys);

}  // namespace tf
