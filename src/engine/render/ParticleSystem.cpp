// ParticleSystem: playing, emission and the per-frame simulation.
#include "engine/render/ParticleSystem.h"

#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderLists.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tf {

namespace {
constexpr float kGravity = 9.81f;
// What scene data may ask for: enough for any effect, small enough that a frame stays bounded.
constexpr double kMaxSeconds = 3600.0;
constexpr double kMaxDistance = 1.0e4;
constexpr double kMaxCount = 100000.0;
constexpr double kMinDuration = 0.01;
// Cycles one step may run through; a longer step skips the rest of its whole cycles.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
  using P = ParticleSystem;
  b.Field("duration", &P::duration)
      .Range(kMinDuration, kMaxSeconds)
      .Field("loop", &P::loop)
      .Field("playOnAwake", &P::playOnAwake)
      .Field("startLifetime", &P::startLifetime)
      .Range(0.0, kMaxSeconds)
      .Field("startSpeed", &P::startSpeed)
      .Range(-kMaxDistance, kMaxDistance)
      .Field("startSize", &P::startSize)
      .Range(0.0, kMaxDistance)
      .Field("startColor", &P::startColor)
      .Field("gravityModifier", &P::gravityModifier)
      .Range(-100.0, 100.0)
      .Field("maxParticles", &P::maxParticles)
      .Range(0.0, kMaxCount)
      .Field("rateOverTime", &P::rateOverTime)
      .Range(0.0, kMaxCount)
      .Field("bursts", &P::bursts)
      .Field("shape", &P::shape)
      .Field("randomSeed", &P::randomSeed)
      .Field("material", &P::material)
      .Op("Play", &P::PlayOp)
      .Op("Stop", &P::StopOp);
}

ParticleSystem::~ParticleSystem() {
  Unlist();
}

void ParticleSystem::OnEnable() {
  RenderLists::Of(scene()).Add(*this);
}

void ParticleSystem::OnDisable() {
  Unlist();
}

void ParticleSystem::Unlist() {
  if (listIndex_ >= 0) RenderLists::Of(scene()).Remove(*this);
}

void ParticleSystem::Awake() {
  // Room for the cap when the system wakes (a frame that makes or wakes objects): a system that
  // plays later, in any frame, then fills storage it already has.
  if (maxParticles > 0) particles_.reserve(static_cast<size_t>(maxParticles));
  if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  Simulate(static_cast<float>(scene().clock().deltaTime));
}

namespace {
// Every particle system on o and the objects below it, inactive ones included, depth first. No
// list is built: effects are stopped and played every frame, and that must not touch the heap.
template <typename F>
void ForEachSystemBelow(const SceneObject& o, F& fn) {
  for (const auto& c : o.components())
    if (auto* s = dynamic_cast<ParticleSystem*>(c.get())) fn(*s);
  for (const Transform* child : o.transform().children())
    ForEachSystemBelow(child->object(), fn);
}
}  // namespace

template <typename F>
void ParticleSystem::ForFamily(bool withChildren, F fn) {
  if (withChildren) {
    ForEachSystemBelow(object(), fn);
  } else {
    fn(*this);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& s) {
    if (s.playing_) return;
    s.playing_ = true;
    // Room for the cap at once: the particles of this play and later ones go in without the
    // list growing frame after frame.
    if (s.maxParticles > 0) s.particles_.reserve(static_cast<size_t>(s.maxParticles));
    s.emitting_ = true;
    s.time_ = 0.0f;
    s.emitCarry_ = 0.0f;
    s.rng_ = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(s.randomSeed) * 0x2545F4914F6CDD1Dull);
    if (s.rng_ == 0) s.rng_ = 1;
    // A burst at the very start fires with Play, so it is there in the same frame.
    s.EmitBursts(-1.0f, 0.0f);
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForFamily(withChildren, [behavior](ParticleSystem& s) {
    s.playing_ = false;
    s.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  bool alive = false;
  auto check = [&alive](const ParticleSystem& s) {
    alive = alive || s.playing_ || !s.particles_.empty();
  };
  ForEachSystemBelow(object(), check);
  return alive;
}

float ParticleSystem::Random01() {
  // xorshift64*: small, fast and the same on every platform.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

int ParticleSystem::Room() const {
  const long long room =
      static_cast<long long>(maxParticles) - static_cast<long long>(particles_.size());
  return room > 0 ? static_cast<int>(room) : 0;
}

void ParticleSystem::Emit(int count) {
  // Never more tries than the cap has room for, whatever count says.
  const int n = std::min(count, Room());
  for (int i = 0; i < n; ++i)
    EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec3 pos{0.0f};
  Vec3 dir{0.0f, 0.0f, 1.0f};
  switch (shape.type) {
    case ParticleShapeType::Sphere: {
      const float z = Random01() * 2.0f - 1.0f;
      const float a = Random01() * 2.0f * kPi;
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      pos = dir * (shape.radius * std::cbrt(Random01()));
      break;
    }
    case ParticleShapeType::Cone: {
      const float a = Random01() * 2.0f * kPi;
      const float f = std::sqrt(Random01());  // uniform over the base disc
      const Vec3 radial{std::cos(a), std::sin(a), 0.0f};
      pos = radial * (shape.radius * f);
      const float tilt = shape.angle * kDeg2Rad * f;
      dir = radial * std::sin(tilt) + Vec3{0.0f, 0.0f, std::cos(tilt)};
      break;
    }
    case ParticleShapeType::Box:
      pos = (Vec3{Random01(), Random01(), Random01()} - Vec3{0.5f}) * shape.boxSize;
      break;
  }
  const Transform& t = transform();
  Particle p;
  p.position = t.TransformPoint(pos);
  p.velocity = t.TransformDirection(dir) * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.startLifetime = startLifetime;
  p.remainingLifetime = startLifetime;
  if (p.remainingLifetime > 0.0f) particles_.push_back(p);
}

void ParticleSystem::Owe(float particles) {
  // Particles owed beyond the cap's room are dropped, so the count always fits an int.
  const float owed = emitCarry_ + particles;
  emitCarry_ = owed > 0.0f ? std::min(owed, static_cast<float>(Room()) + 1.0f) : 0.0f;
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move what is alive.
  const Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

  // Emit for this step of the cycle.
  if (emitting_ && dt > 0.0f) {
    float remaining = dt;
    // However short the cycle, a step runs through a bounded number of them: past
    // kMaxCyclesPerStep the rest of its whole cycles are taken at once (their rate emission
    // and one round of their bursts, as far as the cap has room), leaving the partial cycle.
    for (int cycles = 0; remaining > 0.0f && emitting_ && cycles < kMaxCyclesPerStep + 2;
         ++cycles) {
      if (cycles == kMaxCyclesPerStep && duration > 0.0f && remaining >= duration) {
        const float rest = std::fmod(remaining, duration);
        Owe(rateOverTime * (remaining - rest));
        EmitBursts(-1.0f, duration);
        remaining = rest;
        if (remaining <= 0.0f) break;
      }
      const float span = duration > 0.0f ? std::min(remaining, duration - time_) : remaining;
      const float from = time_;
      time_ += span;
      remaining -= span;
      EmitBursts(from, time_);
      Owe(rateOverTime * span);
      if (duration <= 0.0f || time_ >= duration) {
        if (loop && duration > 0.0f) {
          time_ = 0.0f;
          EmitBursts(-1.0f, 0.0f);  // the next cycle's opening burst
        } else {
          emitting_ = false;
        }
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleShape::Describe(TypeBuilder<ParticleShape>& b) {
  b.Field("type", &ParticleShape::type)
      .Field("radius", &ParticleShape::radius)
      .Range(0.0, 1.0e4)
      .Field("angle", &ParticleShape::angle)
      .Range(0.0, 180.0)
      .Field("boxSize", &ParticleShape::boxSize)
      .Range(0.0, 1.0e4);
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& b) {
  b.Field("time", &ParticleBurst::time)
      .Range(0.0, 3600.0)
      .Field("count", &ParticleBurst::count)
      .Range(0.0, 100000.0);
}

}  // namespace tf
