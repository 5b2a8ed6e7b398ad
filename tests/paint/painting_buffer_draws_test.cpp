// What painting costs the graphics device, as the null device records it: however many parts
// the toy has, nothing is drawn into paint buffers until a part is chosen, and from then on
// every frame draws one quad into the chosen part's buffer, with its generator material, while
// the press paints, while it is only a tap, and after it is lifted; the other buffers are
// never drawn into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintManagerFixture.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/ui/EventSystem.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using Op = NullRenderDevice::Op;
using test::PaintManagerStage;

constexpr int kWidth = 640, kHeight = 360;

// The draws of one frame into paint buffers.
struct BufferDraws {
  int count = 0;
  const RenderTexture* target = nullptr;
  const Material* material = nullptr;
};

class PaintingBufferDraws : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>(EngineConfig{.fixedFrameDelta = 1.0 / 64.0});
    AttachInput(*engine_);
    AttachPhysics(*engine_);
    AttachUi(*engine_);
    AttachCameraServices(*engine_);
    renderer_ = std::make_unique<SceneRenderer>(*engine_, device_);
    Screen::SetResolution(kWidth, kHeight);
    stage_ = std::make_unique<PaintManagerStage>(*engine_);
    ASSERT_EQ(stage_->error, "");
    // The fixture's two parts, and the rest in a row above them.
    for (int i = 2; i < GetParam(); ++i)
      stage_->AddPart("Part " + std::to_string(i), Vec3{-4.0f + 0.6f * static_cast<float>(i), 3, 0},
                      Vec2{1, 1});
    stage_->manager->Initialize(stage_->level);
    engine_->Run(10);
    ASSERT_EQ(stage_->manager->partRefs.size(), static_cast<size_t>(GetParam()));
  }
  void TearDown() override {
    stage_.reset();
    renderer_.reset();
    engine_.reset();
  }

  void Feed(K kind, Vec2 p) {
    InputSystem::Of(*engine_).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  Vec2 OnB(Vec2 uv) const { return stage_->ScreenOf(*stage_->Part(1), uv); }

  // One frame with the given pointer event, and what it drew into paint buffers.
  BufferDraws Frame(K kind, Vec2 at) {
    Feed(kind, at);
    device_.ClearLog();
    engine_->Step();
    BufferDraws draws;
    for (const NullRenderDevice::Command& c : device_.commands()) {
      if (c.op != Op::DrawMesh) continue;
      for (const ModelPaintManager::PaintableRef& ref : stage_->manager->partRefs) {
        if (c.target != ref.part->paintSDFBuffer().get()) continue;
        ++draws.count;
        draws.target = c.target;
        draws.material = c.material;
      }
    }
    return draws;
  }

  NullRenderDevice device_{kWidth, kHeight};
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<PaintManagerStage> stage_;
};

TEST_P(PaintingBufferDraws, EveryFrameDrawsOneQuadIntoTheChosenPartsBufferAndNoneElsewhere) {
  ModelPaintManager& manager = *stage_->manager;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Frame(K::Move, OnB({0.5f, 0.5f})).count, 0) << "nothing chosen yet, frame " << i;

  // A short press chooses part B.
  Frame(K::Down, OnB({0.5f, 0.5f}));
  Frame(K::Move, OnB({0.5f, 0.5f}));
  Frame(K::Up, OnB({0.5f, 0.5f}));
  ASSERT_EQ(manager.currentPartId, 1);
  const ModelPaintManager::PaintableRef& chosen = manager.partRefs[1];

  // A press: a tap first, then a stroke across the part, then lifted.
  std::vector<std::pair<K, Vec2>> frames{{K::Down, {0.2f, 0.5f}}};
  for (int i = 0; i < 12; ++i)
    frames.emplace_back(K::Move, Vec2{0.2f, 0.5f});
  for (int i = 1; i <= 10; ++i)  // 0.06 a frame, past the length threshold
    frames.emplace_back(K::Move, Vec2{0.2f + 0.06f * static_cast<float>(i), 0.5f});
  for (int i = 0; i < 3; ++i)
    frames.emplace_back(i == 0 ? K::Up : K::Move, Vec2{0.8f, 0.5f});

  for (size_t i = 0; i < frames.size(); ++i) {
    const BufferDraws d = Frame(frames[i].first, OnB(frames[i].second));
    EXPECT_EQ(d.count, 1) << "frame " << i << " of the press";
    EXPECT_EQ(d.target, chosen.part->paintSDFBuffer().get()) << "frame " << i;
    EXPECT_EQ(d.material, chosen.genMat.get()) << "frame " << i;
  }
  EXPECT_GT(manager.p1.x, 0.7f) << "the stroke was painted";
}

INSTANTIATE_TEST_SUITE_P(Parts, PaintingBufferDraws, ::testing::Values(2, 16));

}  // namespace
}  // namespace tf
