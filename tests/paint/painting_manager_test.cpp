// The painting stage as a player drives it: a long press through the toy's drag sphere chooses
// a part (its close-up camera comes up, the done button reads "Back"), a press on the chosen
// part is a tap until it has lasted longer than the tap time and then paints, segments go out
// only past the length threshold, each press's stroke starts where it first paints, a turning
// toy is not painted; and the panels' operations: back, reset, complete with its finish
// flight, done and restart.
//
// Frames last 1/64 s here, so times add up exactly (the tap time is 8 frames).
//
// Sections: fixture; choosing; painting; the panels' operations; the finish.
#include <gtest/gtest.h>

#include <cmath>

#include "PaintManagerFixture.h"
#include "core/Log.h"
#include "engine/cameras/CameraServices.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using State = DragRotate::State;
using test::PaintManagerStage;

constexpr double kDelta = 1.0 / 64.0;
const Vec4 kNoBrush{-1, -1, 1, 1};
const Color kSecondColour{0.1f, 0.85f, 0.2f, 1.0f};

// --- Fixture ---

class PaintingManagerTest : public ::testing::Test {
 protected:
  PaintingManagerTest() : engine(EngineConfig{.fixedFrameDelta = kDelta}) {
    AttachInput(engine);
    AttachPhysics(engine);
    AttachUi(engine);
    AttachCameraServices(engine);
    stage = std::make_unique<PaintManagerStage>(engine);
    EXPECT_EQ(stage->error, "");
    manager = stage->manager;
    manager->tapTimeTreshold = 0.125f;  // 8 frames
    manager->Initialize(stage->level);
    engine.Run(10);  // the model shows at once (nothing under the camera), the panel follows
  }

  void Feed(K kind, Vec2 p) {
    InputSystem::Of(engine).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  void Press(Vec2 p) {
    Feed(K::Move, p);
    Feed(K::Down, p);
    engine.Step();
  }
  void MoveTo(Vec2 p) {
    Feed(K::Move, p);
    engine.Step();
  }
  void Release(Vec2 p) {
    Feed(K::Up, p);
    engine.Step();
  }
  // A press held still on the spot for the given frames (the press frame included).
  void Hold(Vec2 p, int frames) {
    Press(p);
    for (int i = 1; i < frames; ++i)
      engine.Step();
  }
  Vec2 On(size_t part, Vec2 uv) const { return stage->ScreenOf(*stage->Part(part), uv); }
  // Chooses part B (clear of the drag sphere) with a short press.
  void ChooseB() {
    Hold(On(1, {0.5f, 0.5f}), 2);
    Release(On(1, {0.5f, 0.5f}));
    ASSERT_EQ(manager->currentPartId, 1);
  }
  const ModelPaintManager::PaintableRef& PartRef(size_t i) const { return manager->partRefs[i]; }
  Vec4 Stroke(size_t i) const { return PartRef(i).genMat->GetVector(PropertyToID("_Stroke")); }
  float Ready(size_t i) const { return PartRef(i).genMat->GetFloat(PropertyToID("_Ready")); }
  Vec4 Brush(size_t i) const { return PartRef(i).outMat->GetVector(PropertyToID("Brush")); }

  Engine engine;
  std::unique_ptr<PaintManagerStage> stage;
  ModelPaintManager* manager = nullptr;
};

float AngleBetween(Quat a, Quat b) {
  const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::fmin(1.0f, d)) * 57.29578f;
}

void ExpectNear(Vec4 got, Vec4 want, float tol = 0.01f) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// --- Choosing ---

TEST_F(PaintingManagerTest, EveryPartGetsItsOwnMaterialsOnItsOwnBuffer) {
  ASSERT_EQ(manager->partRefs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& ref = PartRef(i);
    const auto& buffer = ref.part->paintSDFBuffer();
    EXPECT_EQ(ref.genMat->mainTexture(), buffer);
    EXPECT_EQ(ref.outMat->GetTexture(PropertyToID("SDFTex")), buffer);
    EXPECT_EQ(ref.outMat->GetColor(PropertyToID("BaseColor")), test::kBaseColour);
    EXPECT_EQ(ref.outMat->GetColor(PropertyToID("PaintCol")), test::kFirstColour);
    ExpectNear(Brush(i), kNoBrush, 0.0f);
    EXPECT_EQ(ref.part->GetComponent<MeshRenderer>()->material(), ref.outMat);
  }
  EXPECT_NE(PartRef(0).part->paintSDFBuffer(), PartRef(1).part->paintSDFBuffer());
  ASSERT_NE(stage->Drag(), nullptr) << "the toy turns by dragging";
  EXPECT_EQ(manager->modelGo->transform().position(), manager->modelPos);
}

TEST_F(PaintingManagerTest, ALongPressReachesAPartBehindTheDragSphereAfterItStepsAside) {
  PaintablePart* a = stage->Part(0);
  VirtualCamera* vc = a->virtualCamera.get();
  ASSERT_NE(vc, nullptr);
  Press(On(0, {0.5f, 0.5f}));
  int frames = 1;
  while (manager->currentPartId < 0 && frames < 60) {
    engine.Step();
    ++frames;
  }
  ASSERT_EQ(manager->currentPartId, 0);
  // The sphere steps aside once the still hold has lasted more than 0.3 s (20 frames).
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 22);
  EXPECT_EQ(vc->Priority, PaintManagerStage::kPartCameraPriority + 100);
  EXPECT_EQ(vc->transform().parent(), nullptr) << "the close-up camera leaves the toy";
  EXPECT_EQ(a->object().layer(), test::kPaintingLayer);
  EXPECT_EQ(stage->doneLabel->text, "Back");
  EXPECT_TRUE(stage->Drag()->canPitch);
  EXPECT_EQ(stage->buffers->material, PartRef(0).genMat);
  EXPECT_EQ(Ready(0), 0.0f);
  EXPECT_EQ(stage->Part(1)->object().layer(), Layers::kDefault);
}

TEST_F(PaintingManagerTest, APressOnAPartOfAnotherModelChoosesNothing) {
  SceneObject* other = engine.scene().Instantiate(*stage->toy);
  other->transform().SetPosition(Vec3{-5.0f, 0, 0});
  other->SetActive(true);
  engine.Step();
  // The other toy's part B, at x = -2.5, clear of this toy's drag sphere.
  const Vec3 at = Camera::main()->WorldToScreenPoint(Vec3{-2.5f, 0, 0});
  Hold(Vec2{at.x, at.y}, 30);
  EXPECT_EQ(manager->currentPartId, -1);
  EXPECT_EQ(stage->doneLabel->text, "Done");
}

// --- Painting ---

struct TapCase {
  int frames;  // frames the press stays on the part
  bool paints;
};

class PaintingTapTest : public PaintingManagerTest,
                        public ::testing::WithParamInterface<TapCase> {};

TEST_P(PaintingTapTest, APressPaintsOnlyOnceItHasLastedLongerThanTheTapTime) {
  ChooseB();
  const Vec2 p1Before = manager->p1;
  Hold(On(1, {0.3f, 0.6f}), GetParam().frames);
  EXPECT_EQ(Ready(1) == 1.0f, GetParam().paints);
  if (GetParam().paints) {
    ExpectNear(Stroke(1), Vec4{0.3f, 0.6f, 0.3f, 0.6f});
    EXPECT_EQ(stage->Drag()->state, State::Locked) << "the toy does not turn under the brush";
    ASSERT_NE(manager->effect(), nullptr);
    EXPECT_TRUE(manager->effect()->isPlaying());
  } else {
    EXPECT_EQ(manager->p1, p1Before) << "a tap leaves the last sent point alone";
    EXPECT_NE(stage->Drag()->state, State::Locked);
  }
  Release(On(1, {0.3f, 0.6f}));
  EXPECT_EQ(manager->tapTime, 0.0f);
  EXPECT_EQ(stage->Drag()->state, State::Free);
  EXPECT_FALSE(manager->effect()->isPlaying());
}

// 8 frames make exactly the tap time (0.125 s), which is still a tap.
INSTANTIATE_TEST_SUITE_P(Frames, PaintingTapTest,
                         ::testing::Values(TapCase{4, false}, TapCase{8, false}, TapCase{9, true},
                                           TapCase{20, true}));

TEST_F(PaintingManagerTest, SegmentsGoOutOnlyPastTheLengthThresholdAndTheBrushStaysOnTheLast) {
  ChooseB();
  Hold(On(1, {0.3f, 0.5f}), 9);
  ExpectNear(Stroke(1), Vec4{0.3f, 0.5f, 0.3f, 0.5f});
  // 0.03 in texture space: short of the 0.05 threshold.
  MoveTo(On(1, {0.33f, 0.5f}));
  ExpectNear(Stroke(1), Vec4{0.3f, 0.5f, 0.3f, 0.5f});
  ExpectNear(Brush(1), Vec4{0.3f, 0.5f, 1.0f, 1.0f});
  const Vec3 effectAt = manager->effect()->transform().position();
  EXPECT_NEAR(effectAt.x, stage->Part(1)->transform().TransformPoint(Vec3{0.33f - 0.5f, 0, 0}).x,
              0.01f)
      << "the effect follows the pointer";
  MoveTo(On(1, {0.4f, 0.5f}));
  ExpectNear(Stroke(1), Vec4{0.3f, 0.5f, 0.4f, 0.5f});
  ExpectNear(Brush(1), Vec4{0.4f, 0.5f, 1.0f, 1.0f});
  EXPECT_EQ(PartRef(1).genMat->GetColor(PropertyToID("_Color")), test::kFirstColour);
  EXPECT_EQ(PartRef(1).genMat->GetVector(PropertyToID("_Brush")), (Vec4{1, 1, 0, 0}));
}

TEST_F(PaintingManagerTest, EachPressStartsItsStrokeWhereItFirstPaintsNotAtTheLastPoint) {
  ChooseB();
  Hold(On(1, {0.2f, 0.2f}), 9);
  MoveTo(On(1, {0.7f, 0.2f}));
  ExpectNear(Stroke(1), Vec4{0.2f, 0.2f, 0.7f, 0.2f});
  Release(On(1, {0.7f, 0.2f}));
  // A second dab far from the first: no line back to (0.7, 0.2).
  Hold(On(1, {0.4f, 0.8f}), 9);
  ExpectNear(Stroke(1), Vec4{0.4f, 0.8f, 0.4f, 0.8f});
}

TEST_F(PaintingManagerTest, FramesOffThePartDoNotCountTowardsTheTapTime) {
  ChooseB();
  Hold(On(1, {1.6f, 0.5f}), 12);  // beside the part: the ray on "Painting" misses
  EXPECT_EQ(manager->tapTime, 0.0f);
  EXPECT_NE(Ready(1), 1.0f);
}

TEST_F(PaintingManagerTest, WhileTheToyIsBeingTurnedAHeldPressDoesNotPaint) {
  ChooseB();
  Press(On(1, {0.5f, 0.5f}));
  stage->Drag()->state = State::Busy;  // a drag turning the toy owns the gesture
  for (int i = 0; i < 15; ++i)
    engine.Step();
  EXPECT_NE(Ready(1), 1.0f);
  Release(On(1, {0.5f, 0.5f}));
  EXPECT_EQ(stage->Drag()->state, State::Free);
}

TEST_F(PaintingManagerTest, APickedColourGoesToTheIndicatorAtOnceAndToThePartWithTheNextPaint) {
  ChooseB();
  stage->palette->onColorPicked.Invoke(kSecondColour);
  EXPECT_EQ(manager->paintColor, kSecondColour);
  EXPECT_EQ(manager->colorIndicator->color(), kSecondColour);
  EXPECT_EQ(manager->colorIndicator->GetColor(PropertyToID("_EmissionColor")), kSecondColour);
  EXPECT_EQ(PartRef(1).outMat->GetColor(PropertyToID("PaintCol")), test::kFirstColour);
  Hold(On(1, {0.5f, 0.5f}), 9);
  EXPECT_EQ(PartRef(1).outMat->GetColor(PropertyToID("PaintCol")), kSecondColour);
  EXPECT_EQ(PartRef(1).genMat->GetColor(PropertyToID("_Color")), kSecondColour);
  EXPECT_EQ(manager->effect()->startColor, kSecondColour);
}

// --- The panels' operations ---

TEST_F(PaintingManagerTest, ReturnPutsThePartCameraBackAndTurnsTheToyBack) {
  ChooseB();
  PaintablePart* b = stage->Part(1);
  Hold(On(1, {0.5f, 0.5f}), 9);
  Release(On(1, {0.5f, 0.5f}));
  stage->Drag()->canPitch = true;
  ModelPaintManager::Return();
  EXPECT_EQ(manager->currentPartId, -1);
  EXPECT_EQ(b->virtualCamera->Priority, PaintManagerStage::kPartCameraPriority);
  EXPECT_EQ(b->virtualCamera->transform().parent(), &manager->modelGo->transform());
  EXPECT_EQ(b->object().layer(), Layers::kDefault);
  ExpectNear(Brush(1), kNoBrush, 0.0f);
  EXPECT_FALSE(stage->Drag()->canPitch);
  EXPECT_EQ(stage->Drag()->state, State::Locked) << "the turn back has started";
  // With nothing chosen a second Return changes nothing.
  ModelPaintManager::Return();
  EXPECT_EQ(b->virtualCamera->Priority, PaintManagerStage::kPartCameraPriority);
}

TEST_F(PaintingManagerTest, ResetPaintingKeepsThePartChosenAndStopsTheGeneratorRedrawing) {
  ChooseB();
  Hold(On(1, {0.5f, 0.5f}), 9);
  ASSERT_EQ(Ready(1), 1.0f);
  ModelPaintManager::ResetPainting();
  EXPECT_EQ(manager->currentPartId, 1);
  EXPECT_EQ(stage->doneLabel->text, "Back");
  EXPECT_EQ(Ready(1), 0.0f) << "the last segment is not laid again on the cleared buffer";
  ExpectNear(Brush(1), Vec4{0.5f, 0.5f, 1, 1});
}

TEST_F(PaintingManagerTest, RestartThrowsTheModelAwayAndLeavesOperationsWithoutEffect) {
  ChooseB();
  Ref<SceneObject> model = manager->modelGo;
  Ref<VirtualCamera> vc = stage->Part(1)->virtualCamera;
  int completions = 0;
  manager->onComplete.AddListener([&] { ++completions; });
  ModelPaintManager::Restart();
  engine.Step();
  EXPECT_FALSE(model);
  EXPECT_FALSE(vc);
  EXPECT_TRUE(manager->partRefs.empty());
  EXPECT_TRUE(manager->enabled());
  ModelPaintManager::Return();
  ModelPaintManager::Complete();
  ModelPaintManager::ResetPainting();
  Hold(Vec2{64, 64}, 30);
  EXPECT_FALSE(manager->isComplete);
  ModelPaintManager::Done();
  EXPECT_TRUE(manager->isComplete);
  EXPECT_EQ(completions, 1);
}

// A settings record without a paint-buffer template is said once, not once per part; the toy
// still comes in and turns, no part can be chosen to paint, and Done still ends the stage.
TEST(PaintingWithoutBuffers, TheMissingTemplateIsSaidOnceAndDoneStillEndsTheStage) {
  Engine engine(EngineConfig{.fixedFrameDelta = kDelta});
  AttachInput(engine);
  AttachPhysics(engine);
  AttachUi(engine);
  AttachCameraServices(engine);
  LogCapture log;
  PaintManagerStage stage(engine, "paint/settings_null.json");
  ASSERT_EQ(stage.error, "");
  ModelPaintManager* manager = stage.manager;
  manager->Initialize(stage.level);
  engine.Run(10);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "paint/settings_null.json: /fields/paintSDFBufferPrefab: the paint-buffer "
                "template is null, so no part can ever be painted",
                "ModelPaintManager \"" + manager->name() +
                    "\": 2 of the 2 parts have no paint buffer and cannot be painted; Done still "
                    "ends the stage"}));
  ASSERT_TRUE(manager->GetModel());
  // A press on part B, clear of the drag sphere, chooses nothing and logs nothing.
  const Vec2 onB = stage.ScreenOf(*stage.Part(1), {0.5f, 0.5f});
  InputSystem& input = InputSystem::Of(engine);
  input.Feed({K::Move, PointerEvent::Source::Mouse, 0, onB});
  input.Feed({K::Down, PointerEvent::Source::Mouse, 0, onB});
  engine.Run(3);
  input.Feed({K::Up, PointerEvent::Source::Mouse, 0, onB});
  engine.Step();
  EXPECT_EQ(manager->currentPartId, -1);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  int completions = 0;
  manager->onComplete.AddListener([&] { ++completions; });
  ModelPaintManager::Complete();
  engine.Run(40);
  ModelPaintManager::Done();
  EXPECT_EQ(completions, 1);
}

// --- The finish ---

TEST_F(PaintingManagerTest, CompleteFliesTheModelAndCameraToTheirDonePosesThenSpinsUntilDone) {
  Transform& model = manager->modelGo->transform();
  Transform& cam = manager->paintCamera->transform();
  const Vec3 start = model.position();
  const Vec3 camStart = cam.position();
  int completions = 0;
  manager->onComplete.AddListener([&] { ++completions; });
  ModelPaintManager::Complete();
  EXPECT_EQ(stage->Drag()->state, State::Locked) << "the toy turns back to its horizon";
  EXPECT_EQ(completions, 0) << "completing starts the finish; the win panel's Done ends it";
  // The first step ran inside Complete: 2/64 of the way.
  const float t = 2.0f / 64.0f;
  EXPECT_NEAR(model.position().y, start.y + (0.5f - start.y) * t, 1e-4f);
  EXPECT_NEAR(cam.position().z, camStart.z + (-5.0f - camStart.z) * t, 1e-4f);
  engine.Run(31);  // the flight ends on its 32nd step, without a further pose
  EXPECT_NEAR(model.position().y, start.y + (0.5f - start.y) * (31.0f / 32.0f), 1e-4f);
  engine.Step();
  const Vec3 done = model.position();
  EXPECT_NEAR(cam.position().z, -5.0f + (camStart.z + 5.0f) / 32.0f, 1e-3f);
  // Spinning on the spot, 0.1 degrees a frame, for as long as the stage is not done.
  const Quat before = model.rotation();
  engine.Run(10);
  EXPECT_EQ(model.position(), done);
  EXPECT_NEAR(AngleBetween(model.rotation(), before), 1.0f, 0.01f);
  EXPECT_TRUE(manager->enabled());
  ModelPaintManager::Done();
  EXPECT_EQ(completions, 1);
  engine.Step();
  EXPECT_FALSE(manager->enabled()) << "disabled at the end of the frame that saw Done";
}

TEST_F(PaintingManagerTest, WithTheStageAlreadyDoneTheFinishDisablesTheManagerRightAfterTheFlight) {
  manager->isComplete = true;  // as on a second level
  ModelPaintManager::Complete();
  engine.Run(30);
  EXPECT_TRUE(manager->enabled());
  const Quat flown = manager->modelGo->transform().rotation();
  engine.Step();  // the flight's 32nd step ends it
  EXPECT_FALSE(manager->enabled());
  engine.Run(5);
  EXPECT_EQ(manager->modelGo->transform().rotation(), flown) << "no spin after the flight";
}

}  // namespace
}  // namespace tf
