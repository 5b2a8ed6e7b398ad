// The GL device's scene target on the offscreen context (what headless screenshots show): edges
// anti-aliased by multisampling or FXAA, the scene drawn at a reduced render scale while the
// interface stays at the screen's full resolution, and the interface's reduced-resolution
// effect layer.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;

class GlFrameTarget : public OffscreenGlTest {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenOffscreen(kWidth, kHeight)); }
  void TearDown() override { CloseOffscreen(); }

  // Black all round, and a white square turned 30 degrees on the left of the view: its edges
  // run diagonally across the pixel grid.
  void AddTurnedSquare() {
    Scene& scene = engine_->scene();
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 0.0f, -3.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject* square = scene.CreateObject("Square");
    square->transform().SetPosition({-0.6f, 0.1f, 0.0f});
    square->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    square->transform().SetLocalScale(Vec3{1.4f});
    square->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    auto material = Material::Create(Shader::Load("shaders/unlit.json"));
    material->SetColor({1, 1, 1, 1});
    square->AddComponent<MeshRenderer>()->SetMaterial(material);
  }

  std::vector<uint8_t> ReadScreen() {
    std::vector<uint8_t> rgba;
    device_->SetRenderTarget(nullptr);
    EXPECT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
    return rgba;
  }

  static int Red(const std::vector<uint8_t>& rgba, int x, int y) {
    return rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
  }

  // Pixels neither the square's white nor the background's black.
  static int Intermediate(const std::vector<uint8_t>& rgba) {
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
      if (rgba[i] > 24 && rgba[i] < 231) ++n;
    return n;
  }
};

TEST_F(GlFrameTarget, DiagonalEdgesGetIntermediateValuesWithAntiAliasingOnly) {
  AddTurnedSquare();
  engine_->Step();
  const std::vector<uint8_t> aliased = ReadScreen();
  ASSERT_EQ(Intermediate(aliased), 0) << "without anti-aliasing every pixel is white or black";
  int white = 0;
  for (size_t i = 0; i < aliased.size(); i += 4)
    white += aliased[i] > 230;
  ASSERT_GT(white, 1000) << "the square is on screen";

  struct Case {
    Antialiasing mode;
    const char* name;
    int minLevels, maxLevels;  // distinct intermediate values
    int maxFlipped;            // pixels gone from white to black or back
  };
  // Multisampling averages its samples: 4 give three levels between black and white (2 give
  // one, but a context may give more samples than asked: Mesa's llvmpipe makes 2 into 4). The
  // FXAA pass blends edge pixels with their neighbours across the edge, and may take a pixel or
  // two off a sharp corner.
  for (const Case& c : {Case{Antialiasing::Msaa2, "MSAA 2x", 1, 5, 0},
                        Case{Antialiasing::Msaa4, "MSAA 4x", 3, 5, 0},
                        Case{Antialiasing::Fxaa, "FXAA", 2, 255, 6}}) {
    device_->SetSceneTarget(c.mode, 1.0f);
    engine_->Step();
    const std::vector<uint8_t> smooth = ReadScreen();
    // Most pixels along the square's edges are part covered.
    EXPECT_GT(Intermediate(smooth), 60) << c.name;
    std::array<bool, 256> seen{};
    for (size_t i = 0; i < smooth.size(); i += 4)
      if (smooth[i] > 24 && smooth[i] < 231) seen[smooth[i]] = true;
    int levels = 0;
    for (bool s : seen)
      levels += s;
    EXPECT_GE(levels, c.minLevels) << c.name;
    EXPECT_LE(levels, c.maxLevels) << c.name;
    // The same picture otherwise, the right way up and in place: away from the edges the
    // pixels are the aliased frame's.
    int flipped = 0;
    for (size_t i = 0; i < smooth.size(); i += 4)
      flipped += std::abs(static_cast<int>(smooth[i]) - static_cast<int>(aliased[i])) > 200;
    EXPECT_LE(flipped, c.maxFlipped) << c.name;
    EXPECT_EQ(device_->lastFrameStats().scenePresents, 1) << c.name;
  }
}

// A 1-pixel line and a 2x2 check pattern of the interface, drawn over the scene.
void AddSharpInterface(UiBatch& batch) {
  auto quad = [&batch](float x0, float y0, float x1, float y1, Color color) {
    const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
    batch.vertices.push_back({{x0, y0, 0}, {0, 0}, color});
    batch.vertices.push_back({{x1, y0, 0}, {1, 0}, color});
    batch.vertices.push_back({{x1, y1, 0}, {1, 1}, color});
    batch.vertices.push_back({{x0, y1, 0}, {0, 1}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
      batch.indices.push_back(base + i);
  };
  quad(91, 10, 92, 80, {1, 0, 0, 1});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if ((x + y) % 2 == 0) quad(101.0f + x, 41.0f + y, 102.0f + x, 42.0f + y, {0, 1, 0, 1});
  UiDrawCommand cmd;
  cmd.indexCount = static_cast<uint32_t>(batch.indices.size());
  batch.commands.push_back(cmd);
}

TEST_F(GlFrameTarget, RenderScaleShrinksTheSceneButNotTheInterface) {
  AddTurnedSquare();
  UiBatch batch;
  AddSharpInterface(batch);
  renderer_->SetUIHook([&](RenderDevice& d) { d.DrawUi(batch); });
  engine_->Step();
  const std::vector<uint8_t> full = ReadScreen();

  device_->SetSceneTarget(Antialiasing::Off, 0.5f);
  EXPECT_EQ(device_->sceneWidth(), kWidth / 2);
  EXPECT_EQ(device_->sceneHeight(), kHeight / 2);
  EXPECT_EQ(device_->screenWidth(), kWidth);
  engine_->Step();
  const std::vector<uint8_t> half = ReadScreen();
  // The scene, drawn at half the resolution and scaled up, has soft edges...
  EXPECT_GT(Intermediate(half), 60);
  // ...while every pixel of the interface is the one it is at full scale: the line stays one
  // pixel wide and the check pattern keeps its single pixels.
  for (int y = 5; y < 85; ++y) {
    for (int x = 88; x < 110; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
      ASSERT_EQ((std::array{half[i], half[i + 1], half[i + 2]}),
                (std::array{full[i], full[i + 1], full[i + 2]}))
          << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(Red(half, 91, 40), 255);
  EXPECT_EQ(Red(half, 90, 40), 0);
  EXPECT_EQ(Red(half, 92, 40), 0);

  // A new screen size remakes the scene target at the same scale.
  device_->Resize(100, 80);
  EXPECT_EQ(device_->sceneWidth(), 50);
  EXPECT_EQ(device_->sceneHeight(), 40);
  device_->SetSceneTarget(Antialiasing::Off, 1.0f);
  EXPECT_EQ(device_->sceneWidth(), 100) << "at scale 1 the scene is the screen's size";
}

TEST_F(GlFrameTarget, EffectLayerDrawsAtReducedResolutionAndIsKeptWhileNothingChanges) {
  AddTurnedSquare();
  auto material = Material::Create(Shader::Load("shaders/ui.json"));
  material->SetColor({1, 0, 0, 0.5f});
  auto draw = [&](float resolution) {
    material->SetFloat("_Resolution", resolution);
    UiBatch batch;
    batch.vertices = {{{0, 0, 0}, {0, 0}, {1, 1, 1, 1}},
                      {{kWidth, 0, 0}, {1, 0}, {1, 1, 1, 1}},
                      {{kWidth, kHeight, 0}, {1, 1}, {1, 1, 1, 1}},
                      {{0, kHeight, 0}, {0, 1}, {1, 1, 1, 1}}};
    batch.indices = {0, 1, 2, 0, 2, 3};
    UiDrawCommand cmd;
    cmd.material = material;
    cmd.indexCount = 6;
    batch.commands.push_back(cmd);
    renderer_->SetUIHook([batch](RenderDevice& d) { d.DrawUi(batch); });
    engine_->Step();
    return ReadScreen();
  };
  const std::vector<uint8_t> direct = draw(1.0f);
  EXPECT_EQ(device_->lastFrameStats().effectLayerDraws, 0);
  const std::vector<uint8_t> layered = draw(0.5f);
  EXPECT_EQ(device_->lastFrameStats().effectLayerDraws, 1);
  // A flat half-transparent red over the scene: the same picture either way.
  int far = 0;
  for (size_t i = 0; i < direct.size(); ++i)
    far += std::abs(static_cast<int>(direct[i]) - static_cast<int>(layered[i])) > 3;
  EXPECT_EQ(far, 0);

  draw(0.5f);
  EXPECT_EQ(device_->lastFrameStats().effectLayerDraws, 0) << "nothing changed: the layer is kept";
  EXPECT_EQ(device_->lastFrameStats().effectLayerReuses, 1);

  material->SetColor({0, 0, 1, 0.5f});
  const std::vector<uint8_t> blue = draw(0.5f);
  EXPECT_EQ(device_->lastFrameStats().effectLayerDraws, 1) << "a new colour draws it again";
  EXPECT_GT(blue[2], 100);
  EXPECT_LT(blue[0], 20);
}

// A full-screen effect layer drawn before anything else of the interface (the win panel's burst)
// is blended in by the pass that puts the scene on the screen, where there is such a pass: the
// picture is the one it gives when it is drawn over the presented scene.
TEST_F(GlFrameTarget, FirstFullScreenEffectLayerRidesWithThePresentAndLooksTheSame) {
  AddTurnedSquare();
  auto layerMaterial = Material::Create(Shader::Load("shaders/ui.json"));
  layerMaterial->SetColor({1, 0, 0, 0.5f});
  layerMaterial->SetFloat("_Resolution", 0.5f);
  // layerFirst: the layer is the batch's first command; otherwise an interface quad that
  // covers no pixel comes before it.
  auto draw = [&](bool layerFirst) {
    UiBatch batch;
    if (!layerFirst) {
      batch.vertices = {{{5, 5, 0}, {0, 0}, {0, 1, 0, 1}},
                        {{5, 5, 0}, {1, 0}, {0, 1, 0, 1}},
                        {{5, 5, 0}, {1, 1}, {0, 1, 0, 1}},
                        {{5, 5, 0}, {0, 1}, {0, 1, 0, 1}}};
      batch.indices = {0, 1, 2, 0, 2, 3};
      UiDrawCommand nothing;
      nothing.indexCount = 6;
      batch.commands.push_back(nothing);
    }
    const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
    for (const UiVertex& v :
         {UiVertex{{0, 0, 0}, {0, 0}, {1, 1, 1, 1}}, UiVertex{{kWidth, 0, 0}, {1, 0}, {1, 1, 1, 1}},
          UiVertex{{kWidth, kHeight, 0}, {1, 1}, {1, 1, 1, 1}},
          UiVertex{{0, kHeight, 0}, {0, 1}, {1, 1, 1, 1}}})
      batch.vertices.push_back(v);
    UiDrawCommand layer;
    layer.material = layerMaterial;
    layer.firstIndex = static_cast<uint32_t>(batch.indices.size());
    layer.indexCount = 6;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
      batch.indices.push_back(base + i);
    batch.commands.push_back(layer);
    renderer_->SetUIHook([batch](RenderDevice& d) { d.DrawUi(batch); });
    engine_->Step();
    return ReadScreen();
  };
  struct Case {
    Antialiasing mode;
    float scale;
    const char* name;
    int folds;  // with the layer first
  };
  for (const Case& c :
       {Case{Antialiasing::Fxaa, 1.0f, "FXAA", 1}, Case{Antialiasing::Off, 0.5f, "half scale", 1},
        Case{Antialiasing::Fxaa, 0.75f, "FXAA at 0.75", 1},
        Case{Antialiasing::Msaa4, 1.0f, "MSAA resolved onto the screen", 0},
        Case{Antialiasing::Off, 1.0f, "no scene target", 0}}) {
    device_->SetSceneTarget(c.mode, c.scale);
    draw(true);  // the first frame after a change may resolve differently
    const std::vector<uint8_t> folded = draw(true);
    EXPECT_EQ(device_->lastFrameStats().effectLayerFolds, c.folds) << c.name;
    EXPECT_EQ(device_->lastFrameStats().effectLayerReuses, 1) << c.name;
    const std::vector<uint8_t> over = draw(false);
    EXPECT_EQ(device_->lastFrameStats().effectLayerFolds, 0) << c.name;
    int differ = 0;
    for (size_t i = 0; i < folded.size(); ++i)
      differ += std::abs(static_cast<int>(folded[i]) - static_cast<int>(over[i])) > 1;
    EXPECT_EQ(differ, 0) << c.name;
    // Half-transparent red over the black background and over the white square.
    EXPECT_NEAR(Red(folded, 120, 90), 128, 3) << c.name;
    EXPECT_LT(folded[(90u * kWidth + 120u) * 4 + 1], 4) << c.name;
    EXPECT_GT(Red(folded, 36, 52), 250) << c.name;
    EXPECT_NEAR(folded[(52u * kWidth + 36u) * 4 + 1], 128, 3) << c.name;
  }
}

}  // namespace
}  // namespace tf
