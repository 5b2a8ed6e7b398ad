// Painting through the painting manager on the offscreen GL device (Mesa's software
// rasteriser), the way a player paints: choose a part with a press, hold past the tap time and
// sweep across it. The stroke lands in that part's paint buffer in the picked colour and shows
// on screen over the base colour; a second colour keeps both; the other part's buffer stays
// untouched until it is painted; ResetPainting clears every buffer for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "PaintManagerFixture.h"
#include "PaintPixels.h"
#include "engine/cameras/CameraServices.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/RenderTexture.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/ui/EventSystem.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

using K = PointerEvent::Kind;
using test::Dominant;
using test::PaintedIn;
using test::PaintManagerStage;
using test::Pixel;
using test::Shows;

constexpr int kWidth = 640, kHeight = 360;
const Color kGreen{0.1f, 0.85f, 0.2f, 1.0f};

class PaintingManagerRender : public OffscreenGlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenDevice(kWidth, kHeight));
    StartEngine(kWidth, kHeight, EngineConfig{.fixedFrameDelta = 1.0 / 60.0});
    AttachInput(*engine_);
    AttachPhysics(*engine_);
    AttachUi(*engine_);
    AttachCameraServices(*engine_);
    stage_ = std::make_unique<PaintManagerStage>(*engine_);
    ASSERT_EQ(stage_->error, "");
    manager_ = stage_->manager;
    // Broad nibs, so the strokes cover several screen pixels at this distance.
    for (PaintablePart* part : stage_->toy->GetComponentsInChildren<PaintablePart>(true))
      part->brushScale = Vec2{3.0f, 3.0f};
    manager_->Initialize(stage_->level);
    engine_->Run(10);
  }
  void TearDown() override {
    stage_.reset();
    CloseOffscreen();
  }

  void Feed(K kind, Vec2 p) {
    InputSystem::Of(*engine_).Feed({kind, PointerEvent::Source::Mouse, 0, p});
  }
  Vec2 On(size_t part, Vec2 uv) const { return stage_->ScreenOf(*stage_->Part(part), uv); }
  // A press held on the spot for the given frames, then lifted.
  void PressOn(size_t part, Vec2 uv, int frames) {
    Feed(K::Move, On(part, uv));
    Feed(K::Down, On(part, uv));
    engine_->Run(frames);
    Feed(K::Up, On(part, uv));
    engine_->Step();
  }
  // Holds past the tap time at a, sweeps to b over a dozen frames, lifts.
  void StrokeOn(size_t part, Vec2 a, Vec2 b) {
    Feed(K::Move, On(part, a));
    Feed(K::Down, On(part, a));
    engine_->Run(10);
    for (int i = 1; i <= 12; ++i) {
      Feed(K::Move, On(part, a + (b - a) * (static_cast<float>(i) / 12.0f)));
      engine_->Step();
    }
    Feed(K::Up, On(part, b));
    engine_->Step();
  }

  std::vector<uint8_t> WholeBuffer(size_t part) {
    RenderTexture& buffer = *stage_->Part(part)->paintSDFBuffer();
    device_->SetRenderTarget(&buffer);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(0, 0, buffer.width(), buffer.height(), rgba));
    device_->SetRenderTarget(nullptr);
    return rgba;
  }
  Pixel Texel(size_t part, Vec2 uv) {
    RenderTexture& buffer = *stage_->Part(part)->paintSDFBuffer();
    const Pixel t = test::ReadTexel(*device_, buffer, uv);
    EXPECT_NE(t[0], -1) << "the buffer could not be read";
    return t;
  }
  Pixel ScreenOf(size_t part, Vec2 uv) {
    const Vec2 p = On(part, uv);
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1, rgba));
    if (rgba.size() < 4) return {-1, -1, -1, -1};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  static bool Blank(const std::vector<uint8_t>& rgba) {
    return std::all_of(rgba.begin(), rgba.end(), [](uint8_t b) { return b == 0; });
  }

  std::unique_ptr<PaintManagerStage> stage_;
  ModelPaintManager* manager_ = nullptr;
};

TEST_F(PaintingManagerRender, StrokesLandInTheChosenPartsBufferInTheirColoursAndResetClearsAll) {
  PressOn(1, {0.5f, 0.5f}, 2);
  ASSERT_EQ(manager_->currentPartId, 1);
  ASSERT_TRUE(Blank(WholeBuffer(1))) << "choosing paints nothing";

  StrokeOn(1, {0.2f, 0.6f}, {0.8f, 0.6f});
  for (Vec2 uv : {Vec2{0.2f, 0.6f}, Vec2{0.5f, 0.6f}, Vec2{0.8f, 0.6f}})
    EXPECT_TRUE(PaintedIn(Texel(1, uv), test::kFirstColour)) << uv.x << ", " << uv.y;
  for (Vec2 uv : {Vec2{0.5f, 0.9f}, Vec2{0.05f, 0.1f}, Vec2{0.95f, 0.3f}})
    EXPECT_LT(Texel(1, uv)[0], 128) << "far from the stroke at " << uv.x << ", " << uv.y;
  // No stray line from texture coordinate (0, 0) to where the stroke began.
  EXPECT_LT(Texel(1, {0.1f, 0.3f})[0], 128);

  stage_->palette->onColorPicked.Invoke(kGreen);
  StrokeOn(1, {0.2f, 0.3f}, {0.8f, 0.3f});
  EXPECT_TRUE(PaintedIn(Texel(1, {0.5f, 0.3f}), kGreen));
  EXPECT_TRUE(PaintedIn(Texel(1, {0.5f, 0.6f}), test::kFirstColour)) << "the first keeps its own";
  EXPECT_LT(Texel(1, {0.5f, 0.45f})[0], 128) << "the two strokes are separate";
  EXPECT_TRUE(Blank(WholeBuffer(0))) << "the other part is untouched";

  engine_->Step();
  EXPECT_EQ(Dominant(ScreenOf(1, {0.5f, 0.6f})), Shows::Red);
  EXPECT_EQ(Dominant(ScreenOf(1, {0.5f, 0.3f})), Shows::Green);
  EXPECT_EQ(Dominant(ScreenOf(1, {0.5f, 0.85f})), Shows::Blue) << "the base colour elsewhere";

  // Paint the other part too, then wipe the lot.
  ModelPaintManager::Return();
  engine_->Run(20);              // the turn back
  PressOn(0, {0.5f, 0.5f}, 30);  // a long press, through the toy's drag sphere
  ASSERT_EQ(manager_->currentPartId, 0);
  StrokeOn(0, {0.3f, 0.5f}, {0.7f, 0.5f});
  ASSERT_TRUE(PaintedIn(Texel(0, {0.5f, 0.5f}), kGreen));

  ModelPaintManager::ResetPainting();
  engine_->Run(3);
  EXPECT_TRUE(Blank(WholeBuffer(0)));
  EXPECT_TRUE(Blank(WholeBuffer(1)));
  EXPECT_EQ(manager_->currentPartId, 0) << "the part stays chosen";
  engine_->Step();
  EXPECT_EQ(Dominant(ScreenOf(1, {0.5f, 0.6f})), Shows::Blue);
}

}  // namespace
}  // namespace tf
