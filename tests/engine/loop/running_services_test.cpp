// The services game code reaches statically (Physics, Camera::main(), Time, Screen) act on the
// current context's scene, and what one run leaves behind never reaches the next: no test needs
// to reset anything between cases.
#include <gtest/gtest.h>

#include <memory>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Context.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

// Starts 5 in front of the origin and points along +z, so it meets a default box placed at the
// origin.
const Ray kForward{Vec3{0.0f, 0.0f, -5.0f}, vec3::forward};

Camera* AddMainCamera(Scene& scene) {
  auto* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  cam->isMain = true;
  return cam;
}

TEST(RunningServices, OneRunsSettingsAndObjectsDoNotReachTheNext) {
  {
    // The inner block ends this engine before the second one is made. The checks at its end show
    // that the ray and the camera really did work there, since otherwise the empty results below
    // would prove nothing.
    Engine first;
    first.scene().CreateObject("box")->AddComponent<BoxCollider>();
    AddMainCamera(first.scene());
    Physics::SetGravity({0.0f, -1.0f, 0.0f});
    Screen::SetResolution(640, 480);
    Time::SetTimeScale(0.5f);
    first.Run(3);
    ASSERT_TRUE(Physics::Raycast(kForward));
    ASSERT_NE(Camera::main(), nullptr);
  }
  Engine second;
  EXPECT_FALSE(Physics::Raycast(kForward)) << "the first run's collider is gone with its scene";
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Physics::gravity(), PhysicsWorld::kDefaultGravity);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 0u);
}

TEST(RunningServices, GravityIsTheScenesOwn) {
  EngineConfig oneStepPerFrame;
  // A frame of 0.02 seconds holds one physics step, so a body starting at rest ends the frame with
  // a velocity of -2 * 0.02 = -0.04.
  oneStepPerFrame.fixedFrameDelta = 0.02;
  Engine engine(oneStepPerFrame);
  AttachPhysics(engine);
  Physics::SetGravity({0.0f, -2.0f, 0.0f});
  auto* body = engine.scene().CreateObject("body")->AddComponent<Rigidbody>();
  engine.Step();
  EXPECT_NEAR(body->velocity.y, -2.0f * 0.02f, 1e-6f);
  EXPECT_EQ(PhysicsWorld::Of(engine.scene()).gravity(), Vec3(0.0f, -2.0f, 0.0f));
}

TEST(RunningServices, AnEditSceneMadeDuringARunDoesNotTakeTheFacades) {
  Engine engine;
  Scene& scene = engine.scene();
  Camera* cam = AddMainCamera(scene);
  scene.CreateObject("box")->AddComponent<BoxCollider>();
  Screen::SetResolution(800, 600);
  engine.Run(2);

  // The editing tool's kind of scene, made while the game runs (as a designer's check does).
  Scene edit(/*playing=*/false);
  // Making a scene does not make it current, unlike making an engine. Reads still go to the
  // running scene, and so does the time scale written at the end.
  EXPECT_EQ(CurrentContext().scene, &scene);
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_TRUE(Physics::Raycast(kForward));
  EXPECT_EQ(Time::frameCount(), 2u);
  EXPECT_EQ(Screen::width(), 800);
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(scene.clock().timeScale, 0.0);
}

TEST(RunningServices, AnEngineIsCurrentFromItsMakingAndInEveryFrameItSteps) {
  Engine outer;
  Camera* outerCam = AddMainCamera(outer.scene());
  outer.Run(4);
  {
    // The new engine takes over as current at once, before it has run a frame, which is why the
    // frame count reads 0 and not the outer engine's 4.
    auto inner = std::make_unique<Engine>();
    Camera* innerCam = AddMainCamera(inner->scene());
    EXPECT_EQ(Camera::main(), innerCam);
    EXPECT_EQ(Time::frameCount(), 0u);
    inner.reset();
  }
  // The inner engine took its context with it; nothing falls back to another engine by itself.
  EXPECT_EQ(CurrentContext(), Context{});
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Time::frameCount(), 0u);
  // Stepping makes the outer engine current again, and its own count carries on from 4 to 5.
  outer.Step();
  EXPECT_EQ(Camera::main(), outerCam);
  EXPECT_EQ(Time::frameCount(), 5u);
}

TEST(RunningServices, ASceneWithoutAnEngineServesInsideAContextScope) {
  Scene scene;
  Camera* cam = AddMainCamera(scene);
  {
    // The scope makes the scene current up to the closing brace, after which Camera::main() is
    // null again although the camera still exists. The resolution set inside reaches the camera's
    // pixel width.
    ContextScope current(scene);
    EXPECT_EQ(Camera::main(), cam);
    Screen::SetResolution(320, 200);
    EXPECT_EQ(cam->pixelWidth(), 320);
    EXPECT_EQ(CurrentContext().engine, nullptr) << "a scene alone has no engine services";
  }
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RunningServices, AScopeOverTheEnginesOwnSceneKeepsItsEngine) {
  Engine engine;
  const Context before = CurrentContext();
  {
    // Only the scene is passed in, yet the context must come out equal to the one before, engine
    // included. Losing the engine here would cut code in the scope off from services such as
    // input.
    ContextScope same(engine.scene());
    EXPECT_EQ(CurrentContext(), before);
  }
  Scene other(/*playing=*/false);
  {
    ContextScope edit(other);
    EXPECT_EQ(CurrentContext().scene, &other);
  }
  EXPECT_EQ(CurrentContext(), before);
}

TEST(RunningServices, ASceneEndingWhileCurrentLeavesNoContext) {
  auto first = std::make_unique<Scene>();
  auto second = std::make_unique<Scene>();
  // The context names the scene by raw pointer, so a scene that ends while current has to clear
  // it. Ending `first`, which is not current, must leave it alone. With no context left, the
  // camera lookup gives null and the raycast reports no hit, so neither reaches into the scene
  // that is gone.
  SetCurrentContext(Context{second.get(), nullptr});
  first.reset();
  EXPECT_EQ(CurrentContext().scene, second.get());
  second.reset();
  EXPECT_EQ(CurrentContext(), Context{});
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_FALSE(Physics::Raycast(kForward));
}

}  // namespace
}  // namespace tf
