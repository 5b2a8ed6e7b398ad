// A stage camera as the game's scene data sets it up: the rotate-to's Activate bound to the
// live-camera notifier's live event, so the turn starts when the view arrives and the camera
// switch can wait for it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/Registration.h"
#include "behaviours/OnBecomeLive.h"
#include "behaviours/RotateTo.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"

namespace tf {
namespace {

constexpr const char* kScene = R"({
  "objects": [
    {"id": "main", "name": "Main Camera", "components": [
      {"type": "Camera", "id": "main.cam", "fields": {"isMain": true}},
      {"type": "CameraDirector", "id": "main.dir",
       "fields": {"defaultBlendStyle": "EaseInOut", "defaultBlendTime": 0.5}}]},
    {"id": "unpack", "name": "Unpack VC", "position": [0, 5, -10], "components": [
      {"type": "VirtualCamera", "id": "unpack.vc", "fields": {"Priority": 10}},
      {"type": "OnBecomeLive", "id": "unpack.live"}]},
    {"id": "asm", "name": "Assembly VC", "position": [10, 5, -10], "rotation": [0, 10, 0],
     "components": [
      {"type": "VirtualCamera", "id": "asm.vc", "fields": {"Priority": 0}},
      {"type": "OnBecomeLive", "id": "asm.live",
       "fields": {"onBecomeLive": [{"target": "asm.rot", "op": "Activate"}]}},
      {"type": "RotateTo", "id": "asm.rot", "fields": {"target": [0, 70, 0], "speed": 2}}]}
  ]
})";

float YawOf(Quat q) {
  return 2.0f * std::atan2(q.y, q.w) * 57.29577951308232f;
}

class RotateToSceneTest : public ::testing::Test {
 protected:
  RotateToSceneTest() {
    RegisterAllComponents();
    AttachCameraServices(engine);
    const LoadResult r = LoadSceneText(engine.scene(), assets, kScene, "scenes/stage_cams.json");
    EXPECT_TRUE(r.ok) << r.error;
    for (SceneObject* o : r.roots) {
      if (o->name() == "Unpack VC") unpack = o->GetComponent<VirtualCamera>();
      if (o->name() == "Assembly VC") {
        asmObj = o;
        asmCam = o->GetComponent<VirtualCamera>();
      }
    }
    director = CameraDirector::Main();
  }

  // What the camera switch does: raise the camera above the shown one.
  void SwitchTo(VirtualCamera* cam) {
    cam->SetPriority(director->ActiveVirtualCamera()->Priority + 5);
  }
  float AsmYaw() const { return YawOf(asmObj->transform().localRotation()); }

  Engine engine;
  AssetStore assets{std::filesystem::path(TF_TEST_DATA_DIR) / "scene_data"};
  CameraDirector* director = nullptr;
  VirtualCamera* unpack = nullptr;
  VirtualCamera* asmCam = nullptr;
  SceneObject* asmObj = nullptr;
};

TEST_F(RotateToSceneTest, TheLiveEventStartsTheTurnAndTheSwitchCanWaitForIt) {
  ASSERT_TRUE(unpack && asmCam && director);
  engine.Run(3);
  ASSERT_EQ(director->ActiveVirtualCamera(), unpack);

  IOnBecomeLiveExtention* ext = asmObj->GetComponent<IOnBecomeLiveExtention>();
  ASSERT_NE(ext, nullptr);
  EXPECT_TRUE(ext->HasExtention());  // the switch to this camera will wait
  EXPECT_FALSE(ext->IsExtentionsComplete());

  SwitchTo(asmCam);
  int blendFrames = 0;
  while (director->IsBlending() || director->ActiveVirtualCamera() != asmCam) {
    engine.Step();
    ASSERT_LT(++blendFrames, 300);
    EXPECT_NEAR(AsmYaw(), 10.0f, 0.01f) << "turned before the view arrived";
  }
  EXPECT_GT(blendFrames, 20);

  int turnFrames = 0;
  while (!ext->IsExtentionsComplete()) {
    engine.Step();
    ASSERT_LT(++turnFrames, 300);
  }
  EXPECT_GE(turnFrames, 55);  // a turn at speed 2 takes about a second of 60 Hz frames
  EXPECT_LE(turnFrames, 62);
  EXPECT_NEAR(AsmYaw(), 70.0f, 0.01f);

  // Leaving the camera snaps it back; coming back finds the extension already complete.
  SwitchTo(unpack);
  ASSERT_TRUE(engine.RunUntil([&] { return std::abs(AsmYaw() - 10.0f) < 0.01f; }, 300));
  EXPECT_FALSE(director->IsBlending());
  SwitchTo(asmCam);
  engine.Step();
  EXPECT_TRUE(ext->IsExtentionsComplete());
  ASSERT_TRUE(engine.RunUntil([&] { return AsmYaw() > 11.0f; }, 300));  // and turns again
  engine.Run(120);
  EXPECT_NEAR(AsmYaw(), 70.0f, 0.01f);
}

TEST_F(RotateToSceneTest, SavedSceneKeepsTheBinding) {
  const std::string saved = SaveSceneText(engine.scene());
  Engine other;
  const LoadResult again = LoadSceneText(other.scene(), assets, saved, "scenes/saved.json");
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(SaveSceneText(other.scene()), saved);
  EXPECT_NE(saved.find("\"Activate\""), std::string::npos);
}

}  // namespace
}  // namespace tf
