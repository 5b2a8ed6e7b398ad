// Painting on the offscreen GL device (Mesa's software rasteriser): strokes fed frame by frame
// through a part's generator material, as the painting stage feeds them, land in that part's
// paint buffer through the feedback camera; the output material shows them on the part, lit
// like the rest of the toy, with smooth edges and the brush marker. Both buffer formats (half
// floats where the device renders them, 8 bits otherwise) must look the same.
//
// Sections: fixture; the buffer; the part on screen; formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "PaintFixture.h"
#include "PaintPixels.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scenerender/SceneRenderer.h"
#include "paint/KeptPaint.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

using test::Dominant;
using test::PaintedIn;
using test::PaintScene;
using test::Pixel;
using test::Shows;

constexpr int kScreen = 128;
// The fixture's main camera: 1 unit in front of the 1x1 part, 60 degrees of view.
const float kPixelsPerUv = 0.5f * kScreen / std::tan(30.0f * 3.14159265f / 180.0f);

const Color kBase{0.2f, 0.4f, 0.9f, 1.0f};
const Color kRed{0.95f, 0.1f, 0.1f, 1.0f};
const Color kGreen{0.1f, 0.85f, 0.2f, 1.0f};
const Vec4 kNoBrush{-1.0f, -1.0f, 1.0f, 1.0f};

// --- Fixture ---

class PaintRender : public OffscreenGlTest {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenDevice(kScreen, kScreen)); }
  void TearDown() override {
    Close();
    CloseOffscreen();
  }

  // Loads the two-part toy with buffers in the format of the given settings record, and gives
  // each part the two materials the painting stage gives it.
  bool Open(const std::string& settingsPath) {
    Close();
    StartEngine(kScreen, kScreen);
    paint_ = std::make_unique<PaintScene>(*engine_, settingsPath);
    if (!paint_->ok) {
      ADD_FAILURE() << paint_->error;
      return false;
    }
    auto genShader = Shader::Load("shaders/paint_sdf_gen.json");
    auto outShader = Shader::Load("shaders/paint_output.json");
    for (PaintablePart* part : {paint_->partA, paint_->partB}) {
      Materials m;
      m.gen = Material::Create(genShader);
      m.gen->SetMainTexture(part->paintSDFBuffer());
      m.out = Material::Create(outShader);
      m.out->SetTexture("SDFTex", part->paintSDFBuffer());
      m.out->SetColor("BaseColor", kBase);
      m.out->SetColor("PaintCol", kRed);
      m.out->SetVector("Brush", kNoBrush);
      part->object().GetComponent<MeshRenderer>()->SetMaterial(m.out);
      materials_.push_back(m);
    }
    engine_->Step();
    return true;
  }
  void Close() {
    materials_.clear();
    paint_.reset();
    renderer_.reset();
    engine_.reset();
  }

  struct Materials {
    std::shared_ptr<Material> gen, out;
  };
  Materials& A() { return materials_[0]; }
  Materials& B() { return materials_[1]; }

  // One stroke segment in one frame, as the painting stage sends it.
  void Segment(Materials& m, Vec2 p1, Vec2 p2, Color colour, Vec2 brush) {
    m.gen->SetColor("_Color", colour);
    m.gen->SetVector("_Stroke", Vec4{p1.x, p1.y, p2.x, p2.y});
    m.gen->SetVector("_Brush", Vec4{brush.x, brush.y, 0.0f, 0.0f});
    m.gen->SetFloat("_Ready", 1.0f);
    engine_->Step();
  }
  // A stroke from a to b in the given number of segments, one per frame.
  void Stroke(Materials& m, Vec2 a, Vec2 b, Color colour, int segments = 6,
              Vec2 brush = {1.5f, 1.5f}) {
    Vec2 last = a;
    for (int i = 1; i <= segments; ++i) {
      const Vec2 next = a + (b - a) * (static_cast<float>(i) / static_cast<float>(segments));
      Segment(m, last, next, colour, brush);
      last = next;
    }
  }

  // The buffer texel at texture coordinate uv.
  Pixel Texel(const PaintablePart& part, Vec2 uv) {
    RenderTexture& buffer = *part.paintSDFBuffer();
    const Pixel t = test::ReadTexel(*device_, buffer, uv);
    EXPECT_NE(t[0], -1) << "the buffer could not be read";
    return t;
  }
  std::vector<uint8_t> WholeBuffer(const PaintablePart& part) {
    RenderTexture& buffer = *part.paintSDFBuffer();
    device_->SetRenderTarget(&buffer);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(0, 0, buffer.width(), buffer.height(), rgba));
    device_->SetRenderTarget(nullptr);
    return rgba;
  }
  std::vector<uint8_t> WholeScreen() {
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(0, 0, kScreen, kScreen, rgba));
    return rgba;
  }
  static bool Blank(const std::vector<uint8_t>& rgba) {
    return std::all_of(rgba.begin(), rgba.end(), [](uint8_t b) { return b == 0; });
  }
  // The screen pixel showing texture coordinate uv of part A (seen from the fixture's camera).
  Pixel Screen(Vec2 uv) {
    const int x = static_cast<int>(std::floor(kScreen * 0.5f + (uv.x - 0.5f) * kPixelsPerUv));
    const int y = static_cast<int>(std::floor(kScreen * 0.5f + (uv.y - 0.5f) * kPixelsPerUv));
    return ScreenAt(x, y);
  }
  Pixel ScreenAt(int x, int y) {
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(x, y, 1, 1, rgba));
    if (rgba.size() < 4) return {-1, -1, -1, -1};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  std::unique_ptr<PaintScene> paint_;
  std::vector<Materials> materials_;
};

std::string Str(const Pixel& p) {
  return Format("({}, {}, {}, {})", p[0], p[1], p[2], p[3]);
}

// --- The buffer ---

TEST_F(PaintRender, StrokePaintsAlongItsPathInItsColourAndNowhereFarFromIt) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->partA->paintSDFBuffer()->IsCreated());  // storage made with the part
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  // Wired but not ready: the buffer goes on as it was.
  for (int i = 0; i < 3; ++i)
    engine_->Step();
  EXPECT_TRUE(Blank(WholeBuffer(*paint_->partA)));

  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  // One quad draw per frame for the buffer, its source copied once.
  EXPECT_EQ(device_->lastFrameStats().feedbackCopies, 1);

  // The nib of part A is 1.5 x 0.03 = 0.045 in texture units around the stroke's path.
  for (Vec2 uv : {Vec2{0.2f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.8f, 0.5f}, Vec2{0.5f, 0.53f},
                  Vec2{0.35f, 0.47f}}) {
    const Pixel t = Texel(*paint_->partA, uv);
    EXPECT_TRUE(PaintedIn(t, kRed)) << uv.x << ", " << uv.y << ": " << Str(t);
  }
  for (Vec2 uv : {Vec2{0.5f, 0.57f}, Vec2{0.5f, 0.43f}, Vec2{0.13f, 0.5f}, Vec2{0.87f, 0.5f}}) {
    const Pixel t = Texel(*paint_->partA, uv);
    EXPECT_LT(t[0], 128) << "just outside the nib at " << uv.x << ", " << uv.y << ": " << Str(t);
  }
  for (Vec2 uv : {Vec2{0.5f, 0.9f}, Vec2{0.05f, 0.05f}, Vec2{0.95f, 0.2f}}) {
    EXPECT_EQ(Texel(*paint_->partA, uv), (Pixel{0, 0, 0, 0})) << uv.x << ", " << uv.y;
  }
  // The part that was not wired is untouched.
  EXPECT_TRUE(Blank(WholeBuffer(*paint_->partB)));
}

TEST_F(PaintRender, StrokesInTwoColoursKeepTheirColoursAndTheLaterOneLiesOnTop) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.3f}, {0.8f, 0.3f}, kRed);
  Stroke(A(), {0.2f, 0.7f}, {0.8f, 0.7f}, kGreen);
  // A green stroke across the red one.
  Stroke(A(), {0.5f, 0.15f}, {0.5f, 0.45f}, kGreen, 4);

  EXPECT_TRUE(PaintedIn(Texel(*paint_->partA, {0.3f, 0.3f}), kRed));
  EXPECT_TRUE(PaintedIn(Texel(*paint_->partA, {0.7f, 0.3f}), kRed));
  EXPECT_TRUE(PaintedIn(Texel(*paint_->partA, {0.3f, 0.7f}), kGreen));
  EXPECT_TRUE(PaintedIn(Texel(*paint_->partA, {0.5f, 0.3f}), kGreen));  // the crossing
  EXPECT_TRUE(PaintedIn(Texel(*paint_->partA, {0.5f, 0.2f}), kGreen));
  EXPECT_LT(Texel(*paint_->partA, {0.5f, 0.5f})[0], 128);  // between the two strokes

  engine_->Step();
  EXPECT_EQ(Dominant(Screen({0.3f, 0.3f})), Shows::Red) << Str(Screen({0.3f, 0.3f}));
  EXPECT_EQ(Dominant(Screen({0.7f, 0.7f})), Shows::Green) << Str(Screen({0.7f, 0.7f}));
  EXPECT_EQ(Dominant(Screen({0.5f, 0.3f})), Shows::Green) << Str(Screen({0.5f, 0.3f}));
  EXPECT_EQ(Dominant(Screen({0.3f, 0.5f})), Shows::Blue) << Str(Screen({0.3f, 0.5f}));
}

TEST_F(PaintRender, RewiringToAnotherPartKeepsThePaintOfTheFirst) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  const std::vector<uint8_t> paintedA = WholeBuffer(*paint_->partA);

  ASSERT_TRUE(paint_->buffers->SetSDFGen(B().gen));
  Stroke(B(), {0.5f, 0.2f}, {0.5f, 0.8f}, kGreen);
  for (int i = 0; i < 3; ++i)
    engine_->Step();

  EXPECT_EQ(WholeBuffer(*paint_->partA), paintedA);
  EXPECT_TRUE(PaintedIn(Texel(*paint_->partB, {0.5f, 0.5f}), kGreen));
  EXPECT_LT(Texel(*paint_->partB, {0.3f, 0.5f})[0], 128);
}

TEST_F(PaintRender, ClearingABufferRemovesItsPaint) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(B().gen));
  Stroke(B(), {0.2f, 0.5f}, {0.8f, 0.5f}, kGreen);
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  // The part chosen again, so nothing is being sent; then every buffer is cleared.
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  for (PaintablePart* part : {paint_->partA, paint_->partB}) {
    RenderTexture::SetActive(part->paintSDFBuffer());
    GL::Clear(true, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
  }
  RenderTexture::SetActive(nullptr);
  engine_->Step();
  EXPECT_TRUE(Blank(WholeBuffer(*paint_->partA)));
  EXPECT_TRUE(Blank(WholeBuffer(*paint_->partB)));
  EXPECT_EQ(Dominant(Screen({0.5f, 0.5f})), Shows::Blue);
}

TEST_F(PaintRender, DestroyingAPartReleasesItsBuffer) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  const std::shared_ptr<RenderTexture> buffer = paint_->partB->paintSDFBuffer();
  ASSERT_TRUE(buffer->IsCreated());
  engine_->scene().Destroy(&paint_->partB->object());
  engine_->Step();
  EXPECT_FALSE(buffer->IsCreated());
  EXPECT_TRUE(paint_->partA->paintSDFBuffer()->IsCreated());
}

TEST_F(PaintRender, APartTakenOffAToyThatStaysLooksTheSameBakedAndFreesItsBuffer) {
  // The shop takes the paint components off a finished toy put on display: each part's paint
  // is baked into an 8-bit texture its material shows instead, and its half-float buffer and
  // the device's sampling copy of it are freed. Part A is painted, part B never was.
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  Stroke(A(), {0.6f, 0.3f}, {0.6f, 0.7f}, kGreen, 3, {1.0f, 1.0f});
  paint_->buffers->Unwire();  // painting is over, as when the stage finishes
  engine_->Step();
  const std::vector<uint8_t> before = WholeScreen();
  const std::shared_ptr<RenderTexture> bufferA = paint_->partA->paintSDFBuffer();
  const std::shared_ptr<RenderTexture> bufferB = paint_->partB->paintSDFBuffer();
  engine_->scene().Destroy(paint_->partA);
  engine_->scene().Destroy(paint_->partB);
  engine_->Run(2);
  EXPECT_FALSE(bufferA->IsCreated());
  EXPECT_FALSE(bufferB->IsCreated());
  for (const Materials* m : {&A(), &B()}) {
    const auto baked = std::dynamic_pointer_cast<Texture2D>(m->out->GetTexture("SDFTex"));
    ASSERT_TRUE(baked) << "the material shows the baked paint";
    EXPECT_EQ(baked->filterMode, FilterMode::Bilinear);
    EXPECT_EQ(baked->wrapMode, TextureWrapMode::Clamp);
  }
  EXPECT_EQ(std::dynamic_pointer_cast<Texture2D>(B().out->GetTexture("SDFTex"))->width(), 1)
      << "a part never painted holds one value, kept in one texel";

  const std::vector<uint8_t> after = WholeScreen();
  ASSERT_EQ(before.size(), after.size());
  int worst = 0, changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const int d = std::abs(static_cast<int>(before[i]) - static_cast<int>(after[i]));
    worst = std::max(worst, d);
    if (d > 2) ++changed;
  }
  EXPECT_LE(worst, 8) << "no pixel of the shelved toy changes visibly";
  // The paint's edge is read from the field in 8 bits: along it a few pixels move by a step or
  // three of their 256 (lit in linear space, the steps come through a little larger).
  EXPECT_LE(changed, static_cast<int>(before.size() / 500))
      << "beyond rounding, only some pixels along the paint's edge change";
  EXPECT_EQ(Dominant(Screen({0.5f, 0.5f})), Shows::Red);
  EXPECT_EQ(Dominant(Screen({0.5f, 0.8f})), Shows::Blue);
  EXPECT_EQ(Dominant(Screen({0.6f, 0.65f})), Shows::Green);
}

TEST_F(PaintRender, KeptPaintIsWhatThePartBakedAndPaintGivenToAPartIsBakedInstead) {
  // A game that keeps its progress keeps each shelved part's baked paint in memory for its
  // save; a toy put back on its shelf from a save bakes the saved paint instead of its empty
  // buffer, and shows the same.
  ASSERT_TRUE(Open("paint/settings_half.json"));
  KeptPaint::Of(engine_->scene()).keep = true;
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  Stroke(A(), {0.6f, 0.3f}, {0.6f, 0.7f}, kGreen, 3, {1.0f, 1.0f});
  paint_->buffers->Unwire();
  engine_->Step();
  const std::vector<uint8_t> painted = WholeBuffer(*paint_->partA);
  const int width = paint_->partA->paintSDFBuffer()->width();
  const int height = paint_->partA->paintSDFBuffer()->height();
  const SceneObject* objectA = &paint_->partA->object();
  engine_->scene().Destroy(paint_->partA);
  engine_->scene().Destroy(paint_->partB);
  engine_->Run(2);
  const std::vector<uint8_t> shelved = WholeScreen();

  const std::vector<KeptPaint::Shown> shown = KeptPaint::Of(engine_->scene()).shown();
  ASSERT_EQ(shown.size(), 2u) << "both parts baked, the painted one and the other";
  const KeptPaint::Shown* a = nullptr;
  for (const KeptPaint::Shown& s : shown)
    if (s.part == objectA) a = &s;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->paint, std::dynamic_pointer_cast<Texture2D>(A().out->GetTexture("SDFTex")))
      << "what is kept is what the part shows";
  ASSERT_FALSE(a->paint->pixelsReleased());
  ASSERT_EQ(a->paint->width(), width);
  ASSERT_EQ(a->paint->height(), height);
  EXPECT_TRUE(a->paint->pixels() == painted) << "the buffer's texels, as read back";
  const KeptPaint::Image saved{width, height, a->paint->pixels(), nullptr};

  // The same toy again, its part A given the kept paint and never painted.
  ASSERT_TRUE(Open("paint/settings_half.json"));
  KeptPaint::Of(engine_->scene()).Give(paint_->partA->object(), saved);
  EXPECT_TRUE(Blank(WholeBuffer(*paint_->partA)));
  engine_->scene().Destroy(paint_->partA);
  engine_->scene().Destroy(paint_->partB);
  engine_->Run(2);
  const auto baked = std::dynamic_pointer_cast<Texture2D>(A().out->GetTexture("SDFTex"));
  ASSERT_TRUE(baked);
  EXPECT_EQ(baked->width(), width);
  EXPECT_TRUE(baked->pixelsReleased()) << "this scene keeps no paint: it lives on the device";
  EXPECT_TRUE(WholeScreen() == shelved) << "the part shows the given paint as it was shown";
  EXPECT_EQ(Dominant(Screen({0.5f, 0.5f})), Shows::Red);
  EXPECT_EQ(Dominant(Screen({0.6f, 0.65f})), Shows::Green);
}

// --- The part on screen ---

TEST_F(PaintRender, PartShowsItsBaseColourLitLikeTheToyWhereNotPainted) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
  engine_->Step();
  const Vec2 unpainted{0.3f, 0.8f};
  const Pixel base = Screen(unpainted);
  EXPECT_EQ(Dominant(Screen({0.5f, 0.5f})), Shows::Red) << Str(Screen({0.5f, 0.5f}));
  EXPECT_EQ(Dominant(base), Shows::Blue) << Str(base);

  // The same part drawn with the toy's lit shader in the base colour looks the same there.
  auto lit = Material::Create(Shader::Load("shaders/lit.json"));
  lit->SetColor(kBase);
  paint_->partA->object().GetComponent<MeshRenderer>()->SetMaterial(lit);
  engine_->Step();
  const Pixel reference = Screen(unpainted);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(base[i], reference[i], 2) << Str(base) << " vs " << Str(reference);
}

TEST_F(PaintRender, BrushMarkerShowsAtItsPositionInThePaintColourOnlyInsideTheTexture) {
  ASSERT_TRUE(Open("paint/settings_half.json"));
  engine_->Step();
  const Vec2 at{0.5f, 0.7f};
  const Pixel before = Screen(at);
  A().out->SetColor("PaintCol", kGreen);
  A().out->SetVector("Brush", Vec4{at.x, at.y, 1.5f, 1.5f});
  engine_->Step();
  const Pixel marked = Screen(at);
  // Green over the blue base: green gains on blue.
  EXPECT_GT(marked[1] - marked[2], before[1] - before[2] + 40)
      << Str(before) << " -> " << Str(marked);
  // Well outside the marker's 0.045 radius nothing changes.
  const Vec2 aside{0.5f, 0.85f};
  const Pixel asideNow = Screen(aside);
  A().out->SetVector("Brush", kNoBrush);
  engine_->Step();
  EXPECT_EQ(Screen(aside), asideNow);
  EXPECT_EQ(Screen(at), before);
}

TEST_F(PaintRender, PaintEdgeIsSmoothAndStraightWhenThePartFillsTheScreen) {
  ASSERT_TRUE(Open("paint/settings_rgba8.json"));
  ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
  // A slanted stroke: texel steps along its edge would show as a staircase.
  Stroke(A(), {0.2f, 0.3f}, {0.8f, 0.55f}, kRed, 8, {3.0f, 3.0f});
  // Close up: about 0.2 of the texture across the screen, some 5 pixels to a texel.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->nearClipPlane = 0.01f;
  cam->transform().SetPosition({0.0f, 0.0225f, -0.18f});  // over the upper edge
  engine_->Step();

  // Per screen column, the first row (from the top) that shows paint.
  std::vector<float> xs, edge;
  int widest = 0;
  for (int x = 4; x < kScreen - 4; x += 4) {
    int first = -1, blended = 0;
    for (int y = kScreen - 1; y >= 0; --y) {
      const Pixel p = ScreenAt(x, y);
      const bool red = p[0] > 2 * p[2];
      const bool blue = p[2] > 2 * p[0];
      if (!red && !blue) ++blended;
      if (red) {
        first = y;
        break;
      }
    }
    ASSERT_GE(first, 0) << "no paint in column " << x;
    xs.push_back(static_cast<float>(x));
    edge.push_back(static_cast<float>(first));
    widest = std::max(widest, blended);
  }
  // Anti-aliased over about a pixel, not a blur over texels.
  EXPECT_LE(widest, 2);
  // The edge is a straight line (least squares), within a pixel everywhere.
  const float n = static_cast<float>(xs.size());
  float sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    sx += xs[i];
    sy += edge[i];
    sxx += xs[i] * xs[i];
    sxy += xs[i] * edge[i];
  }
  const float slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const float offset = (sy - slope * sx) / n;
  float worst = 0.0f;
  for (size_t i = 0; i < xs.size(); ++i)
    worst = std::max(worst, std::fabs(edge[i] - (slope * xs[i] + offset)));
  EXPECT_GT(slope, 0.1f);  // the stroke rises to the right
  EXPECT_LE(worst, 1.0f);
}

// --- Formats ---

TEST_F(PaintRender, HalfFloatBuffersWhereTheDeviceHasThemAndBothFormatsLookTheSame) {
  const Vec2 samples[] = {{0.5f, 0.5f},  {0.3f, 0.8f}, {0.5f, 0.535f},
                          {0.5f, 0.56f}, {0.2f, 0.5f}, {0.6f, 0.7f}};
  std::vector<Pixel> looks[2];
  const char* files[] = {"paint/settings_half.json", "paint/settings_rgba8.json"};
  for (int f = 0; f < 2; ++f) {
    ASSERT_TRUE(Open(files[f]));
    ASSERT_TRUE(paint_->buffers->SetSDFGen(A().gen));
    Stroke(A(), {0.2f, 0.5f}, {0.8f, 0.5f}, kRed);
    Stroke(A(), {0.6f, 0.3f}, {0.6f, 0.7f}, kGreen, 3, {1.0f, 1.0f});
    A().out->SetVector("Brush", Vec4{0.6f, 0.7f, 1.0f, 1.0f});
    engine_->Step();
    for (Vec2 uv : samples)
      looks[f].push_back(Screen(uv));
  }
  // Half floats wherever the device can render them.
  const GLenum half = device_->FormatFor(RenderTextureFormat::ARGBHalf).internalFormat;
  EXPECT_TRUE(half == GL_RGBA16F || half == GL_RGBA8);
  for (size_t i = 0; i < looks[0].size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(looks[0][i][c], looks[1][i][c], 3)
          << "at " << samples[i].x << ", " << samples[i].y << ": " << Str(looks[0][i]) << " vs "
          << Str(looks[1][i]);
    }
  }
}

}  // namespace
}  // namespace tf
