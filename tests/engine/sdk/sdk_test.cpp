// The outside-party SDKs as the level flow uses them at start-up: the offline social SDK
// completes on the next frame, can be made to fail, and can cover the game (hide callback).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/OfflineAnalyticsSdk.h"
#include "engine/sdk/OfflineSocialSdk.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

// What the flow does with the SDK on its first frame: activate when already initialised,
// else initialise with a completion callback and a hide callback that drives the time scale.
struct SocialStarter : Component {
  int completions = 0;
  // Frame number at the time of completion, which lets a test tell the frame of the Init call from
  // the one after it.
  uint64_t completedInFrame = 0;
  std::vector<bool> hideCalls;

  void Start() override {
    SocialSdk& sdk = Sdk::Social();
    // Start runs once for each starter, but the SDK is shared between them, so a later starter can
    // find the work already done.
    if (sdk.IsInitialized()) {
      sdk.ActivateApp();
      return;
    }
    // Both callbacks keep a plain pointer to this component, so it must stay alive for as long as
    // the SDK may call them.
    sdk.Init(
        [this] {
          ++completions;
          completedInFrame = Time::frameCount();
          // Completion also runs after a failed initialisation, so the outcome has to be asked for
          // here; activating without asking would count an activation on a failed SDK.
          if (Sdk::Social().IsInitialized())
            Sdk::Social().ActivateApp();
          else
            Log::Info("Social SDK failed to initialise");
        },
        [this](bool isGameShown) {
          hideCalls.push_back(isGameShown);
          // Scale 0 stops game time, but frames keep running, and the SDK can still count them and
          // uncover the game.
          Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
        });
  }
};

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The SDKs are global, so each test starts from new offline ones with no calls or callbacks
    // carried over.
    Sdk::ResetToOffline();
    // Connects the engine's frames to the SDKs. Whichever SDK is current at a frame receives it,
    // so later swaps and resets need no second attach.
    AttachSdkServices(engine);
  }
  // Runs before the fixture's members are destroyed, so an SDK holding callbacks into scene
  // components is replaced while those components still exist.
  void TearDown() override { Sdk::ResetToOffline(); }

  // The reference cast throws if a test has put another implementation in place, so call this only
  // while the offline SDK is current.
  OfflineSocialSdk& Offline() { return dynamic_cast<OfflineSocialSdk&>(Sdk::Social()); }
  SocialStarter* AddStarter() {
    return scene.CreateObject("GameManager")->AddComponent<SocialStarter>();
  }

  // Declared before the engine so that it also captures what the engine logs while being built and
  // torn down.
  LogCapture log;
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(SdkTest, OfflineSocialSdkCompletesOnTheNextFrameNotInsideTheCall) {
  int completions = 0;
  Sdk::Social().Init([&] { ++completions; }, [](bool) {});
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Sdk::Social().IsInitialized());
  engine.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Sdk::Social().IsInitialized());
  engine.Run(5);
  EXPECT_EQ(completions, 1) << "the completion runs once";
}

TEST_F(SdkTest, InitFromAFirstFrameHookCompletesOneFrameLaterAndActivates) {
  SocialStarter* starter = AddStarter();
  engine.Step();  // first frame: Init
  EXPECT_EQ(starter->completions, 0);
  EXPECT_FALSE(log.Contains("Social SDK: app activation recorded"));
  engine.Step();
  EXPECT_EQ(starter->completions, 1);
  // Start calls Init in frame 1, and the SDK completes in frame 2.
  EXPECT_EQ(starter->completedInFrame, 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Social SDK: app activation recorded"));
  EXPECT_EQ(Offline().activations(), 1);

  // A later starter finds it initialised and activates at once, without a second Init.
  AddStarter();
  engine.Step();
  // The count stays at 1 because the second starter took the activation branch, which raises
  // activations from 1 to 2.
  EXPECT_EQ(Offline().initCalls(), 1);
  EXPECT_EQ(Offline().activations(), 2);
}

TEST_F(SdkTest, ForcedFailuresLeaveTheSdkUninitialised) {
  struct Case {
    OfflineSocialSdk::InitOutcome outcome;
    int completions;
    bool failureLogged;
  };
  // A failure still runs the completion once and logs; an SDK that never completes runs nothing
  // and so logs nothing.
  const Case cases[] = {{OfflineSocialSdk::InitOutcome::Fail, 1, true},
                        {OfflineSocialSdk::InitOutcome::NeverComplete, 0, false}};
  for (const Case& c : cases) {
    Sdk::ResetToOffline();
    // The capture is shared by both cases, so the failure message of the first would otherwise be
    // found in the second, which expects none.
    log.Clear();
    // Has to come before the frames run, since Init is called from Start in the first of them.
    Offline().SetInitOutcome(c.outcome);
    SocialStarter* starter = AddStarter();
    // Completion needs just one further frame, so 30 frames leave ample room to show that the
    // second case stays silent.
    engine.Run(30);
    EXPECT_EQ(starter->completions, c.completions);
    EXPECT_FALSE(Sdk::Social().IsInitialized());
    EXPECT_EQ(log.Contains(LogLevel::Info, "Social SDK failed to initialise"), c.failureLogged);
    EXPECT_EQ(Offline().activations(), 0);
  }
}

TEST_F(SdkTest, HideCallbackStopsGameTimeWhileTheGameIsCovered) {
  SocialStarter* starter = AddStarter();
  // Frame 1 registers the hide callback through Init, and frame 2 completes the initialisation.
  engine.Run(2);
  Offline().CoverGame();
  // The callback runs inside CoverGame itself, with no step in between.
  EXPECT_EQ(starter->hideCalls, (std::vector<bool>{false}));
  const float coveredAt = Time::time();
  engine.Run(10);
  EXPECT_FLOAT_EQ(Time::time(), coveredAt) << "game time stands still";
  Offline().UncoverGame();
  EXPECT_EQ(starter->hideCalls, (std::vector<bool>{false, true}));
  engine.Step();
  EXPECT_GT(Time::time(), coveredAt);
}

TEST_F(SdkTest, CoverGameForUncoversAfterTheGivenFrames) {
  SocialStarter* starter = AddStarter();
  engine.Run(2);
  // Covers at once and then counts frames: after two steps the game is still covered, and the
  // third uncovers it. Counting game time would never finish, as the scale is 0 meanwhile.
  Offline().CoverGameFor(3);
  EXPECT_EQ(starter->hideCalls, (std::vector<bool>{false}));
  engine.Run(2);
  EXPECT_EQ(starter->hideCalls, (std::vector<bool>{false}));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  engine.Step();
  EXPECT_EQ(starter->hideCalls, (std::vector<bool>{false, true}));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SdkTest, CoveringBeforeInitCallsNothing) {
  // Without Init there is no hide callback to call, so neither form of covering can touch the time
  // scale.
  Offline().CoverGame();
  Offline().CoverGameFor(2);
  engine.Run(3);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A platform's own SDK put in place of the offline one receives the frames and the calls.
struct RecordingSocialSdk : SocialSdk {
  // Points to the test's own counter, so the count can still be read after the SDK has been
  // replaced.
  int* frames;
  explicit RecordingSocialSdk(int* f) : frames(f) {}
  bool IsInitialized() const override { return false; }
  void Init(InitCallback, HideCallback) override {}
  void ActivateApp() override {}
  void OnFrame() override { ++*frames; }
};

TEST_F(SdkTest, SwappedImplementationIsTheOneCalledAndResetRestoresOffline) {
  int frames = 0;
  Sdk::SetSocial(std::make_unique<RecordingSocialSdk>(&frames));
  engine.Run(3);
  EXPECT_EQ(frames, 3);
  // Passing null brings the offline SDK back, and the frame count then stays at 3.
  Sdk::SetSocial(nullptr);
  EXPECT_NE(dynamic_cast<OfflineSocialSdk*>(&Sdk::Social()), nullptr);
  engine.Run(3);
  EXPECT_EQ(frames, 3);
}

TEST_F(SdkTest, ACompletionMayReplaceTheSdkThatCallsIt) {
  int frames = 0;
  bool completed = false;
  Sdk::Social().Init(
      [&] {
        // Replaces the SDK while its own completion is still running. The next line uses a
        // captured reference after the swap, so the running callback has to survive the
        // replacement.
        Sdk::SetSocial(std::make_unique<RecordingSocialSdk>(&frames));
        completed = true;
      },
      [](bool) {});
  engine.Step();
  EXPECT_TRUE(completed);
  engine.Step();
  // The replacement gets no frame in the step that installed it; its first comes with the second
  // step.
  EXPECT_EQ(frames, 1);
}

TEST_F(SdkTest, OfflineAnalyticsLogsItsInitialisation) {
  Sdk::Analytics().Initialize();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics SDK initialised"));
  EXPECT_TRUE(dynamic_cast<OfflineAnalyticsSdk&>(Sdk::Analytics()).initialized());
}

}  // namespace
}  // namespace tf
