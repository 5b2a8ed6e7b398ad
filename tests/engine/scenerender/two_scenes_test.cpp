// Two engines in one process, each with its own scene full of renderers, lights, particle
// systems and interface, stepped in turn: each draws, lays out and hit-tests only what belongs
// to its own scene, and either can go away while the other keeps working.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

namespace tf {
namespace {

using Op = NullRenderDevice::Op;
using K = PointerEvent::Kind;

// One running game: an engine with a camera, `count` of each kind of thing (so the two worlds
// differ in how many they have), and an interface whose buttons sit at `buttonX`.
struct World {
  // The body runs after all members below are initialised, so the device, renderer and interface
  // are already attached when the scene is filled.
  World(int count, float buttonX, float lightIntensity) {
    // The hook keeps `this`, so a World must stay at one address for as long as its engine can
    // step.
    engine.AddPhaseHook(FramePhase::SampleInput, [this] { InputSystem::Of(engine).BeginFrame(); });
    Scene& scene = engine.scene();
    scene.CreateObject("Camera")->AddComponent<Camera>()->isMain = true;
    auto shader = Shader::Create("Test/Lit", {});
    auto sparkShader = Shader::Create("Test/Spark", {}, Shader::kQueueTransparent);
    Canvas* canvas = CreateCanvas(scene, "Canvas");
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      SceneObject* toy = scene.CreateObject("Toy" + n);
      toy->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
      auto* r = toy->AddComponent<MeshRenderer>();
      r->SetMaterial(Material::Create(shader));
      // Each toy gets its own material, which makes the pointer a mark of ownership: a draw
      // command carrying a pointer outside this set came from elsewhere.
      materials.insert(r->sharedMaterial().get());

      auto* light = scene.CreateObject("Lamp" + n)->AddComponent<Light>();
      light->intensity = lightIntensity;

      auto* sparks = scene.CreateObject("Sparks" + n)->AddComponent<ParticleSystem>();
      sparks->bursts = {{0.0f, 4}};
      // With no steady rate, the burst of 4 at time zero is the only source of particles.
      sparks->rateOverTime = 0.0f;
      sparks->material = Material::Create(sparkShader);
      sparks->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
      sparks->Play();  // from the start, with its burst
      particles.insert(sparks);

      SceneObject* button = CreateUiObject(scene, "Button" + n, &canvas->transform());
      auto* rt = button->GetComponent<RectTransform>();
      rt->sizeDelta = {80, 40};
      // Buttons are 40 high and 100 apart, so they do not overlap and a point hits at most one.
      // Button0 is at y = 100, where the test points aim.
      rt->transform().SetPosition({buttonX, 100.0f + 100.0f * static_cast<float>(i), 0.0f});
      graphics.insert(button->AddComponent<Image>());
      SceneObject* caption = CreateUiObject(scene, "Caption" + n, &button->transform());
      auto* text = caption->AddComponent<Text>();
      text->text = "Go";
      // Keeps the caption out of hit-testing, so a ray through a button returns one hit, its
      // image. The caption still counts as a graphic, giving two per button.
      text->raycastTarget = false;
      graphics.insert(text);

      auto* label = scene.CreateObject("Label" + n)->AddComponent<WorldText>();
      label->text = "+" + n;
      labels.insert(label);
    }
  }

  // One frame with the pointer moved to p.
  void StepWithPointerAt(Vec2 p) {
    // The move is fed before the step so that this frame can use it. Clearing the log first leaves
    // only this frame's commands to count afterwards.
    InputSystem::Of(engine).Feed({K::Move, PointerEvent::Source::Mouse, 0, p});
    device.ClearLog();
    engine.Step();
  }
  UiFrame& frame() { return engine.scene().services().Get<UiFrame>(); }

  // Order matters both ways: the renderer and the interface are set up from the engine and device
  // above them, and destruction runs in reverse, so the renderer goes before what it refers to.
  Engine engine;
  NullRenderDevice device;
  SceneRenderer renderer{engine, device};
  EventSystem& events = AttachUi(engine);
  std::set<const Material*> materials;
  std::set<const ParticleSystem*> particles;
  std::set<const Graphic*> graphics;
  std::set<const WorldText*> labels;
};

// What a world's last frame drew, laid out and caught, checked against what it owns.
void ExpectOnlyItsOwn(World& w, int count, float lightIntensity, const std::string& what) {
  // Size and membership are checked together: the size alone would pass if a foreign item replaced
  // an own one, and membership alone would pass if an item were missing.
  const auto meshes = w.device.Commands(Op::DrawMesh);
  EXPECT_EQ(meshes.size(), static_cast<size_t>(count)) << what;
  for (const auto& d : meshes)
    EXPECT_TRUE(w.materials.contains(d.material)) << what << ": drew another scene's renderer";
  const auto sparks = w.device.Commands(Op::DrawParticles);
  EXPECT_EQ(sparks.size(), static_cast<size_t>(count)) << what;
  for (const auto& d : sparks)
    EXPECT_TRUE(w.particles.contains(d.particles)) << what << ": drew another scene's particles";
  EXPECT_EQ(w.device.lights().size(), static_cast<size_t>(count)) << what;
  // Lights are told apart by intensity, so the two worlds must use different values. Exact
  // comparison works because 0.5 and 2.0 have exact float representations.
  for (const LightData& l : w.device.lights())
    EXPECT_EQ(l.intensity, lightIntensity) << what << ": lit by another scene's light";

  UiFrame& frame = w.frame();
  EXPECT_EQ(frame.canvases().size(), 1u) << what;
  // The set holds an image and a caption for each button, so this expects twice `count`: 4 for two
  // buttons, 6 for three.
  EXPECT_EQ(frame.graphics().size(), w.graphics.size()) << what;
  for (const UiFrame::GraphicEntry& g : frame.graphics())
    EXPECT_TRUE(w.graphics.contains(g.graphic)) << what << ": lists another scene's graphic";
  EXPECT_EQ(frame.labels().size(), w.labels.size()) << what;
  for (const UiFrame::LabelEntry& l : frame.labels())
    EXPECT_TRUE(w.labels.contains(l.label)) << what << ": lists another scene's label";
}

constexpr float kLeftX = 200, kRightX = 1000;  // where each world's buttons are
constexpr Vec2 kLeftButton{kLeftX, 100}, kRightButton{kRightX, 100};

TEST(TwoScenesTest, EachEngineDrawsLaysOutAndHitTestsOnlyItsOwnScene) {
  // Different counts, positions and intensities make a mix-up visible in each of the checks.
  World left(2, kLeftX, 0.5f);
  World right(3, kRightX, 2.0f);

  for (int frame = 0; frame < 3; ++frame) {
    const std::string what = "frame " + std::to_string(frame);
    // Both pointers go to the same spot, where only the right world has a button, so hover leaking
    // across engines would show in the left one.
    left.StepWithPointerAt(kRightButton);
    right.StepWithPointerAt(kRightButton);
    ExpectOnlyItsOwn(left, 2, 0.5f, "left, " + what);
    ExpectOnlyItsOwn(right, 3, 2.0f, "right, " + what);
  }

  // Only the right world has a button under its pointer.
  EXPECT_FALSE(IsPointerOverUi(left.engine.scene()));
  EXPECT_TRUE(IsPointerOverUi(right.engine.scene()));
  // The current context is the engine stepped last.
  EXPECT_EQ(EventSystem::current(), &right.events);
  EXPECT_TRUE(IsPointerOverUi());
  // Switches the context without a step, so the call without a scene must now answer for the left
  // engine, whose pointer is over nothing.
  left.engine.MakeCurrent();
  EXPECT_EQ(EventSystem::current(), &left.events);
  EXPECT_FALSE(IsPointerOverUi());
  for (Vec2 p : {kLeftButton, kRightButton}) {
    // Exact float comparison is fine here, as p.x is a copy of the same constant.
    const bool onLeft = p.x == kLeftX;
    const std::string what = onLeft ? "at the left button" : "at the right button";
    const std::vector<UiHit> leftHits = left.events.RaycastAll(p);
    const std::vector<UiHit> rightHits = right.events.RaycastAll(p);
    // These must be fatal checks, because the code below indexes the first hit.
    ASSERT_EQ(leftHits.size(), onLeft ? 1u : 0u) << what;
    ASSERT_EQ(rightHits.size(), onLeft ? 0u : 1u) << what;
    const UiHit& hit = onLeft ? leftHits[0] : rightHits[0];
    EXPECT_EQ(hit.graphic->name(), "Button0") << what;
    // Both worlds have a Button0, so the name cannot tell them apart; the pointer can.
    EXPECT_TRUE((onLeft ? left : right).graphics.contains(hit.graphic)) << what;
  }

  // A change to one interface rebuilds that scene's lists only.
  const uint64_t leftRebuilds = left.frame().rebuilds();
  const uint64_t rightRebuilds = right.frame().rebuilds();
  right.engine.scene().Find("Canvas/Button1")->SetActive(false);
  left.StepWithPointerAt(kLeftButton);
  right.StepWithPointerAt(kLeftButton);
  // The left pointer moved onto a button in this step, so this also shows that moving the pointer
  // alone does not rebuild the lists.
  EXPECT_EQ(left.frame().rebuilds(), leftRebuilds);
  EXPECT_EQ(right.frame().rebuilds(), rightRebuilds + 1);
  // Three buttons with captions make 6 graphics; hiding one button takes its child caption along,
  // leaving 4.
  EXPECT_EQ(right.frame().graphics().size(), 4u) << "the hidden button and its caption are gone";
  EXPECT_TRUE(IsPointerOverUi(left.engine.scene()));
  EXPECT_FALSE(IsPointerOverUi(right.engine.scene()));
}

TEST(TwoScenesTest, EitherEngineGoingAwayLeavesTheOtherWorking) {
  // Runs both destruction orders, with fresh worlds each time, so that neither the first nor the
  // last engine made is one the other relies on.
  for (const bool firstGoes : {true, false}) {
    const std::string what = firstGoes ? "the first made goes" : "the last made goes";
    // Heap allocation lets one world be destroyed on demand while the other keeps its address,
    // which its input hook relies on.
    auto first = std::make_unique<World>(2, kLeftX, 0.5f);
    auto second = std::make_unique<World>(3, kRightX, 2.0f);
    first->StepWithPointerAt(kLeftButton);
    second->StepWithPointerAt(kRightButton);

    // This refers to the owning pointer, so the reset below destroys the whole world; `kept`
    // refers to the World itself, which its own pointer still owns.
    std::unique_ptr<World>& gone = firstGoes ? first : second;
    World& kept = firstGoes ? *second : *first;
    const int count = firstGoes ? 3 : 2;
    const float intensity = firstGoes ? 2.0f : 0.5f;
    const Vec2 button = firstGoes ? kRightButton : kLeftButton;
    gone.reset();

    // The expected count, intensity and pointer position all follow the survivor: 3, 2.0 and the
    // right button when the first goes, otherwise 2, 0.5 and the left button.
    for (int frame = 0; frame < 2; ++frame) {
      kept.StepWithPointerAt(button);
      ExpectOnlyItsOwn(kept, count, intensity, what);
      EXPECT_EQ(EventSystem::current(), &kept.events) << what;
      EXPECT_TRUE(IsPointerOverUi()) << what;
    }
    // Its things still join and leave its lists.
    kept.engine.scene().Find("Toy0")->SetActive(false);
    // The device log still holds the previous frame, so a new step is needed before the hidden toy
    // can drop out of the count.
    kept.StepWithPointerAt(button);
    EXPECT_EQ(kept.device.Commands(Op::DrawMesh).size(), static_cast<size_t>(count - 1)) << what;
  }
}

}  // namespace
}  // namespace tf
