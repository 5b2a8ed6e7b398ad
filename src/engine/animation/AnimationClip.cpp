/*
 * Turns keyframe lists into values at a given time, and maps property names to the enumeration and
 * back. The samplers share one scheme: a time outside the keys gives the first or last key, and
 * one between them goes through SegmentStart to find the segment to evaluate. They read the first
 * key without checking, so callers must rule out empty lists, and KeysInOrder tests the ordering
 * that the binary search relies on.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeBuilder.h"

namespace tf {

namespace {

struct PropertyNameEntry {
  const char* name;
  AnimatedProperty property;
};
constexpr PropertyNameEntry kPropertyNames[] = {
    {"localPosition", AnimatedProperty::LocalPosition},
    {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
    {"localRotation", AnimatedProperty::LocalRotation},
    {"localScale", AnimatedProperty::LocalScale},
    {"active", AnimatedProperty::Active},
};

// Index of the key that starts the segment holding time; keys.front().time <= time <
// keys.back().time is assumed.
size_t SegmentStart(const std::vector<Keyframe>& keys, float time) {
  // Finds the first key later than time, so among keys with equal times the last one starts the
  // segment. With keys at 0, 1, 1, 2 and time 1 this points at index 3 and the result is 2, the
  // value after the jump. The assumed range keeps the subtraction from going below zero.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  return static_cast<size_t>(after - keys.begin()) - 1;
}

// Automatic tangent of one component at key i (see the header): the slope through the
// neighbours, zero at peaks, dips and the ends, limited to keep the curve monotone.
float AutoTangent(const std::vector<Keyframe>& keys, size_t i, int c) {
  if (i == 0 || i + 1 >= keys.size()) return 0.0f;
  const Keyframe& a = keys[i - 1];
  const Keyframe& k = keys[i];
  const Keyframe& b = keys[i + 1];
  const float h0 = k.time - a.time;
  const float h1 = b.time - k.time;
  // Also keeps the slope divisions below from dividing by zero.
  if (h0 <= 0.0f || h1 <= 0.0f) return 0.0f;  // a jump on either side
  const float s0 = (k.value[c] - a.value[c]) / h0;
  const float s1 = (b.value[c] - k.value[c]) / h1;
  // Slopes of opposite sign mean a peak or dip; a zero product also catches a level neighbour, so
  // plateaus stay flat.
  if (s0 * s1 <= 0.0f) return 0.0f;
  const float m = (b.value[c] - a.value[c]) / (b.time - a.time);
  // Keys (0, 0), (1, 1), (2, 10) as time and value give slopes 1 and 9 and a mean of 5; the limit
  // of 3 wins, which keeps the first segment from overshooting.
  const float limit = 3.0f * std::min(std::fabs(s0), std::fabs(s1));
  return std::clamp(m, -limit, limit);
}

// Blends from p0 to p1 as u runs from 0 to 1. The tangents are slopes per second, so they are
// multiplied by the segment length h to match u.
float Hermite(float p0, float p1, float m0, float m1, float h, float u) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * h * m0 + (-2 * u3 + 3 * u2) * p1 +
         (u3 - u2) * h * m1;
}

}  // namespace

std::optional<AnimatedProperty> PropertyFromName(std::string_view name) {
  for (const PropertyNameEntry& e : kPropertyNames)
    if (name == e.name) return e.property;
  return std::nullopt;
}

// A value without a table entry gives an empty string, not null.
const char* PropertyName(AnimatedProperty property) {
  for (const PropertyNameEntry& e : kPropertyNames)
    if (e.property == property) return e.name;
  return "";
}

// A positive length wins even when it is shorter than the keys. Otherwise the last key of each
// curve is taken as its latest, which holds only for ordered keys; without keys the result is 0.
float AnimationClip::Duration() const {
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const AnimationCurve& c : curves)
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
  return last;
}

// Equal times pass because the comparison is strict. An empty list passes too, so emptiness needs
// its own check.
bool KeysInOrder(const std::vector<Keyframe>& keys) {
  return std::is_sorted(keys.begin(), keys.end(),
                        [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Vec3 SampleVector(const std::vector<Keyframe>& keys, float time) {
  if (time < keys.front().time) return keys.front().value;
  // The >= guarantees that keys[i + 1] exists below, and means a single key never reaches the
  // segment code.
  if (time >= keys.back().time) return keys.back().value;
  const size_t i = SegmentStart(keys, time);
  const Keyframe& a = keys[i];
  const Keyframe& b = keys[i + 1];
  const float h = b.time - a.time;  // > 0: a.time <= time < b.time
  const float u = (time - a.time) / h;
  if (a.interpolation == KeyInterpolation::Linear) return LerpUnclamped(a.value, b.value, u);
  Vec3 out;
  for (int c = 0; c < 3; ++c) {
    // Tangents are worked out per component, so x can flatten at its peak while y keeps moving.
    out[c] =
        Hermite(a.value[c], b.value[c], AutoTangent(keys, i, c), AutoTangent(keys, i + 1, c), h, u);
  }
  return out;
}

Quat SampleRotation(const std::vector<Keyframe>& keys, float time) {
  if (time < keys.front().time) return Euler(keys.front().value);
  if (time >= keys.back().time) return Euler(keys.back().value);
  const size_t i = SegmentStart(keys, time);
  const Keyframe& a = keys[i];
  const Keyframe& b = keys[i + 1];
  float u = (time - a.time) / (b.time - a.time);
  // Only the blend factor is eased, with no tangents from neighbouring keys, so the rotation slows
  // to rest at both ends of a smooth segment.
  if (a.interpolation == KeyInterpolation::Smooth) u = SmoothStep(0.0f, 1.0f, u);
  return Slerp(Euler(a.value), Euler(b.value), u);
}

bool SampleActive(const std::vector<Keyframe>& keys, float time) {
  if (time < keys.front().time) return keys.front().active;
  if (time >= keys.back().time) return keys.back().active;
  return keys[SegmentStart(keys, time)].active;
}

void Keyframe::Describe(TypeBuilder<Keyframe>& b) {
  b.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("active", &Keyframe::active)
      .Field("interpolation", &Keyframe::interpolation);
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& b) {
  b.Field("path", &AnimationCurve::path)
      .Field("property", &AnimationCurve::property)
      .Field("keys", &AnimationCurve::keys);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& b) {
  b.Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("wrapMode", &AnimationClip::wrapMode)
      .Field("curves", &AnimationClip::curves);
}

}  // namespace tf
