// The live-camera notifier as the level flow and scene data see it: which camera reports live,
// when (never during a blend), and the extension flags the camera switch reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/IOnBecomeLiveExtention.h"
#include "behaviours/OnBecomeLive.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneObject.h"

namespace tf {
namespace {

// A stage camera with its notifier and what the notifier has raised.
struct LiveCamera {
  VirtualCamera* cam = nullptr;
  OnBecomeLive* notifier = nullptr;
  int live = 0;
  int notLive = 0;
  std::vector<bool> liveFlagSeenByListeners;  // IsBecomeLive as each listener read it
};

class OnBecomeLiveTest : public ::testing::Test {
 protected:
  OnBecomeLiveTest() { AttachCameraServices(engine); }

  void AddMainCamera(CameraBlendStyle style, float blendTime) {
    SceneObject* o = scene.CreateObject("Main Camera");
    o->AddComponent<Camera>()->isMain = true;
    director = o->AddComponent<CameraDirector>();
    director->defaultBlendStyle = style;
    director->defaultBlendTime = blendTime;
  }

  // The cameras are kept in a fixed array so the listeners' pointers stay valid.
  LiveCamera& AddLiveCamera(int slot, const std::string& name, int priority) {
    LiveCamera& c = cams[slot];
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(Vec3{static_cast<float>(slot) * 10.0f, 0, 0});
    c.cam = o->AddComponent<VirtualCamera>();
    c.cam->Priority = priority;
    c.notifier = o->AddComponent<OnBecomeLive>();
    c.notifier->onBecomeLive.AddListener([&c] {
      ++c.live;
      c.liveFlagSeenByListeners.push_back(c.notifier->IsBecomeLive());
    });
    c.notifier->onBecomeNotLive.AddListener([&c] {
      ++c.notLive;
      c.liveFlagSeenByListeners.push_back(c.notifier->IsBecomeLive());
    });
    return c;
  }

  Engine engine;
  Scene& scene = engine.scene();
  CameraDirector* director = nullptr;
  LiveCamera cams[3];
};

TEST_F(OnBecomeLiveTest, RaisesLiveOnceForTheShownCameraAndNothingForTheOthers) {
  AddMainCamera(CameraBlendStyle::EaseInOut, 0.5f);
  LiveCamera& a = AddLiveCamera(0, "Unpack VC", 10);
  LiveCamera& b = AddLiveCamera(1, "Shelf VC", 0);

  // The director makes its first pick after the first frame's per-frame work, as a cut: no
  // camera is live during that frame, and A is live from the second.
  engine.Step();
  EXPECT_EQ(a.live, 0);
  EXPECT_EQ(b.live, 0);
  engine.Step();
  EXPECT_EQ(a.live, 1);
  EXPECT_TRUE(a.notifier->IsBecomeLive());
  EXPECT_FALSE(b.notifier->IsBecomeLive());

  engine.Run(30);  // staying live raises nothing more
  EXPECT_EQ(a.live, 1);
  EXPECT_EQ(a.notLive, 0);
  // A camera that is not live at creation raises no "not live" at start.
  EXPECT_EQ(b.live, 0);
  EXPECT_EQ(b.notLive, 0);
  EXPECT_EQ(a.liveFlagSeenByListeners, std::vector<bool>{true});
}

// A switch from A to B raises B's live and A's not-live together, on the first frame whose
// per-frame work finds the director no longer blending, and nothing before.
TEST_F(OnBecomeLiveTest, SwitchRaisesBothEventsOnlyAfterTheBlend) {
  struct Case {
    CameraBlendStyle style;
    float blendTime;
    int minBlendFrames;  // frames the director spends blending (at 60 frames a second)
  };
  const Case cases[] = {
      {CameraBlendStyle::Cut, 2.0f, 0},
      {CameraBlendStyle::EaseInOut, 0.0f, 0},
      {CameraBlendStyle::EaseInOut, 0.5f, 29},
      {CameraBlendStyle::EaseInOut, 2.0f, 119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "blend " << static_cast<int>(c.style) << " over " << c.blendTime << " s");
    Engine e;
    AttachCameraServices(e);
    SceneObject* mainObj = e.scene().CreateObject("Main Camera");
    mainObj->AddComponent<Camera>()->isMain = true;
    auto* d = mainObj->AddComponent<CameraDirector>();
    d->defaultBlendStyle = c.style;
    d->defaultBlendTime = c.blendTime;
    int live[2] = {0, 0}, notLive[2] = {0, 0};
    VirtualCamera* vc[2];
    for (int i = 0; i < 2; ++i) {
      SceneObject* o = e.scene().CreateObject("VC" + std::to_string(i));
      o->transform().SetPosition(Vec3{static_cast<float>(i) * 10.0f, 0, 0});
      vc[i] = o->AddComponent<VirtualCamera>();
      vc[i]->Priority = i == 0 ? 10 : 0;
      auto* n = o->AddComponent<OnBecomeLive>();
      n->onBecomeLive.AddListener([&live, i] { ++live[i]; });
      n->onBecomeNotLive.AddListener([&notLive, i] { ++notLive[i]; });
    }
    e.Run(3);
    ASSERT_EQ(live[0], 1);

    vc[1]->SetPriority(15);
    int blendFrames = 0;
    for (int frame = 0; frame < 400; ++frame) {
      e.Step();
      if (d->IsBlending()) {
        ++blendFrames;
        EXPECT_EQ(live[1] + notLive[0], 0) << "raised during the blend, frame " << frame;
        continue;
      }
      // The director has settled on B in this frame's late phase; the notifiers see it next.
      ASSERT_EQ(d->ActiveVirtualCamera(), vc[1]);
      EXPECT_EQ(live[1] + notLive[0], 0) << "raised before the notifiers could see the end";
      e.Step();
      break;
    }
    EXPECT_GE(blendFrames, c.minBlendFrames);
    EXPECT_EQ(live[1], 1);
    EXPECT_EQ(notLive[0], 1);
    EXPECT_EQ(live[0], 1);
    EXPECT_EQ(notLive[1], 0);
    e.Run(10);
    EXPECT_EQ(live[1], 1);
    EXPECT_EQ(notLive[0], 1);
  }
}

TEST_F(OnBecomeLiveTest, ACameraLiveOnlyInsideOneBlendRaisesNothing) {
  AddMainCamera(CameraBlendStyle::EaseInOut, 1.0f);
  LiveCamera& a = AddLiveCamera(0, "Unpack VC", 10);
  LiveCamera& b = AddLiveCamera(1, "Assembly VC", 0);
  engine.Run(2);

  b.cam->SetPriority(20);  // blend towards B ...
  engine.Run(20);
  ASSERT_TRUE(director->IsBlending());
  b.cam->SetPriority(0);  // ... and back to A before it ends
  ASSERT_TRUE(engine.RunUntil([&] { return !director->IsBlending(); }, 600));
  engine.Run(5);

  EXPECT_EQ(director->ActiveVirtualCamera(), a.cam);
  EXPECT_EQ(a.live, 1);
  EXPECT_EQ(a.notLive, 0);
  EXPECT_EQ(b.live, 0);
  EXPECT_EQ(b.notLive, 0);
}

TEST_F(OnBecomeLiveTest, GoesBackAndForthAsTheCameraIsShownAgain) {
  AddMainCamera(CameraBlendStyle::Cut, 0.0f);
  LiveCamera& a = AddLiveCamera(0, "Paint VC", 10);
  LiveCamera& b = AddLiveCamera(1, "Shelf VC", 0);
  engine.Run(2);
  for (int round = 1; round <= 3; ++round) {
    b.cam->SetPriority(a.cam->Priority + 5);
    engine.Run(2);
    EXPECT_EQ(b.live, round);
    EXPECT_EQ(a.notLive, round);
    a.cam->SetPriority(b.cam->Priority + 5);
    engine.Run(2);
    EXPECT_EQ(a.live, round + 1);
    EXPECT_EQ(b.notLive, round);
  }
  EXPECT_EQ(a.liveFlagSeenByListeners,
            (std::vector<bool>{true, false, true, false, true, false, true}));
}

// A main camera made after the notifier is still found, so the notifier is not deaf for good.
TEST_F(OnBecomeLiveTest, FindsAMainCameraMadeAfterIt) {
  LiveCamera& a = AddLiveCamera(0, "Unpack VC", 10);
  engine.Run(3);  // no director: nothing to report, nothing raised
  EXPECT_EQ(a.live + a.notLive, 0);

  AddMainCamera(CameraBlendStyle::EaseInOut, 2.0f);
  engine.Run(2);
  EXPECT_EQ(a.live, 1);
}

// --- The extension flags, read the way the camera switch reads them ---

TEST_F(OnBecomeLiveTest, WithoutAnExtensionTheSwitchNeedNotWait) {
  AddMainCamera(CameraBlendStyle::EaseInOut, 2.0f);
  LiveCamera& a = AddLiveCamera(0, "Unpack VC", 10);
  engine.Run(5);
  IOnBecomeLiveExtention* ext = a.cam->object().GetComponent<IOnBecomeLiveExtention>();
  ASSERT_EQ(ext, a.notifier);
  EXPECT_FALSE(ext->HasExtention());
  EXPECT_FALSE(ext->IsExtentionsComplete());
  EXPECT_TRUE(ext->IsBecomeLive());
}

TEST_F(OnBecomeLiveTest, ExtensionFlagsAreWrittenOnlyByTheExtensionAndStayTrue) {
  AddMainCamera(CameraBlendStyle::Cut, 0.0f);
  LiveCamera& a = AddLiveCamera(0, "Assembly VC", 10);
  LiveCamera& b = AddLiveCamera(1, "Paint VC", 0);
  IOnBecomeLiveExtention& ext = *a.notifier;
  ext.HasExtention(true);
  engine.Run(2);
  EXPECT_TRUE(ext.HasExtention());
  EXPECT_FALSE(ext.IsExtentionsComplete());  // going live does not complete anything

  ext.IsExtentionsComplete(true);
  for (int round = 0; round < 2; ++round) {
    b.cam->SetPriority(100 + round * 10);
    engine.Run(2);
    a.cam->SetPriority(105 + round * 10);
    engine.Run(2);
  }
  EXPECT_EQ(a.live, 3);
  EXPECT_EQ(a.notLive, 2);
  EXPECT_TRUE(ext.HasExtention());
  EXPECT_TRUE(ext.IsExtentionsComplete());
}

}  // namespace
}  // namespace tf
