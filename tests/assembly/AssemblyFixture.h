#pragma once
// A small assembly scene: a main camera looking along +z from behind and above, the assembly
// manager at the origin with its effects component, a layout built in code (a flat stand and
// small box parts), and drag helpers that feed pointer events the way a platform backend does.
//
// Geometry: the drop zone sits at (0, 0, 2); the groups at (3, 0, 2), to the right of it. The
// zone's catch capsule stands on the zone, so the pointer over (0, 1, 2) is over the zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assembly/AssemblyManager.h"
#include "assembly/AssemblyVFX.h"
#include "assembly/ToyDropZone.h"
#include "assembly/ToyPart.h"
#include "assembly/ToyPartsAssembly.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace tf::testing_assembly {

inline constexpr Vec3 kZonePos{0.0f, 0.0f, 2.0f};
inline constexpr Vec3 kGroupsPos{3.0f, 0.0f, 2.0f};
inline constexpr Vec3 kOverZone{0.0f, 1.0f, 2.0f};  // a point the pointer meets the zone at
inline constexpr Color kPartColor{0.3f, 0.5f, 0.9f, 1.0f};
inline constexpr Color kTargetMain{1.0f, 0.9f, 0.2f, 1.0f};
inline constexpr Color kHighlight0{0.2f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kHighlight1{1.0f, 0.4f, 0.1f, 1.0f};

// One part of a layout made in code: its parents by index; its pose in the model.
struct PartPlan {
  std::vector<int32_t> parents;
  Vec3 position{0.0f, 0.5f, 0.0f};
  Quat rotation = kQuatIdentity;
  Vec3 upInGroup{0.0f, 1.0f, 0.0f};
};

class AssemblyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    AttachInput(engine);
    AttachPhysics(engine);
    Screen::SetResolution(800, 600);

    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform().SetPosition({0.0f, 2.0f, -8.0f});
    camObj->transform().SetRotation(Euler(8.0f, 0.0f, 0.0f));
    camera = camObj->AddComponent<Camera>();
    camera->isMain = true;

    partShader = Shader::Load("shaders/assembly_part.json");
    ASSERT_TRUE(partShader);
    partMaterial = Material::Create(partShader);
    partMaterial->SetColor(kPartColor);
    templateMaterial = Material::Create(partShader);

    SceneObject* managerObj = scene.CreateObject("Assembly Manager");
    managerObj->SetActive(false);  // built first, enabled by Begin as the level flow does
    manager = managerObj->AddComponent<AssemblyManager>();
    manager->SetEnabled(false);
    vfx = managerObj->AddComponent<AssemblyVFX>();
    vfx->targetMainColor = kTargetMain;
    vfx->highlightColors = {kHighlight0, kHighlight1};
    vfx->attachPartctls = ParticleTemplate("Attach FX");
    manager->assemblyVFX = vfx;
    manager->material = partMaterial;
    manager->groupsPos = kGroupsPos;
    managerObj->SetActive(true);
  }

  void TearDown() override { ResetStatics(); }

  static void ResetStatics() {
    AssemblyManager::droppedPart.Reset();
    ToyDropZone::self.Reset();
  }

  // A template under the template root: a small box with a mesh renderer.
  SceneObject* BoxTemplate(const std::string& name, Vec3 scale) {
    SceneObject* o = scene.CreateObject(name, &scene.templateRoot());
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(templateMaterial);
    return o;
  }

  // A short, non-looping burst, as the game's attach template is.
  TemplateRef ParticleTemplate(const std::string& name) {
    SceneObject* o = scene.CreateObject(name, &scene.templateRoot());
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.25f;
    ps->startLifetime = 0.2f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {ParticleBurst{0.0f, 5}};
    return TemplateRef{o};
  }

  // A layout: part 0 is the stand; parts[i].parents name the parts it attaches onto. The
  // graph results (childsId, rootIdx) are derived here; order is the index order unless given.
  std::shared_ptr<ToyPartsAssembly> Layout(const std::vector<PartPlan>& plan,
                                           std::vector<int32_t> order = {}) {
    auto layout = std::make_shared<ToyPartsAssembly>();
    layout->parts.resize(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
      ToyPartsSet::Part& p = layout->parts[i];
      p.prefab = TemplateRef{i == 0 ? BoxTemplate("Stand", {1.0f, 0.2f, 1.0f})
                                    : BoxTemplate("Part " + std::to_string(i), Vec3{0.3f})};
      p.position = plan[i].position;
      p.rotation = plan[i].rotation;
      p.upInGroup = plan[i].upInGroup;
      p.parentIds = plan[i].parents;
      for (int32_t parent : plan[i].parents)
        layout->parts[static_cast<size_t>(parent)].childsId.push_back(static_cast<int32_t>(i));
    }
    layout->rootIdx = 0;
    if (order.empty()) {
      for (size_t i = 1; i < plan.size(); ++i)
        order.push_back(static_cast<int32_t>(i));
    }
    layout->order = std::move(order);
    layout->origin = kZonePos;
    return layout;
  }

  // n parts besides the stand, each attaching onto the stand; order as given, else by index.
  std::shared_ptr<ToyPartsAssembly> FlatLayout(int n, std::vector<int32_t> order = {}) {
    std::vector<PartPlan> plan(static_cast<size_t>(n) + 1, PartPlan{{0}});
    plan[0].parents.clear();
    return Layout(plan, std::move(order));
  }

  // Sets the layout and enables the manager, as the level flow does.
  void Begin(std::shared_ptr<ToyPartsAssembly> layout) {
    manager->assemblyData = std::move(layout);
    manager->SetEnabled(true);
  }

  // Lets the group on display finish its slide-in and hop wave, so its parts stand still.
  void SettleGroup() { engine.Run(150); }

  // The offered part with this layout index, or null.
  ToyPart* Part(int32_t id) const {
    for (ToyPart* p : scene.FindObjectsOfType<ToyPart>())
      if (p->id == id) return p;
    return nullptr;
  }

  Vec2 ScreenPointOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  void Feed(PointerEvent::Kind kind, Vec2 at) {
    InputSystem::Of(engine).Feed({kind, source, 0, at});
  }

  // Presses the part, moves the pointer to `to` and holds it there for a frame, then runs the
  // release frame. The release frame is the last one run.
  void DragTo(const ToyPart& part, Vec3 to) {
    Feed(PointerEvent::Kind::Down, ScreenPointOf(part.transform().position()));
    engine.Step();  // press
    Feed(PointerEvent::Kind::Move, ScreenPointOf(to));
    engine.Step();  // the part follows; the zone can now be met by the pointer
    engine.Step();  // the pointer comes over the zone
    Feed(PointerEvent::Kind::Up, ScreenPointOf(to));
    engine.Step();  // release
  }
  void DropOnZone(const ToyPart& part) { DragTo(part, kOverZone); }

  // Runs frames until the attach animations of every taken part have ended (0.45 s each).
  void FinishAttach() { engine.Run(40); }

  PointerEvent::Source source = PointerEvent::Source::Mouse;
  LogCapture log;
  Engine engine;
  Scene& scene = engine.scene();
  Camera* camera = nullptr;
  std::shared_ptr<Shader> partShader;
  std::shared_ptr<Material> partMaterial, templateMaterial;
  AssemblyManager* manager = nullptr;
  AssemblyVFX* vfx = nullptr;
};

}  // namespace tf::testing_assembly
