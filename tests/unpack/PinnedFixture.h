#pragma once
// A small unpacking scene for the pin and pinned-part tests: a main camera at the origin
// looking along +z, effect light 0, the effect panel with element 0, and builders for a part
// held by pins in front of the camera, with input, pointer events and physics wired as the
// game wires them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"
#include "unpack/ToyPartPinned.h"
#include "unpack/ToyPin.h"
#include "vfx/VFXElement.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf::testing_unpack {

inline constexpr Color kPinColor{0.2f, 0.6f, 0.3f, 1.0f};
inline constexpr Color kBounce{1.0f, 0.9f, 0.1f, 1.0f};
inline constexpr Color kHighlight{1.0f, 0.2f, 0.8f, 1.0f};

class PinnedFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    VFXLights::Lights().clear();
    VFXLight::blocked = false;
    VFXPanel::self.Reset();
    AttachInput(engine);
    AttachPhysics(engine);

    Camera* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;

    SceneObject* lightObj = scene.CreateObject("Effect Light");
    lightObj->AddComponent<Light>()->intensity = 1.0f;
    light = lightObj->AddComponent<VFXLight>();

    SceneObject* panelObj = scene.CreateObject("VFX Panel");
    panel = panelObj->AddComponent<VFXPanel>();
    element = scene.CreateObject("Tap Ring", &panelObj->transform())->AddComponent<VFXElement>();
    panel->elements.push_back(element);

    outline = Shader::Load("shaders/outline.json");
    ASSERT_TRUE(outline);
    pinMaterial = Material::Create(outline);
    pinMaterial->SetColor(kPinColor);
    partMaterial = Material::Create(outline);

    frame = scene.CreateObject("Frame");
    frame->transform().SetPosition({0.0f, 0.0f, 6.0f});
    frame->SetActive(false);
  }

  void TearDown() override {
    VFXLights::Lights().clear();
    VFXLight::blocked = false;
    VFXPanel::self.Reset();
  }

  // Switches the frame on, as the pack brings it on once everything in it is built, and runs
  // its first frame.
  void Arm() {
    frame->SetActive(true);
    engine.Step();
  }

  // A part under the frame; the pins are added with AddPin before the first Step.
  ToyPartPinned* AddPart(Vec3 localPos, const std::string& name = "Part") {
    SceneObject* o = scene.CreateObject(name, &frame->transform());
    o->transform().SetLocalPosition(localPos);
    o->AddComponent<Rigidbody>()->useGravity = false;
    o->AddComponent<BoxCollider>();
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(partMaterial);
    return o->AddComponent<ToyPartPinned>();
  }

  // A pin in front of its part (nearer the camera), listed in the part's pins.
  ToyPin* AddPin(ToyPartPinned* part, Vec3 localPos, const std::string& name = "Pin") {
    SceneObject* o = scene.CreateObject(name, &part->transform());
    o->transform().SetLocalPosition(localPos);
    o->AddComponent<Rigidbody>()->useGravity = false;
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.2f;
    capsule->height = 1.0f;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(pinMaterial);
    ToyPin* pin = o->AddComponent<ToyPin>();
    pin->bounceColor = kBounce;
    pin->highlightColor = kHighlight;
    part->pins.push_back(pin);
    return pin;
  }

  // A particle-system template waiting under the template root, as scene data loads one.
  TemplateRef ParticleTemplate(const std::string& name, Vec3 scale) {
    SceneObject* o = scene.CreateObject(name, &scene.templateRoot());
    o->transform().SetLocalScale(scale);
    o->AddComponent<ParticleSystem>()->playOnAwake = false;
    TemplateRef ref;
    ref.root = o;
    return ref;
  }

  Vec2 ScreenPointOf(const Component& c) const {
    const Vec3 p = Camera::main()->WorldToScreenPoint(c.transform().position());
    return {p.x, p.y};
  }

  // Presses the pointer on the pin and runs the frame that delivers the press (the tap frame);
  // the release follows in the next frame.
  void Tap(const ToyPin& pin) {
    const Vec2 at = ScreenPointOf(pin);
    InputSystem::Of(engine).Feed({PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, at});
    engine.Step();
    InputSystem::Of(engine).Feed({PointerEvent::Kind::Up, PointerEvent::Source::Mouse, 0, at});
  }

  static float Progress(const Renderer& r) {
    return const_cast<Renderer&>(r).material()->GetFloat("_Progress");
  }
  static Color MainColor(const Renderer& r) { return const_cast<Renderer&>(r).material()->color(); }

  LogCapture log;
  Engine engine;
  Scene& scene = engine.scene();
  VFXLight* light = nullptr;
  VFXPanel* panel = nullptr;
  VFXElement* element = nullptr;
  std::shared_ptr<Shader> outline;
  std::shared_ptr<Material> pinMaterial, partMaterial;
  SceneObject* frame = nullptr;
};

}  // namespace tf::testing_unpack
