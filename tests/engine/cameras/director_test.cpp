// The camera director as the game's flow sees it: which virtual camera is shown, how the view
// blends to a new one, and what it reports while doing so.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraDirector.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"

namespace tf {
namespace {

constexpr int kFramesPerSecond = 60;  // the engine's default fixed delta is 1/60 s

void ExpectNear(Vec3 actual, Vec3 expected, float tol, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

class DirectorTest : public ::testing::Test {
 protected:
  DirectorTest() {
    AttachCameraServices(engine);
    SceneObject* o = scene.CreateObject("Main Camera");
    o->transform().SetPosition(Vec3{0, 100, 0});  // away from every virtual camera
    camera = o->AddComponent<Camera>();
    camera->isMain = true;
    director = o->AddComponent<CameraDirector>();
  }

  VirtualCamera* AddVirtual(const std::string& name, int priority, Vec3 position,
                            float yawDegrees = 0.0f, float fov = 60.0f) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPositionAndRotation(position, Euler(0.0f, yawDegrees, 0.0f));
    auto* v = o->AddComponent<VirtualCamera>();
    v->Priority = priority;
    v->fieldOfView = fov;
    return v;
  }

  Vec3 CameraPosition() const { return camera->transform().position(); }
  void RunSeconds(double seconds) {
    engine.Run(static_cast<int>(seconds * kFramesPerSecond + 0.5));
  }

  Engine engine;
  Scene& scene = engine.scene();
  Camera* camera = nullptr;
  CameraDirector* director = nullptr;
};

// --- Choosing the camera ---

TEST_F(DirectorTest, ShowsTheHighestPriorityAndTheLastEnabledOnATie) {
  struct Case {
    std::vector<int> priorities;  // cameras are enabled in this order
    int expected;
  };
  const Case cases[] = {
      {{10, 20, 15}, 1}, {{10, 10, 10}, 2}, {{-3, -1}, 1}, {{7}, 0}, {{30, 10, 30, 5}, 2},
  };
  for (const Case& c : cases) {
    Engine e;
    AttachCameraServices(e);
    SceneObject* main = e.scene().CreateObject("Main");
    main->AddComponent<Camera>()->isMain = true;
    auto* d = main->AddComponent<CameraDirector>();
    std::vector<VirtualCamera*> cams;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
      SceneObject* o = e.scene().CreateObject("V" + std::to_string(i));
      o->transform().SetPosition(Vec3{static_cast<float>(i) * 10.0f, 0, 0});
      cams.push_back(o->AddComponent<VirtualCamera>());
      cams.back()->Priority = c.priorities[i];
    }
    e.Step();
    const std::string what = "case expecting camera " + std::to_string(c.expected);
    EXPECT_EQ(d->ActiveVirtualCamera(), cams[c.expected]) << what;
    EXPECT_FALSE(d->IsBlending()) << "the first pick is a cut; " << what;
    ExpectNear(main->transform().position(), cams[c.expected]->transform().position(), 1e-5f, what);
  }
}

TEST_F(DirectorTest, OnATieTheMostRecentlyRaisedCameraWins) {
  director->defaultBlendStyle = CameraBlendStyle::Cut;
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 10, {10, 0, 0});
  VirtualCamera* c = AddVirtual("C", 10, {20, 0, 0});
  engine.Step();
  ASSERT_EQ(director->ActiveVirtualCamera(), c) << "enabled last";

  enum class Act { SetPriority, WritePriority, Disable, Enable };
  struct Step {
    VirtualCamera* target;
    Act act;
    int value;
    VirtualCamera* expected;
    const char* why;
  };
  const Step steps[] = {
      {a, Act::SetPriority, 10, a, "setting the same priority counts as raising it"},
      {a, Act::Disable, 0, c, "of the two left, C was enabled after B"},
      {b, Act::WritePriority, 11, b, "a higher priority outranks the rest"},
      {b, Act::WritePriority, 10, b, "back to a tie: B was raised most recently"},
      {a, Act::Enable, 0, a, "enabling counts as raising"},
      {c, Act::WritePriority, 9, a, "lowered below the others"},
      {c, Act::WritePriority, 10, c, "written back up: now the most recent"},
  };
  for (const Step& s : steps) {
    switch (s.act) {
      case Act::SetPriority:
        s.target->SetPriority(s.value);
        break;
      case Act::WritePriority:
        s.target->Priority = s.value;
        break;
      case Act::Disable:
        s.target->SetEnabled(false);
        break;
      case Act::Enable:
        s.target->SetEnabled(true);
        break;
    }
    engine.Step();
    EXPECT_EQ(director->ActiveVirtualCamera(), s.expected) << s.why;
    ExpectNear(CameraPosition(), s.expected->transform().position(), 1e-5f, s.why);
  }
}

// Start-up code that raises a camera in its first-frame hook, as a game's flow does, and notes
// what the director reports at that moment and during the first frame's per-frame work.
class StartUpRaise : public Component {
 public:
  Ref<VirtualCamera> raise;
  Ref<VirtualCamera> other;
  CameraDirector* director = nullptr;
  std::vector<std::string> seen;  // what was live, hook by hook
  void Start() override {
    Note("start");
    raise->SetPriority(5);
  }
  void Update() override { Note("update"); }

 private:
  void Note(const std::string& when) {
    const VirtualCamera* active = director->ActiveVirtualCamera();
    seen.push_back(when + ": " + (active ? active->object().name() : std::string("none")) +
                   (director->IsLive(*other) ? ", other live" : ""));
  }
};

TEST_F(DirectorTest, TheFirstPickWaitsForStartUpAndCutsToTheCameraItRaised) {
  // Both at priority 0; B, enabled last, would win a pick made before start-up raised A.
  VirtualCamera* a = AddVirtual("A", 0, {5, 0, 0});
  VirtualCamera* b = AddVirtual("B", 0, {10, 0, 0});
  auto* startUp = scene.CreateObject("Flow")->AddComponent<StartUpRaise>();
  startUp->raise = a;
  startUp->other = b;
  startUp->director = director;
  std::vector<std::string> activated;
  director->onCameraActivated.AddListener([&](Ref<VirtualCamera> in, Ref<VirtualCamera>) {
    activated.push_back(in ? in->object().name() : "none");
  });

  engine.Step();
  EXPECT_EQ(startUp->seen, (std::vector<std::string>{"start: none", "update: none"}))
      << "nothing is live before the first frame's work is done";
  EXPECT_EQ(director->ActiveVirtualCamera(), a);
  EXPECT_FALSE(director->IsBlending()) << "the first camera is cut to";
  EXPECT_FALSE(director->IsLive(*b));
  ExpectNear(CameraPosition(), {5, 0, 0}, 1e-5f, "frame 1 is drawn from A");
  engine.Run(3);
  EXPECT_EQ(activated, std::vector<std::string>{"A"}) << "B was never shown";
}

TEST_F(DirectorTest, WithoutVirtualCamerasTheCameraStaysAndNothingIsActive) {
  engine.Run(3);
  EXPECT_EQ(director->ActiveVirtualCamera(), nullptr);
  EXPECT_FALSE(director->IsBlending());
  ExpectNear(CameraPosition(), {0, 100, 0}, 0.0f);

  // The last camera going away leaves the view where it was.
  VirtualCamera* a = AddVirtual("A", 10, {5, 0, 0});
  engine.Step();
  ASSERT_EQ(director->ActiveVirtualCamera(), a);
  std::vector<std::pair<Ref<VirtualCamera>, Ref<VirtualCamera>>> events;
  director->onCameraActivated.AddListener(
      [&](Ref<VirtualCamera> in, Ref<VirtualCamera> out) { events.emplace_back(in, out); });
  scene.Destroy(&a->object());
  engine.Run(2);
  EXPECT_EQ(director->ActiveVirtualCamera(), nullptr);
  ExpectNear(CameraPosition(), {5, 0, 0}, 1e-5f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].first) << "nothing comes in";
}

// --- Blending ---

TEST_F(DirectorTest, BlendsOverTwoSecondsEasingInAndOut) {
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0}, 0.0f, 40.0f);
  VirtualCamera* b = AddVirtual("B", 5, {10, 0, 0}, 90.0f, 80.0f);
  engine.Step();
  ASSERT_EQ(director->ActiveVirtualCamera(), a);

  std::vector<std::pair<Ref<VirtualCamera>, Ref<VirtualCamera>>> events;
  director->onCameraActivated.AddListener(
      [&](Ref<VirtualCamera> in, Ref<VirtualCamera> out) { events.emplace_back(in, out); });
  b->Priority = 20;
  engine.Step();  // the frame in which the director starts the blend
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].first == b && events[0].second == a) << "incoming first, outgoing second";

  // Fraction of the way at each moment after the switch: smoothstep of the time fraction.
  struct Sample {
    int framesAfterSwitch;
    float fraction;
    bool blending;
  };
  const Sample samples[] = {
      {0, 0.0f, true},       {30, 0.15625f, true}, {60, 0.5f, true},   {90, 0.84375f, true},
      {119, 0.99979f, true}, {120, 1.0f, false},   {150, 1.0f, false},
  };
  int frame = 0;
  for (const Sample& s : samples) {
    engine.Run(s.framesAfterSwitch - frame);
    frame = s.framesAfterSwitch;
    const std::string what = "at frame " + std::to_string(frame) + " after the switch";
    EXPECT_EQ(director->ActiveVirtualCamera(), b) << what;
    EXPECT_EQ(director->IsBlending(), s.blending) << what;
    ExpectNear(CameraPosition(), {10.0f * s.fraction, 0, 0}, 1e-3f, what);
    EXPECT_NEAR(camera->fieldOfView, 40.0f + 40.0f * s.fraction, 1e-2f) << what;
    EXPECT_NEAR(Angle(camera->transform().rotation(), Euler(0, 90.0f * s.fraction, 0)), 0.0f, 0.05f)
        << what;
    EXPECT_TRUE(director->IsLive(*b)) << what;
    EXPECT_EQ(director->IsLive(*a), s.blending) << what;
  }
  EXPECT_EQ(events.size(), 1u) << "one change, one event";
}

TEST_F(DirectorTest, CutsWhenTheBlendIsACutOrHasNoTime) {
  struct Case {
    CameraBlendStyle style;
    float time;
  };
  const Case cases[] = {{CameraBlendStyle::Cut, 2.0f},
                        {CameraBlendStyle::EaseInOut, 0.0f},
                        {CameraBlendStyle::EaseInOut, -1.0f}};
  for (const Case& c : cases) {
    Engine e;
    AttachCameraServices(e);
    SceneObject* main = e.scene().CreateObject("Main");
    main->AddComponent<Camera>()->isMain = true;
    auto* d = main->AddComponent<CameraDirector>();
    d->defaultBlendStyle = c.style;
    d->defaultBlendTime = c.time;
    SceneObject* oa = e.scene().CreateObject("A");
    auto* a = oa->AddComponent<VirtualCamera>();
    SceneObject* ob = e.scene().CreateObject("B");
    ob->transform().SetPosition(Vec3{0, 0, 7});
    auto* b = ob->AddComponent<VirtualCamera>();
    b->Priority = 0;
    e.Step();
    ASSERT_EQ(d->ActiveVirtualCamera(), a);
    b->Priority = 50;
    e.Step();
    const std::string what = "blend time " + std::to_string(c.time);
    EXPECT_EQ(d->ActiveVirtualCamera(), b) << what;
    EXPECT_FALSE(d->IsBlending()) << what;
    EXPECT_TRUE(d->IsLive(*b)) << what;
    EXPECT_FALSE(d->IsLive(*a)) << what;
    ExpectNear(main->transform().position(), {0, 0, 7}, 1e-6f, what);
  }
}

TEST_F(DirectorTest, BlendFollowsACameraThatMovesDuringIt) {
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 5, {10, 0, 0});
  engine.Step();
  b->Priority = 20;
  engine.Step();
  engine.Run(kFramesPerSecond / 2);
  b->transform().SetPosition(Vec3{10, 4, 0});
  engine.Run(kFramesPerSecond / 2);  // 1 s in: half way between A and where B is now
  ExpectNear(CameraPosition(), {5, 2, 0}, 1e-3f);
  a->transform().SetPosition(Vec3{0, 0, -6});  // the outgoing end is followed too
  engine.Step();
  EXPECT_NEAR(CameraPosition().z, -3.0f, 0.1f);
  RunSeconds(1.0);
  EXPECT_FALSE(director->IsBlending());
  ExpectNear(CameraPosition(), {10, 4, 0}, 1e-5f);
  b->transform().SetPosition(Vec3{-2, 0, 0});
  engine.Step();
  ExpectNear(CameraPosition(), {-2, 0, 0}, 1e-5f, "after the blend the view stays on B");
}

TEST_F(DirectorTest, BlendRunsOnGameTime) {
  AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 5, {10, 0, 0});
  engine.Step();
  b->Priority = 20;
  engine.Step();
  RunSeconds(0.5);
  const Vec3 before = CameraPosition();
  Time::SetTimeScale(0.0f);
  RunSeconds(5.0);
  ExpectNear(CameraPosition(), before, 1e-6f);
  EXPECT_TRUE(director->IsBlending());
  Time::SetTimeScale(2.0f);
  RunSeconds(0.25);  // 0.5 s of game time: 1 s in
  ExpectNear(CameraPosition(), {5, 0, 0}, 1e-3f);
}

TEST_F(DirectorTest, ACameraLeavingMidBlendNeverMakesTheViewJump) {
  enum class End { Incoming, Outgoing };
  enum class How { Disable, DeactivateObject, Destroy };
  struct Case {
    End end;
    How how;
  };
  const Case cases[] = {{End::Incoming, How::Disable},
                        {End::Incoming, How::Destroy},
                        {End::Outgoing, How::Disable},
                        {End::Outgoing, How::Destroy},
                        {End::Outgoing, How::DeactivateObject}};
  for (const Case& c : cases) {
    Engine e;
    AttachCameraServices(e);
    Scene& s = e.scene();
    SceneObject* main = s.CreateObject("Main");
    main->AddComponent<Camera>()->isMain = true;
    auto* d = main->AddComponent<CameraDirector>();
    // A third, low camera that is never involved: nothing should switch to it.
    SceneObject* oc = s.CreateObject("C");
    oc->transform().SetPosition(Vec3{0, -50, 0});
    oc->AddComponent<VirtualCamera>()->Priority = 1;
    SceneObject* oa = s.CreateObject("A");
    auto* a = oa->AddComponent<VirtualCamera>();
    SceneObject* ob = s.CreateObject("B");
    ob->transform().SetPosition(Vec3{10, 0, 0});
    auto* b = ob->AddComponent<VirtualCamera>();
    b->Priority = 5;
    e.Step();
    b->Priority = 20;
    e.Step();
    e.Run(kFramesPerSecond);  // half way: x = 5
    const std::string what = std::string(c.end == End::Incoming ? "incoming" : "outgoing") +
                             " camera, way " + std::to_string(static_cast<int>(c.how));
    const Vec3 before = main->transform().position();
    ASSERT_NEAR(before.x, 5.0f, 1e-3f) << what;

    VirtualCamera* leaving = c.end == End::Incoming ? b : a;
    VirtualCamera* staying = c.end == End::Incoming ? a : b;
    const Ref<VirtualCamera> leavingRef = leaving;
    switch (c.how) {
      case How::Disable:
        leaving->SetEnabled(false);
        break;
      case How::DeactivateObject:
        leaving->object().SetActive(false);
        break;
      case How::Destroy:
        s.Destroy(&leaving->object());
        break;
    }
    // A destroyed camera is still there until the end of the frame; give the director a
    // frame to see it gone. A blend moves at most 0.125 units a frame here.
    Vec3 last = before;
    for (int i = 0; i < 2; ++i) {
      e.Step();
      const Vec3 now = main->transform().position();
      EXPECT_LT(Distance(last, now), 0.2f) << "no jump; " << what;
      last = now;
    }
    EXPECT_EQ(d->ActiveVirtualCamera(), staying) << what;
    EXPECT_TRUE(d->IsBlending()) << what;
    EXPECT_TRUE(d->IsLive(*staying)) << what;
    if (leavingRef) {
      EXPECT_FALSE(d->IsLive(*leavingRef)) << what;
    }

    e.Run(2 * kFramesPerSecond);
    EXPECT_FALSE(d->IsBlending()) << what;
    ExpectNear(main->transform().position(), staying->transform().position(), 1e-5f, what);
  }
}

TEST_F(DirectorTest, ANewPickDuringABlendStartsFromTheViewShownThen) {
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 5, {10, 0, 0});
  VirtualCamera* c = AddVirtual("C", 5, {0, 10, 0});
  engine.Step();
  b->Priority = 20;
  engine.Step();
  engine.Run(kFramesPerSecond);
  const Vec3 midway = CameraPosition();
  c->Priority = 30;
  engine.Step();
  ExpectNear(CameraPosition(), midway, 1e-5f);
  EXPECT_EQ(director->ActiveVirtualCamera(), c);
  EXPECT_TRUE(director->IsLive(*a)) << "still part of what is on screen";
  EXPECT_TRUE(director->IsLive(*b));
  EXPECT_TRUE(director->IsLive(*c));
  RunSeconds(1.0);
  ExpectNear(CameraPosition(), (midway + Vec3{0, 10, 0}) * 0.5f, 1e-3f);
  RunSeconds(1.0);
  EXPECT_FALSE(director->IsBlending());
  EXPECT_FALSE(director->IsLive(*a));
  EXPECT_FALSE(director->IsLive(*b));
  ExpectNear(CameraPosition(), {0, 10, 0}, 1e-5f);
}

// The flow's fallback switch: raise a camera above the active one, wait until it is active,
// then wait while the director blends.
TEST_F(DirectorTest, TheFlowsFallbackSwitchEndsWhenTheBlendHasEnded) {
  AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 0, {10, 0, 0});
  engine.Step();
  b->Priority = director->ActiveVirtualCamera()->Priority + 5;
  const uint64_t raisedOn = Time::frameCount();
  ASSERT_TRUE(engine.RunUntil([&] { return director->ActiveVirtualCamera() == b; }, 5));
  ASSERT_TRUE(engine.RunUntil([&] { return !director->IsBlending(); }, 500));
  EXPECT_EQ(Time::frameCount() - raisedOn, static_cast<uint64_t>(2 * kFramesPerSecond + 1));
  ExpectNear(CameraPosition(), {10, 0, 0}, 1e-5f);
}

// What a live-camera notifier sees from its per-frame work, which runs before the director:
// while the director blends it waits; otherwise it turns live when the director says so.
struct LiveWatcher : Component {
  Ref<VirtualCamera> watched;
  Ref<CameraDirector> director;
  bool live = false;
  std::vector<uint64_t> becameLive;  // frame numbers
  void Update() override {
    if (director->IsBlending()) return;
    const bool now = director->IsLive(*watched);
    if (now && !live) becameLive.push_back(Time::frameCount());
    live = now;
  }
};

TEST_F(DirectorTest, PerFrameWorkSeesACutCameraLiveNextFrameAndABlendedOneAfterTheBlend) {
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 0, {10, 0, 0});
  auto* watcher = scene.CreateObject("Watcher")->AddComponent<LiveWatcher>();
  watcher->watched = b;
  watcher->director = director;
  engine.Step();

  struct Case {
    CameraBlendStyle style;
    uint64_t framesUntilLive;  // counted from the frame in which B is raised
  };
  const Case cases[] = {{CameraBlendStyle::Cut, 1}, {CameraBlendStyle::EaseInOut, 121}};
  for (const Case& c : cases) {
    director->defaultBlendStyle = c.style;
    watcher->becameLive.clear();
    b->Priority = 20;  // raised before this frame's per-frame work, like game code would
    const uint64_t raisedOn = Time::frameCount() + 1;
    engine.Run(200);
    ASSERT_EQ(watcher->becameLive.size(), 1u);
    EXPECT_EQ(watcher->becameLive[0] - raisedOn, c.framesUntilLive);
    b->Priority = 0;  // back to A for the next case
    engine.Run(200);
    EXPECT_FALSE(director->IsLive(*b));
    EXPECT_TRUE(director->IsLive(*a));
  }
}

TEST_F(DirectorTest, DirectorsChangedByAnEventDuringTheUpdateTakeEffectAfterIt) {
  VirtualCamera* a = AddVirtual("A", 10, {0, 0, 0});
  VirtualCamera* b = AddVirtual("B", 5, {10, 0, 0});
  director->defaultBlendStyle = CameraBlendStyle::Cut;
  SceneObject* second = scene.CreateObject("Second Camera");
  auto* secondDirector = second->AddComponent<CameraDirector>();
  secondDirector->defaultBlendStyle = CameraBlendStyle::Cut;
  engine.Run(2);
  ASSERT_EQ(director->ActiveVirtualCamera(), a);
  ASSERT_EQ(secondDirector->ActiveVirtualCamera(), a);

  // The main camera's director updates first; its event turns the second one off and adds
  // enough new directors that the scene's list of them has to grow.
  std::vector<CameraDirector*> added;
  director->onCameraActivated.AddListener([&](Ref<VirtualCamera>, Ref<VirtualCamera>) {
    if (!added.empty()) return;
    secondDirector->SetEnabled(false);
    for (int i = 0; i < 16; ++i)
      added.push_back(scene.CreateObject("Added Camera")->AddComponent<CameraDirector>());
  });
  b->Priority = 20;
  engine.Step();
  EXPECT_EQ(director->ActiveVirtualCamera(), b);
  ExpectNear(CameraPosition(), {10, 0, 0}, 1e-6f);
  EXPECT_EQ(secondDirector->ActiveVirtualCamera(), a) << "turned off during the walk: skipped";
  ExpectNear(second->transform().position(), {0, 0, 0}, 1e-6f);
  ASSERT_EQ(added.size(), 16u);
  for (const CameraDirector* d : added)
    EXPECT_EQ(d->ActiveVirtualCamera(), nullptr) << "added during the walk: not updated in it";
}

TEST_F(DirectorTest, MainFindsTheDirectorOnTheMainCamera) {
  EXPECT_EQ(CameraDirector::Main(), director);
  camera->isMain = false;
  EXPECT_EQ(CameraDirector::Main(), nullptr);
}

// --- A view framed for a wide screen, on an upright phone ---

// What a point at the side of the framed view looks like on screen: its x in 0..1 across.
float ScreenX(const Camera& cam, Vec3 world) {
  return cam.WorldToScreenPoint(world).x / static_cast<float>(Screen::width());
}

TEST_F(DirectorTest, AViewFramedForAWideScreenKeepsItsSidesOnAnUprightScreen) {
  VirtualCamera* view = AddVirtual("Stage", 10, Vec3{0, 0, -10});
  view->fitAspect = 16.0f / 9.0f;
  // Where the view's right edge falls on a 16:9 screen, 10 units ahead.
  const float halfWidth = std::tan(30.0f * kDeg2Rad) * 16.0f / 9.0f * 10.0f;
  const Vec3 rightEdge{halfWidth * 0.95f, 0, 0};

  struct Case {
    int width, height;
    float fov;  // what the main camera shows
  } cases[] = {
      {1280, 720, 60.0f},    // the framed aspect: the lens as set
      {1920, 800, 60.0f},    // wider: nothing changes
      {720, 1280, 122.55f},  // upright: the width is kept, the height grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetResolution(c.width, c.height);
    engine.Run(2);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.5f);
    const float x = ScreenX(*camera, rightEdge);
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 1.0f) << "the framed side is on screen";
  }
  // Without a framed aspect the upright screen crops the sides.
  view->fitAspect = 0.0f;
  engine.Run(2);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-4f);
  EXPECT_GT(ScreenX(*camera, rightEdge), 1.0f);
  Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace tf
