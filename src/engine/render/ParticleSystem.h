#pragma once
// ParticleSystem: emits and simulates simple particles that a device draws as camera-facing
// quads with the system's material.
//
// Sections: settings (scene data); playing; simulation state.
//
// - Play starts a cycle of `duration` seconds (looping when `loop`): bursts fire when the cycle
//   passes their time, and `rateOverTime` particles are emitted per second.
// - isPlaying is true from Play while it is emitting within its duration (or looping) or any
//   particle it emitted is still alive; Stop ends emitting at once and isPlaying with it (the
//   live particles finish their lives unless Stop is asked to clear them).
// - Each particle starts with startLifetime, startSpeed along the shape's direction, startSize
//   and startColor as they are when it is emitted, and falls with gravityModifier x 9.81.
// - The simulation is deterministic: each Play seeds its random numbers from randomSeed.
// - Particles are simulated in world space, once per frame in the system's per-frame step.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Vec.h"
#include "engine/data/Enum.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace tf {

enum class ParticleShapeType { Sphere, Cone, Box };

template <>
struct EnumNames<ParticleShapeType> {
  static constexpr EnumEntry<ParticleShapeType> entries[] = {{ParticleShapeType::Sphere, "Sphere"},
                                                             {ParticleShapeType::Cone, "Cone"},
                                                             {ParticleShapeType::Box, "Box"}};
};

// Where particles start and which way they go, in the system's local space.
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1.0f;  // sphere and cone base
  float angle = 25.0f;  // cone: degrees between +z and the rim direction
  Vec3 boxSize{1.0f};   // box: particles start inside it and go along +z
  static void Describe(TypeBuilder<ParticleShape>& b);
};

// count particles at once when the cycle passes time (seconds from the cycle's start).
struct ParticleBurst {
  float time = 0.0f;
  int count = 30;
  static void Describe(TypeBuilder<ParticleBurst>& b);
};

struct Particle {
  Vec3 position{0.0f};  // world space
  Vec3 velocity{0.0f};
  Color color = colors::white;
  float size = 1.0f;
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
 public:
  // --- Settings (scene data) ---
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = colors::white;
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  uint32_t randomSeed = 1;
  std::shared_ptr<Material> material;  // what the particles are drawn with

  static void Describe(TypeBuilder<ParticleSystem>& b);

  // --- Playing ---
  // Starts (or restarts, when stopped) a cycle; does nothing while already playing. With
  // children, systems on descendant objects play too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Play() and Stop() as operations scene data can bind to.
  void PlayOp() { Play(); }
  void StopOp() { Stop(); }
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Playing, or any particle alive (here or, with children, below).
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle.
  float time() const { return time_; }

  // --- Simulation state ---
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances by dt seconds: ages and moves particles, then emits. Update calls it with the
  // frame's game-time delta.
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  friend class RenderLists;  // lists it in its scene while it is enabled
  // Calls fn with this system, or with every system on this object and below it.
  template <typename F>
  void ForFamily(bool withChildren, F fn);
  void EmitOne();
  // Particles the cap still has room for.
  int Room() const;
  float Random01();
  void EmitBursts(float from, float to);
  // Adds to the particles the rate owes and emits the whole ones.
  void Owe(float particles);
  void Unlist();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  uint64_t rng_ = 1;
  int listIndex_ = -1;
};

}  // namespace tf
