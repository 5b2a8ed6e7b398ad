// The painting intro as a player sees it: the toy the assembly stage left under the main camera
// flies to the painting pose over a second and goes, the paintable model appears in its place,
// and the painting panel follows a tenth of a second later.
#include <gtest/gtest.h>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraServices.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "levels/LevelData.h"
#include "paint/ModelPaintManager.h"
#include "paint/PanelPainting.h"
#include "ui/GUIManager.h"

namespace tf {
namespace {

constexpr Vec3 kModelPos{0, 1, 2};
const Quat kModelRot = Euler(0, 15, 0);

class PaintingIntroTest : public ::testing::Test {
 protected:
  explicit PaintingIntroTest(double frameDelta = 1.0 / 60.0)
      : engine(EngineConfig{.fixedFrameDelta = frameDelta}) {
    AttachCameraServices(engine);
    mainCam = scene.CreateObject("Main Camera");
    mainCam->AddComponent<Camera>()->isMain = true;
    mainCam->transform().SetPosition(Vec3{0, 3, -2});

    SceneObject* gui = scene.CreateObject("GUI");
    panel = scene.CreateObject("Panel Painting", &gui->transform())->AddComponent<PanelPainting>();
    panel->object().SetActive(false);
    gui->AddComponent<GUIManager>()->panelPainting = panel;

    manager = scene.CreateObject("Painting")->AddComponent<ModelPaintManager>();
    manager->modelPos = kModelPos;
    manager->modelRot = kModelRot;

    paintable = scene.CreateObject("Toy");
    paintable->SetActive(false);
    level.paintable.root = paintable;
    engine.Step();
  }

  // What the assembly stage leaves behind: the drop zone with the built toy, under the camera.
  SceneObject* LeaveAssembledToy() {
    SceneObject* zone = scene.CreateObject("Drop Zone", &mainCam->transform());
    zone->transform().SetLocalPosition(Vec3{0.5f, -1, 3});
    return zone;
  }

  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* mainCam = nullptr;
  PanelPainting* panel = nullptr;
  ModelPaintManager* manager = nullptr;
  SceneObject* paintable = nullptr;
  LevelData level;
};

TEST_F(PaintingIntroTest, TheAssembledToyFliesToThePaintingPoseThenTheModelAndPanelAppear) {
  Ref<SceneObject> old = LeaveAssembledToy();
  const Vec3 start = old->transform().position();
  manager->Initialize(level);
  ASSERT_TRUE(manager->modelGo);
  EXPECT_FALSE(manager->modelGo->activeSelf()) << "the model waits hidden for the flight";
  // The first step ran inside Initialize: 1/60 of the way.
  const Vec3 first = start + (kModelPos - start) * (1.0f / 60.0f);
  EXPECT_NEAR(old->transform().position().x, first.x, 1e-4f);
  EXPECT_NEAR(old->transform().position().y, first.y, 1e-4f);

  int frames = 0;
  while (old && frames < 120) {
    EXPECT_FALSE(manager->modelGo->activeSelf());
    engine.Step();
    ++frames;
  }
  EXPECT_FALSE(old) << "the old toy is gone after its flight";
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_TRUE(manager->modelGo->activeSelf());
  EXPECT_FALSE(panel->object().activeSelf());
  engine.Run(5);  // 0.1 s at 60 frames per second, and a frame of slack
  EXPECT_FALSE(panel->object().activeSelf());
  engine.Run(2);
  EXPECT_TRUE(panel->object().activeSelf());
}

class PaintingIntroLongFrames : public PaintingIntroTest {
 protected:
  PaintingIntroLongFrames() : PaintingIntroTest(0.5) {}
};

TEST_F(PaintingIntroLongFrames, HalfSecondFramesEndTheFlightAfterTwoStepsHalfwayThenGone) {
  Ref<SceneObject> old = LeaveAssembledToy();
  const Vec3 start = old->transform().position();
  manager->Initialize(level);
  const Vec3 half = start + (kModelPos - start) * 0.5f;
  EXPECT_NEAR(old->transform().position().z, half.z, 1e-4f);
  EXPECT_TRUE(old);
  engine.Step();
  EXPECT_FALSE(old);
  EXPECT_TRUE(manager->modelGo->activeSelf());
}

TEST_F(PaintingIntroTest, WithNothingUnderTheCameraTheModelShowsAtOnce) {
  manager->Initialize(level);
  EXPECT_TRUE(manager->modelGo->activeSelf());
  EXPECT_EQ(manager->modelGo->transform().position(), kModelPos);
}

}  // namespace
}  // namespace tf
