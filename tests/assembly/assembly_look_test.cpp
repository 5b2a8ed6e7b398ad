// The offered part's look on the offscreen GL device: without a highlight it looks like the
// toy; the highlight strength makes it glow in the highlight colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/loop/Engine.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scenerender/SceneRenderer.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr Color kToyColor{0.8f, 0.35f, 0.2f, 1.0f};
constexpr Color kGlow{0.1f, 0.9f, 1.0f, 1.0f};

using Pixel = std::array<int, 3>;

class AssemblyLookTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenOffscreen(kWidth, kHeight));

    Scene& scene = engine_->scene();
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 0.0f, -3.0f});
    cam->AddComponent<Camera>()->isMain = true;
    SceneObject* light = scene.CreateObject("Key Light");
    light->transform().SetForward({0.3f, -0.5f, 1.0f});
    light->AddComponent<Light>()->type = LightType::Directional;
  }
  void TearDown() override { CloseOffscreen(); }

  // The centre pixel of a turned cube drawn with the material.
  Pixel CentreOf(const std::shared_ptr<Material>& material) {
    SceneObject* o = engine_->scene().CreateObject("Cube");
    o->transform().SetEulerAngles({20.0f, 30.0f, 0.0f});
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    o->AddComponent<MeshRenderer>()->SetMaterial(material);
    engine_->Step();
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(kWidth / 2, kHeight / 2, 1, 1, rgba));
    engine_->scene().Destroy(o);
    engine_->Step();
    if (rgba.size() < 4) return {-1, -1, -1};
    return {rgba[0], rgba[1], rgba[2]};
  }
};

TEST_F(AssemblyLookTest, WithoutHighlightThePartLooksLikeTheToyAndTheHighlightMakesItGlow) {
  auto toy = Material::Create(Shader::Load("shaders/lit.json"));
  toy->SetColor(kToyColor);
  auto part = Material::Create(Shader::Load("shaders/assembly_part.json"));
  part->SetColor(kToyColor);
  part->SetColor("_HighlightColor", kGlow);

  const Pixel lit = CentreOf(toy);
  const Pixel calm = CentreOf(part);
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_NEAR(calm[ch], lit[ch], 2) << "channel " << ch;

  // Each step of strength brings the part nearer the glow colour: green and blue rise clearly.
  auto distanceToGlow = [](const Pixel& p) {
    const float r = p[0] - kGlow.r * 255, g = p[1] - kGlow.g * 255, b = p[2] - kGlow.b * 255;
    return std::sqrt(r * r + g * g + b * b);
  };
  Pixel previous = calm;
  for (float strength : {0.5f, 1.0f}) {
    SCOPED_TRACE(strength);
    part->SetFloat("_Highlight", strength);
    const Pixel glowing = CentreOf(part);
    EXPECT_GT(glowing[1], previous[1] + 20);
    EXPECT_GT(glowing[2], previous[2] + 20);
    EXPECT_LT(distanceToGlow(glowing), distanceToGlow(previous) - 20);
    previous = glowing;
  }
  // At full strength the part shows the glow's hue more than its own.
  EXPECT_GT(previous[2], previous[0]);
}

}  // namespace
}  // namespace tf
