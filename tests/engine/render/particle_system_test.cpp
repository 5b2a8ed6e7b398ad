// Particle systems: playing over their duration and the particles' lifetimes, start values on
// emitted particles, bursts, determinism, and templates copied with every setting.
#include <gtest/gtest.h>

#include <climits>

#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace tf {
namespace {

// Gives each test its own engine and stopped, empty particle systems in its scene. Tests set
// fields, call Play or Emit, then move time on either through engine frames with RunFor or on one
// system with Simulate, and read back counts and particles.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem* Make(const char* name = "Sparks") {
    auto* ps = engine.scene().CreateObject(name)->AddComponent<ParticleSystem>();
    // AddComponent already starts the system with default settings, so it is stopped and cleared;
    // particles emitted before a test sets its values would spoil the counts.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);  // playOnAwake is on
    return ps;
  }
  // Steps frames (1/60 s each) until about `seconds` of game time have passed.
  void RunFor(double seconds) { engine.Run(static_cast<int>(seconds * 60.0 + 0.5)); }
  Engine engine;
};

TEST_F(ParticleSystemTest, PlaysWhileEmittingAndUntilTheLastParticleDies) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 1.0f;
  ps->startLifetime = 0.5f;
  ps->rateOverTime = 20.0f;
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  RunFor(0.5);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
  RunFor(0.6);  // 1.1 s: the cycle is over, particles from its end are still alive
  EXPECT_FALSE(ps->isEmitting());
  // Two separate states: emission ends with the cycle at 1.0 s, but playing lasts while particles
  // live. The last one can live until about 1.5 s.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  RunFor(0.5);  // 1.6 s: the last particle (emitted by 1.0 s) lived 0.5 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysUntilStopped) {
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->duration = 0.5f;
  ps->startLifetime = 0.2f;
  ps->Play();
  RunFor(3.0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());

  ps->Stop();
  // Stop differs from a cycle running out: isPlaying turns false although particles remain, and
  // IsAlive is what still reports them.
  EXPECT_FALSE(ps->isPlaying()) << "stopping ends playing at once";
  const int alive = ps->particleCount();
  EXPECT_GT(alive, 0) << "live particles finish their lives";
  EXPECT_TRUE(ps->IsAlive());
  RunFor(0.3);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  RunFor(0.1);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireWhenTheCyclePassesTheirTime) {
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->duration = 1.0f;
  ps->startLifetime = 0.25f;
  ps->rateOverTime = 0.0f;
  ps->bursts = {{0.0f, 7}, {0.5f, 3}};
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 7) << "a burst at the start is there with Play";
  RunFor(0.4);
  EXPECT_EQ(ps->particleCount(), 0);
  // 24 and 9 frames make 0.55 s: past the burst at 0.5 and within its particles' 0.25 s. Another
  // 30 frames reach 1.05 s, where those 3 are gone and the next cycle has fired its 7.
  RunFor(0.15);
  EXPECT_EQ(ps->particleCount(), 3);
  RunFor(0.5);  // next cycle, past its start
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, ParticlesTakeTheStartValuesOfTheirMomentOfEmission) {
  ParticleSystem* ps = Make();
  ps->startColor = colors::red;
  ps->startSize = 0.3f;
  ps->startSpeed = 2.0f;
  // Longer than the test, so no particle dies and the first reds indices stay those emitted before
  // the colour change.
  ps->startLifetime = 10.0f;
  ps->rateOverTime = 30.0f;
  ps->Play();
  RunFor(0.5);
  const int reds = ps->particleCount();
  ASSERT_GT(reds, 0);
  ps->startColor = colors::blue;
  RunFor(0.5);
  ASSERT_GT(ps->particleCount(), reds);
  for (int i = 0; i < ps->particleCount(); ++i) {
    const Particle& p = ps->particles()[static_cast<size_t>(i)];
    EXPECT_EQ(p.color, i < reds ? colors::red : colors::blue) << i;
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    // Holds because gravity is off by default; it would change the speed during the run.
    EXPECT_NEAR(Length(p.velocity), 2.0f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownInWorldSpace) {
  ParticleSystem* ps = Make();
  ps->transform().SetPosition({1, 2, 3});
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->shape.type = ParticleShapeType::Box;
  // A zero box and no start speed put the particle exactly at the object, at rest, so its motion
  // comes from gravity alone.
  ps->shape.boxSize = Vec3{0.0f};
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_EQ(ps->particles()[0].position, Vec3(1, 2, 3));
  ps->Simulate(0.5f);
  // Half a second at 9.81 gives -4.905. The height is checked loosely because the fall depends on
  // how the step is integrated.
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-4f);
  EXPECT_LT(ps->particles()[0].position.y, 2.0f);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto positions = [&](uint32_t seed) {
    ParticleSystem* ps = Make();
    ps->shape.type = ParticleShapeType::Sphere;
    // The seed is set before Play because Play emits the burst at time 0, drawing random numbers.
    ps->randomSeed = seed;
    ps->bursts = {{0.0f, 20}};
    ps->Play();
    ps->Simulate(0.1f);
    std::vector<Vec3> out;
    for (const Particle& p : ps->particles())
      out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleSystemTest, InstancesCopyEverySettingAndPlayOnAwake) {
  SceneObject* templ = engine.scene().CreateObject("Burst", &engine.scene().templateRoot());
  auto* t = templ->AddComponent<ParticleSystem>();
  t->duration = 2.5f;
  t->loop = false;
  // Also the default, so copying it is proved further down, where the template is set to false.
  t->playOnAwake = true;
  t->startLifetime = 0.75f;
  t->startSpeed = 3.5f;
  t->startSize = 0.2f;
  t->startColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
  t->gravityModifier = 0.5f;
  t->maxParticles = 77;
  t->rateOverTime = 12.0f;
  t->bursts = {{0.0f, 5}, {1.0f, 9}};
  t->shape = {ParticleShapeType::Sphere, 0.4f, 10.0f, Vec3{1, 2, 3}};
  t->randomSeed = 99;
  t->material = Material::Create(Shader::Create("Test/Particle", {}));

  ParticleSystem* c = engine.scene().Instantiate(*t);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->duration, 2.5f);
  EXPECT_FALSE(c->loop);
  EXPECT_TRUE(c->playOnAwake);
  EXPECT_EQ(c->startLifetime, 0.75f);
  EXPECT_EQ(c->startSpeed, 3.5f);
  EXPECT_EQ(c->startSize, 0.2f);
  EXPECT_EQ(c->startColor, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(c->gravityModifier, 0.5f);
  EXPECT_EQ(c->maxParticles, 77);
  EXPECT_EQ(c->rateOverTime, 12.0f);
  ASSERT_EQ(c->bursts.size(), 2u);
  EXPECT_EQ(c->bursts[1].time, 1.0f);
  EXPECT_EQ(c->bursts[1].count, 9);
  EXPECT_EQ(c->shape.type, ParticleShapeType::Sphere);
  EXPECT_EQ(c->shape.radius, 0.4f);
  EXPECT_EQ(c->shape.angle, 10.0f);
  EXPECT_EQ(c->shape.boxSize, Vec3(1, 2, 3));
  EXPECT_EQ(c->randomSeed, 99u);
  EXPECT_EQ(c->material, t->material);

  EXPECT_FALSE(t->isPlaying()) << "a template under the hidden root never plays";
  EXPECT_TRUE(c->isPlaying()) << "the instance plays on awake";
  // Just the burst at time 0: no frame has run yet, so neither the rate nor the burst at 1 s has
  // added to it.
  EXPECT_EQ(c->particleCount(), 5);

  t->playOnAwake = false;
  ParticleSystem* quiet = engine.scene().Instantiate(*t);
  EXPECT_FALSE(quiet->isPlaying());
  quiet->Play();
  EXPECT_TRUE(quiet->isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  ParticleSystem* root = Make("Root");
  SceneObject* child = engine.scene().CreateObject("Child", &root->transform());
  auto* sub = child->AddComponent<ParticleSystem>();
  // The child started on awake by itself, so it is stopped first; otherwise Play on the root would
  // prove nothing.
  sub->Stop();
  root->Play();
  EXPECT_TRUE(sub->isPlaying());
  root->Stop();
  EXPECT_FALSE(sub->isPlaying());
  root->Play(false);
  EXPECT_FALSE(sub->isPlaying());
}

TEST_F(ParticleSystemTest, ExtremeSettingsStayWithinTheCapAndEveryStepEnds) {
  // set is a function pointer, which the lambdas convert to because they capture nothing. With a
  // duration of 1e-10 one frame of 1/60 s spans about 167 million cycles, so stepping through them
  // one at a time would take far too long.
  struct Case {
    const char* name;
    void (*set)(ParticleSystem&);
    bool fills;  // emits up to the cap within the run
  } cases[] = {
      {"a looping cycle far shorter than a frame", [](ParticleSystem& p) { p.duration = 1e-10f; },
       true},
      {"an emission rate near the float limit", [](ParticleSystem& p) { p.rateOverTime = 3e38f; },
       true},
      {"a burst of the largest int",
       [](ParticleSystem& p) {
         p.bursts = {{0.0f, INT_MAX}};
       },
       true},
      {"a negative burst",
       [](ParticleSystem& p) {
         p.bursts = {{0.0f, -5}};
       },
       false},
      {"a negative cap", [](ParticleSystem& p) { p.maxParticles = -3; }, false},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = Make(c.name);
    ps->loop = true;
    ps->duration = 1.0f;
    ps->startLifetime = 10.0f;
    ps->rateOverTime = 1.0f;
    ps->maxParticles = 50;
    // Applied after the common values, so each case overrides the one it is about, and before
    // Play, which fires the burst at time 0.
    c.set(*ps);
    ps->Play();
    for (int frame = 0; frame < 30; ++frame) {
      ps->Simulate(1.0f / 60.0f);
      // A cap of -3 counts as 0 here. The assertion is fatal, so the first step over the cap ends
      // the test.
      ASSERT_LE(ps->particleCount(), std::max(ps->maxParticles, 0)) << c.name;
    }
    ps->Simulate(100.0f);  // one very long step
    EXPECT_LE(ps->particleCount(), std::max(ps->maxParticles, 0)) << c.name;
    // Particles live 10 s, so after the 100 s step the earlier ones are gone and the cap has to be
    // filled again.
    if (c.fills) {
      EXPECT_EQ(ps->particleCount(), 50) << c.name;
    }
    EXPECT_TRUE(ps->isEmitting()) << c.name << ": a looping system goes on";
    engine.scene().Destroy(&ps->object());
  }
}

TEST_F(ParticleSystemTest, SceneDataOutsideEachSettingsRangeIsRefusedWithItsPath) {
  // The loader finds component types by registered name, so this comes before the first
  // LoadSceneText.
  ComponentRegistry::Get().Register<ParticleSystem>("ParticleSystem");
  const AssetStore store{std::filesystem::path(TF_TEST_DATA_DIR) / "scene_data"};
  // Prefix shared by the errors; list elements add their index, so a bad count in the first burst
  // ends in bursts/0/count.
  const std::string at = "fx.json: /objects/0/components/0/fields/";
  // Ranges are enforced while loading scene data, not on assignment: the previous test sets a
  // duration of 1e-10 from code, which is refused here. Values are quoted as the JSON library
  // prints them, so 1e9 appears as 1000000000.0.
  struct Case {
    std::string fields;
    std::string error;
  } cases[] = {
      {R"("duration": 1e-10)", at + "duration: out of range: expected 0.01 to 3600, got 1e-10"},
      {R"("duration": 0)", at + "duration: out of range: expected 0.01 to 3600, got 0"},
      {R"("rateOverTime": 3e38)",
       at + "rateOverTime: out of range: expected 0 to 100000, got 3e+38"},
      {R"("rateOverTime": -1)", at + "rateOverTime: out of range: expected 0 to 100000, got -1"},
      {R"("maxParticles": 2147483647)",
       at + "maxParticles: out of range: expected 0 to 100000, got 2147483647"},
      {R"("bursts": [{"time": 0, "count": 2147483647}])",
       at + "bursts/0/count: out of range: expected 0 to 100000, got 2147483647"},
      {R"("bursts": [{"time": -1, "count": 3}])",
       at + "bursts/0/time: out of range: expected 0 to 3600, got -1"},
      {R"("startLifetime": 1e9)",
       at + "startLifetime: out of range: expected 0 to 3600, got 1000000000.0"},
      {R"("startSize": -2)", at + "startSize: out of range: expected 0 to 10000, got -2"},
      {R"("gravityModifier": 1e6)",
       at + "gravityModifier: out of range: expected -100 to 100, got 1000000.0"},
      {R"("shape": {"boxSize": [1, -1, 1]})",
       at + "shape/boxSize/1: out of range: expected 0 to 10000, got -1"},
      {R"("shape": {"angle": 500})", at + "shape/angle: out of range: expected 0 to 180, got 500"},
  };
  for (const Case& c : cases) {
    // The fields are spliced into the innermost object, and the closing brackets then end fields,
    // component, component list, scene object, object list and document, in that order.
    const std::string text =
        R"({"objects": [{"id": "fx", "components": [{"type": "ParticleSystem", "fields": {)" +
        c.fields + "}}]}]}";
    LoadResult r = LoadSceneText(engine.scene(), store, text, "fx.json");
    EXPECT_FALSE(r.ok) << c.fields;
    EXPECT_EQ(r.error, c.error);
  }
  // The bounds themselves load.
  const std::string edge =
      R"({"objects": [{"id": "fx", "components": [{"type": "ParticleSystem", "fields": {)"
      R"("duration": 0.01, "maxParticles": 100000, "rateOverTime": 0, "startLifetime": 3600}}]}]})";
  LoadResult r = LoadSceneText(engine.scene(), store, edge, "fx.json");
  // Fatal, because roots[0] below needs a load that succeeded.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.roots[0]->GetComponent<ParticleSystem>()->maxParticles, 100000);
}

}  // namespace
}  // namespace tf
