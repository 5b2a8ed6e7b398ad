// The animator as a designer sees it: a clip's keys move, turn, scale and switch the objects
// below the animator while it is enabled, with game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/animation/Animator.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

// Plays small hand-made clips on a three-level object tree and checks the resulting transforms,
// active flags and clip time against values worked out by hand. The fixture builds the tree
// inactive, each test gives the animator a clip and activates the tree, and fixed-length frames
// then carry the clip to the moment being checked. One test samples curves directly, without an
// engine, and the last one fills the animator from JSON instead of from the helpers. Since
// enabling is what starts a clip at time 0, a clip has to be in place before activation, and a
// replay needs an off and on switch.
constexpr float kFrame = 0.125f;  // exact in binary, so frame times add up exactly
constexpr float kTol = 1e-4f;

// The interpolation belongs to the segment that starts at this key, so on the last key of a curve
// it shapes nothing.
Keyframe Key(float time, Vec3 value, KeyInterpolation interp = KeyInterpolation::Linear) {
  Keyframe k;
  k.time = time;
  k.value = value;
  k.interpolation = interp;
  return k;
}

// Builds a key for an "active" curve. Such keys are not blended: the state holds until the next
// key's time is reached.
Keyframe Switch(float time, bool active) {
  Keyframe k;
  k.time = time;
  k.active = active;
  return k;
}

// The path is relative to the animator's object, with names joined by slashes; an empty path means
// that object itself. The braces fill the members by position, so this depends on their declared
// order of path, property, keys.
AnimationCurve Curve(std::string path, std::string property, std::vector<Keyframe> keys) {
  return AnimationCurve{std::move(path), std::move(property), std::move(keys)};
}

// Counts how often the game sees the object switched on and off.
struct SwitchProbe : Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Static because the engine member is built from it before the fixture is complete. The fixed
  // delta makes each Step worth 0.125 s of unscaled time, so eight steps are one second.
  static EngineConfig Config() {
    EngineConfig c;
    c.fixedFrameDelta = kFrame;
    return c;
  }

  // Pack (animator) / Lid / Hinge, built inactive so the clip is in place before it plays.
  void SetUp() override {
    pack = scene.CreateObject("Pack");
    pack->SetActive(false);
    lid = scene.CreateObject("Lid", &pack->transform());
    hinge = scene.CreateObject("Hinge", &lid->transform());
    animator = pack->AddComponent<Animator>();
  }

  // Expects the pack to be inactive, because the switch to active is what starts the clip. Tests
  // that play several clips switch the pack off first.
  void Play(AnimationClip clip) {
    animator->clip = std::move(clip);
    pack->SetActive(true);
  }

  // Runs frames until the animator's clip time reaches t (t a multiple of kFrame) or it stops.
  void RunTo(float t) {
    // The half-frame margin keeps rounding from adding or losing a frame: for t = 0.25 it steps at
    // 0 and 0.125 and stops at 0.25, where 0.3125 is no longer below t. The cap of 1000 frames
    // ends the loop if clip time stands still. Looping clips rely on time() counting on past the
    // clip's length.
    for (int i = 0; i < 1000 && animator->isPlaying() && animator->time() + kFrame / 2 < t; ++i)
      engine.Step();
  }

  // A length of 0 lets the clip end at its latest key. A longer explicit length keeps it playing
  // after that key, with the last values held.
  static AnimationClip Clip(std::vector<AnimationCurve> curves, float length = 0,
                            WrapMode wrap = WrapMode::Once) {
    AnimationClip c;
    c.name = "Open";
    c.length = length;
    c.wrapMode = wrap;
    c.curves = std::move(curves);
    return c;
  }

  // Compares each axis on its own, so a failure shows which one is off; the label tells the cases
  // of a loop apart.
  static void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
  }

  // Must stay above the scene reference, which is initialised from it: members are built in
  // declaration order.
  Engine engine{Config()};
  Scene& scene = engine.scene();
  SceneObject* pack = nullptr;
  SceneObject* lid = nullptr;
  SceneObject* hinge = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LinearKeysDriveSelfChildAndNestedChild) {
  // A position no key contains, so the check for zero after enabling can pass only if the clip
  // wrote the pose.
  lid->transform().SetLocalPosition({9, 9, 9});
  Play(Clip({
      Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {2, 0, 0}), Key(2, {2, 4, 0})}),
      Curve("", "localScale", {Key(0, {1, 1, 1}), Key(2, {3, 3, 3})}),
      Curve("Lid/Hinge", "localEulerAngles", {Key(0, {0, 0, 0}), Key(2, {0, 0, 80})}),
  }));
  // Enabling applies the pose at time 0 before any frame runs.
  ExpectNear(lid->transform().localPosition(), {0, 0, 0}, "on enable");
  EXPECT_TRUE(animator->isPlaying());

  struct Case {
    float time;
    Vec3 lid;
    float scale;
    float hingeZ;
  };
  // At 0.25 s the lid is a quarter of the way to x = 2, so 0.5; the scale is an eighth of the way
  // from 1 to 3, so 1.25; the hinge is at 80 / 8 = 10 degrees. At 1.5 s the lid is in its second
  // segment, with x held at 2 and y half way to 4.
  const Case cases[] = {
      {0.25f, {0.5f, 0, 0}, 1.25f, 10},
      {1.0f, {2, 0, 0}, 2.0f, 40},
      {1.5f, {2, 2, 0}, 2.5f, 60},
      {2.0f, {2, 4, 0}, 3.0f, 80},
  };
  for (const Case& c : cases) {
    RunTo(c.time);
    const std::string at = "t=" + std::to_string(c.time);
    ExpectNear(lid->transform().localPosition(), c.lid, at);
    ExpectNear(pack->transform().localScale(), Vec3(c.scale), at);
    EXPECT_NEAR(hinge->transform().localEulerAngles().z, c.hingeZ, 1e-3f) << at;
  }
  // A Once clip ends on its last pose and stops.
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
  // Four more frames would show a stopped clip that still advanced or went back to its first pose.
  engine.Run(4);
  ExpectNear(lid->transform().localPosition(), {2, 4, 0}, "after the end");
}

// Smooth segments: a two-key segment is a smoothstep; inner keys get the slope through their
// neighbours; peaks are flat so the curve never overshoots.
TEST(AnimationCurveTest, SmoothKeysFollowTheAutoTangentCurve) {
  const auto S = KeyInterpolation::Smooth;
  const std::vector<Keyframe> twoKeys = {Key(0, {0, 0, 0}, S), Key(1, {8, 0, 0}, S)};
  const std::vector<Keyframe> ramp = {Key(0, {0, 0, 0}, S), Key(1, {1, 0, 0}, S),
                                      Key(2, {2, 0, 0}, S)};
  const std::vector<Keyframe> peak = {Key(0, {0, 0, 0}, S), Key(1, {10, 0, 0}, S),
                                      Key(2, {0, 0, 0}, S)};
  // The first key is Linear and the second Smooth, which shows that the starting key decides: 0.5
  // s gives a plain 2, while 1.25 s eases from 4 towards 0 and gives 4 * (1 - 0.15625) = 3.375.
  const std::vector<Keyframe> mixed = {Key(0, {0, 0, 0}, KeyInterpolation::Linear),
                                       Key(1, {4, 0, 0}, S), Key(2, {0, 0, 0}, S)};
  struct Case {
    const std::vector<Keyframe>* keys;
    float time;
    float x;
  };
  // Smoothstep at a quarter is 3/16 - 2/64 = 0.15625. On the ramp the end keys are flat and the
  // middle key has slope 1, so half way through the first segment the curve is at 0.5 - 0.125 =
  // 0.375, and half way through the second at 1 + 0.5 + 0.125 = 1.625. The last two rows lie
  // outside the keys and take the nearest key's value.
  const Case cases[] = {
      {&twoKeys, 0.25f, 8 * 0.15625f},
      {&twoKeys, 0.5f, 4},
      {&twoKeys, 0.75f, 8 * 0.84375f},
      {&ramp, 0.5f, 0.375f},
      {&ramp, 1.0f, 1},
      {&ramp, 1.5f, 1.625f},
      {&peak, 0.5f, 5},
      {&peak, 1.0f, 10},
      {&peak, 1.5f, 5},
      {&mixed, 0.5f, 2},
      {&mixed, 1.25f, 4 * 0.84375f},
      {&twoKeys, -1.0f, 0},
      {&twoKeys, 3.0f, 8},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SampleVector(*c.keys, c.time).x, c.x, kTol) << "t=" << c.time;

  // Uneven spacing: the curve stays within the keys and keeps rising.
  const std::vector<Keyframe> uneven = {Key(0, {0, 0, 0}, S), Key(0.1f, {5, 0, 0}, S),
                                        Key(2, {6, 0, 0}, S)};
  float last = 0;
  // A step of 1/64 is exact in binary, so the loop reaches 2.0 itself and the last key is sampled
  // too.
  for (float t = 0; t <= 2.0f; t += 1.0f / 64) {
    const float x = SampleVector(uneven, t).x;
    EXPECT_GE(x, last - kTol) << "t=" << t;
    EXPECT_LE(x, 6 + kTol) << "t=" << t;
    last = x;
  }
}

TEST_F(AnimatorTest, SmoothKeysPlayThroughTheAnimator) {
  const auto S = KeyInterpolation::Smooth;
  Play(Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}, S), Key(1, {0, 8, 0}, S)})}));
  RunTo(0.25f);
  EXPECT_NEAR(lid->transform().localPosition().y, 8 * 0.15625f, kTol);
  RunTo(0.5f);
  EXPECT_NEAR(lid->transform().localPosition().y, 4, kTol);
}

TEST_F(AnimatorTest, WrapModesDecideWhatHappensAfterTheEnd) {
  struct Sample {
    float time;
    float x;
    bool playing;
    float normalized;
  };
  struct Case {
    WrapMode mode;
    std::vector<Sample> samples;
  };
  // At exactly 1 s the looping clip already shows its first pose, x = 0, not its last. Normalized
  // time does not wrap with it: it reads 1.25 and 2.5 in later rounds. ClampForever holds the last
  // pose but still counts as playing, and its normalized time goes on growing.
  const Case cases[] = {
      {WrapMode::Once, {{0.5f, 5, true, 0.5f}, {1.0f, 10, false, 1}, {1.25f, 10, false, 1}}},
      {WrapMode::Loop,
       {{0.5f, 5, true, 0.5f},
        {1.0f, 0, true, 1},
        {1.25f, 2.5f, true, 1.25f},
        {2.5f, 5, true, 2.5f}}},
      {WrapMode::ClampForever,
       {{0.5f, 5, true, 0.5f}, {1.0f, 10, true, 1}, {1.75f, 10, true, 1.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumToName(c.mode)));
    animator->clip =
        Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {10, 0, 0})})}, 1, c.mode);
    pack->SetActive(false);
    pack->SetActive(true);  // restarts from 0
    for (const Sample& s : c.samples) {
      // Once the clip has stopped, its time can't reach the sample's, so the two extra frames
      // below stand in for the time passing.
      if (s.playing || animator->isPlaying()) RunTo(s.time);
      if (!s.playing) engine.Run(2);  // a stopped clip stays where it ended
      EXPECT_NEAR(lid->transform().localPosition().x, s.x, kTol) << "t=" << s.time;
      EXPECT_EQ(animator->isPlaying(), s.playing) << "t=" << s.time;
      EXPECT_NEAR(animator->normalizedTime(), s.normalized, kTol) << "t=" << s.time;
    }
  }
}

TEST_F(AnimatorTest, AdvancesByGameTimeTimesSpeed) {
  struct Case {
    float speed;
    float timeScale;
    float xAfterEightFrames;  // one second of real time
  };
  // The curve moves one unit per second for 4 s, so x equals the clip time: 1 s * speed * time
  // scale. Even at speed 2 the clip only reaches 2 s, which is why it must still be playing at the
  // end of each case.
  const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {0.5f, 1, 0.5f}, {1, 0, 0}, {1, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " scale " + std::to_string(c.timeScale));
    animator->clip = Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(4, {4, 0, 0})})});
    animator->speed = c.speed;
    Time::SetTimeScale(c.timeScale);
    pack->SetActive(false);
    pack->SetActive(true);
    engine.Run(8);
    EXPECT_NEAR(lid->transform().localPosition().x, c.xAfterEightFrames, kTol);
    EXPECT_TRUE(animator->isPlaying());
  }
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesMidClipAndOneResumes) {
  Play(Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(2, {2, 0, 0})})}));
  RunTo(0.5f);
  Time::SetTimeScale(0);
  engine.Run(30);
  EXPECT_NEAR(lid->transform().localPosition().x, 0.5f, kTol);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, kTol);
  Time::SetTimeScale(1);
  // One frame after resuming adds exactly one frame of movement, so the 30 frozen frames are not
  // made up for.
  engine.Step();
  EXPECT_NEAR(lid->transform().localPosition().x, 0.5f + kFrame, kTol);
}

TEST_F(AnimatorTest, DisablingStopsWhereItIsAndEnablingRestartsFromZero) {
  Play(Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {8, 0, 0})})}));
  RunTo(0.75f);
  // At 0.75 s the lid is at 8 * 0.75 = 6. Disabling leaves that pose in place and does not return
  // the lid to where it was before the clip.
  animator->SetEnabled(false);
  EXPECT_FALSE(animator->isPlaying());
  engine.Run(3);
  EXPECT_NEAR(lid->transform().localPosition().x, 6, kTol);

  animator->SetEnabled(true);
  EXPECT_TRUE(animator->isPlaying());
  // Checked before any frame runs: enabling itself resets the time and writes the first pose. The
  // step after it moves the lid by 8 * 0.125 = 1.
  EXPECT_NEAR(animator->normalizedTime(), 0, kTol);
  EXPECT_NEAR(lid->transform().localPosition().x, 0, kTol);
  engine.Step();
  EXPECT_NEAR(lid->transform().localPosition().x, 1, kTol);

  // A finished Once clip plays again when its object is switched off and on.
  RunTo(1.0f);
  ASSERT_FALSE(animator->isPlaying());
  pack->SetActive(false);
  pack->SetActive(true);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_NEAR(lid->transform().localPosition().x, 0, kTol);
}

TEST_F(AnimatorTest, ActiveCurveSwitchesAChildOnAndOff) {
  // Added while the pack is still inactive, so the probe's first enable comes from Play and is
  // part of the count below.
  auto* probe = hinge->AddComponent<SwitchProbe>();
  Play(Clip({Curve("Lid/Hinge", "active", {Switch(0, true), Switch(0.5f, false), Switch(1, true)})},
            1.5f));
  struct Case {
    float time;
    bool active;
  };
  // 0.875 s lies between the off key and the on key and must still be off. 1.5 s is past the last
  // key but within the clip's explicit length, so the last state holds.
  const Case cases[] = {{0.25f, true}, {0.5f, false}, {0.875f, false}, {1.0f, true}, {1.5f, true}};
  for (const Case& c : cases) {
    RunTo(c.time);
    EXPECT_EQ(hinge->activeSelf(), c.active) << "t=" << c.time;
  }
  EXPECT_EQ(probe->enables, 2);  // first activation, then the key at 1 s
  EXPECT_EQ(probe->disables, 1);
}

TEST_F(AnimatorTest, SwitchingItsOwnObjectOffStopsTheClip) {
  // The clip switches off the object that carries its own animator, while a second curve is still
  // due to run. Nothing plays after that, so no later frame can switch the pack on again.
  Play(Clip({Curve("", "active", {Switch(0, true), Switch(0.25f, false)}),
             Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {8, 0, 0})})}));
  RunTo(0.25f);
  EXPECT_FALSE(pack->activeSelf());
  EXPECT_FALSE(animator->isPlaying());
  engine.Run(3);
  EXPECT_FALSE(pack->activeSelf());
}

TEST_F(AnimatorTest, RotationCurvesBlendAnglesOrRotations) {
  // 0 -> 270 degrees: the Euler curve turns the long way through 135, the rotation curve the
  // short way through -45 (315).
  Play(Clip({Curve("Lid", "localEulerAngles", {Key(0, {0, 0, 0}), Key(1, {0, 270, 0})}),
             Curve("Lid/Hinge", "localRotation", {Key(0, {0, 0, 0}), Key(1, {0, 270, 0})})}));
  RunTo(0.5f);
  EXPECT_NEAR(lid->transform().localEulerAngles().y, 135, 1e-2f);
  EXPECT_NEAR(hinge->transform().localEulerAngles().y, 315, 1e-2f);
  RunTo(1.0f);
  EXPECT_NEAR(hinge->transform().localEulerAngles().y, 270, 1e-2f);
}

TEST_F(AnimatorTest, BadCurvesWarnOnceAndTheRestStillPlays) {
  struct Case {
    AnimationCurve curve;
    const char* warning;
  };
  const Case cases[] = {
      {Curve("Lid/Nope", "localPosition", {Key(0, {1, 1, 1})}), "no object at path \"Lid/Nope\""},
      {Curve("Lid", "color", {Key(0, {1, 1, 1})}), "unknown property \"color\""},
      {Curve("Lid", "localScale", {Key(1, {1, 1, 1}), Key(0, {2, 2, 2})}), "out of time order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // Made anew for each case, so the count of one warning covers the enabling and all four frames
    // of that case alone.
    LogCapture log;
    // Puts the scale back to a known value, so a skipped scale curve that wrote anything would
    // show in the last check.
    lid->transform().SetLocalScale({1, 1, 1});
    // The good curve comes after the bad one, so it moves only if the bad curve is passed over
    // without ending the setup. Four frames are 0.5 s, which puts the lid at 4.
    animator->clip =
        Clip({c.curve, Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {8, 0, 0})})});
    pack->SetActive(false);
    pack->SetActive(true);
    engine.Run(4);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning))
        << ::testing::PrintToString(log.Texts());
    EXPECT_NEAR(lid->transform().localPosition().x, 4, kTol);
    ExpectNear(lid->transform().localScale(), {1, 1, 1}, "skipped curve leaves the scale");
  }
}

TEST_F(AnimatorTest, AnimatedChildDestroyedDuringPlayIsSkipped) {
  Play(Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {8, 0, 0})}),
             Curve("", "localScale", {Key(0, {1, 1, 1}), Key(1, {2, 2, 2})})}));
  RunTo(0.25f);
  // Takes the hinge along with it, and lid must not be used from here on. The pack's own curve has
  // to carry on to 1 + 0.75 = 1.75.
  scene.Destroy(lid);
  RunTo(0.75f);
  ExpectNear(pack->transform().localScale(), Vec3(1.75f), "the rest plays on");
}

TEST_F(AnimatorTest, AnInstanceAnimatesItsOwnChildren) {
  animator->clip = Clip({Curve("Lid", "localPosition", {Key(0, {0, 0, 0}), Key(1, {8, 0, 0})})});
  // The copy has to find "Lid" below its own transform; if it kept the template's target, the
  // template's lid would move away from {5, 5, 5}.
  SceneObject* copy = scene.Instantiate(*pack);  // the template stays inactive
  ASSERT_NE(copy, nullptr);
  Transform* copyLid = copy->transform().Find("Lid");
  ASSERT_NE(copyLid, nullptr);
  copy->SetActive(true);
  lid->transform().SetLocalPosition({5, 5, 5});
  RunTo(0);
  engine.Run(4);
  EXPECT_NEAR(copyLid->localPosition().x, 4, kTol);
  ExpectNear(lid->transform().localPosition(), {5, 5, 5}, "template untouched");
}

// The clip is written in scene data as nested records, with enumerations by name.
TEST_F(AnimatorTest, ClipLoadsFromSceneData) {
  const Json data = Json::parse(R"({
    "speed": 2,
    "clip": {
      "name": "Open", "length": 1, "wrapMode": "Loop",
      "curves": [
        {"path": "Lid", "property": "localPosition",
         "keys": [{"time": 0, "value": [0, 0, 0], "interpolation": "Smooth"},
                  {"time": 1, "value": [0, 8, 0]}]},
        {"path": "Lid/Hinge", "property": "active",
         "keys": [{"time": 0, "active": true}, {"time": 0.5, "active": false}]}
      ]
    }
  })");
  LoadContext ctx("pack.json");
  // The loader takes an untyped pointer, and dynamic_cast to void* gives the address of the
  // complete object, whichever base the pointer came through.
  ASSERT_TRUE(ComponentRegistry::TypeOf<Animator>().desc.LoadFields(dynamic_cast<void*>(animator),
                                                                    data, ctx, ""))
      << ctx.error();
  EXPECT_EQ(animator->speed, 2.0f);
  EXPECT_EQ(animator->clip.wrapMode, WrapMode::Loop);
  ASSERT_EQ(animator->clip.curves.size(), 2u);
  EXPECT_EQ(animator->clip.curves[0].keys[0].interpolation, KeyInterpolation::Smooth);

  pack->SetActive(true);
  engine.Run(1);  // 0.25 s of clip time at speed 2
  EXPECT_NEAR(lid->transform().localPosition().y, 8 * 0.15625f, kTol);
  EXPECT_TRUE(hinge->activeSelf());
  // Two more frames at speed 2 bring the clip to 0.75 s, where smoothstep gives 0.84375 and the
  // hinge is past its off key at 0.5 s.
  engine.Run(2);
  EXPECT_NEAR(lid->transform().localPosition().y, 8 * 0.84375f, kTol);
  EXPECT_FALSE(hinge->activeSelf());

  LoadContext bad("pack.json");
  const Json wrongMode = Json::parse(R"({"clip": {"wrapMode": "Sometimes"}})");
  EXPECT_FALSE(ComponentRegistry::TypeOf<Animator>().desc.LoadFields(dynamic_cast<void*>(animator),
                                                                     wrongMode, bad, ""));
  // The error must give the path to the bad value inside the data, so that a wrong name can be
  // found in a large scene file.
  EXPECT_NE(bad.error().find("/clip/wrapMode"), std::string::npos) << bad.error();
}

}  // namespace
}  // namespace tf
