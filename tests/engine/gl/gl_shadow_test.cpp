// The key light's shadow on the offscreen GL device (Mesa's software rasteriser): a cube held
// over a plane darkens the plane where the light puts its shadow and nowhere else; a scene
// without the caster, a caster that casts no shadow, or a plane that receives none shows the
// plane as it is lit. Also the shadow map's fit to the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/ShadowFit.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A plane 10 x 10 at y = 0 seen from straight above, a unit cube at height 1.5 over its
// centre, and a key light shining down and towards +x (two units across for each unit down),
// so the cube's shadow falls on the plane three units to the side of the point under it, clear
// of the cube's own image.
class GlShadow : public OffscreenGlTest {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenOffscreen(kWidth, kHeight)); }
  void TearDown() override { CloseOffscreen(); }

  struct Setup {
    bool cube = true;
    bool cubeCasts = true;
    bool planeReceives = true;
    bool lightShadows = true;
  };

  // Draws the scene and returns the screen's pixels (RGBA, bottom row first). Two frames: on
  // the software rasteriser a frame shows the shadow map the frame before it drew.
  std::vector<uint8_t> Draw(const Setup& s) {
    StartEngine(kWidth, kHeight);
    Scene& scene = engine_->scene();
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform().SetPosition({0.0f, 7.0f, 0.0f});
    camObj->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    camera_ = camObj->AddComponent<Camera>();
    camera_->isMain = true;
    camera_->fieldOfView = 60.0f;
    camera_->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};

    SceneObject* lightObj = scene.CreateObject("Key Light");
    lightObj->transform().SetForward(glm::normalize(Vec3{2.0f, -1.0f, 0.0f}));
    auto* light = lightObj->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = s.lightShadows;
    light->shadowStrength = 0.8f;

    SceneObject* plane = scene.CreateObject("Plane");
    plane->transform().SetLocalScale({10.0f, 0.1f, 10.0f});
    plane->transform().SetPosition({0.0f, -0.05f, 0.0f});
    plane->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    auto planeMaterial = Material::Create(Shader::Load("shaders/lit.json"));
    planeMaterial->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
    planeMaterial->SetFloat("_Glossiness", 0.0f);  // no highlight: a lit plane is one colour
    auto* planeRenderer = plane->AddComponent<MeshRenderer>();
    planeRenderer->SetMaterial(planeMaterial);
    planeRenderer->receiveShadows = s.planeReceives;

    if (s.cube) {
      SceneObject* cube = scene.CreateObject("Cube");
      cube->transform().SetPosition({0.0f, 1.5f, 0.0f});
      cube->AddComponent<MeshFilter>()->mesh = Primitives::Box();
      auto cubeMaterial = Material::Create(Shader::Load("shaders/lit.json"));
      cubeMaterial->SetColor({0.9f, 0.3f, 0.2f, 1.0f});
      cube_ = cube;
      auto* cubeRenderer = cube->AddComponent<MeshRenderer>();
      cubeRenderer->SetMaterial(cubeMaterial);
      cubeRenderer->castShadows = s.cubeCasts;
    }
    engine_->Run(2);
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
    return rgba;
  }

  // The screen rectangle (x0, y0, x1, y1) around world points, grown by margin pixels.
  std::array<float, 4> ScreenRect(const std::vector<Vec3>& points, float margin) const {
    std::array<float, 4> r{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec3 p : points) {
      const Vec3 s = camera_->WorldToScreenPoint(p);
      r[0] = std::min(r[0], s.x - margin);
      r[1] = std::min(r[1], s.y - margin);
      r[2] = std::max(r[2], s.x + margin);
      r[3] = std::max(r[3], s.y + margin);
    }
    return r;
  }

  // The screen's pixels after frames more of the scene Draw made.
  std::vector<uint8_t> Run(int frames) {
    engine_->Run(frames);
    device_->SetRenderTarget(nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
    return rgba;
  }

  Camera* camera_ = nullptr;
  SceneObject* cube_ = nullptr;
};

bool Inside(const std::array<float, 4>& r, int x, int y) {
  return x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3];
}

int Brightness(const std::vector<uint8_t>& rgba, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
  return rgba[i] + rgba[i + 1] + rgba[i + 2];
}

std::vector<Vec3> CubeCorners(Vec3 centre) {
  std::vector<Vec3> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back(centre +
                      Vec3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  return corners;
}

TEST_F(GlShadow, ACubeOverAPlaneDarkensThePlaneUnderItAndNowhereElse) {
  const std::vector<uint8_t> lit = Draw({.cube = false});
  const std::vector<uint8_t> shadowed = Draw({});

  // Along the light (down and towards +x) each corner of the cube lands on the plane twice as
  // many units along x as it is high.
  std::vector<Vec3> footprint;
  for (Vec3 c : CubeCorners({0.0f, 1.5f, 0.0f}))
    footprint.push_back({c.x + 2.0f * c.y, 0.0f, c.z});
  const auto shadow = ScreenRect(footprint, 3.0f);
  const auto cube = ScreenRect(CubeCorners({0.0f, 1.5f, 0.0f}), 2.0f);
  const auto core = ScreenRect({{2.8f, 0.0f, -0.2f}, {3.2f, 0.0f, 0.2f}}, 0.0f);
  ASSERT_TRUE(shadow[0] > cube[2] || shadow[2] < cube[0])
      << "the test's shadow must fall clear of the cube";

  int darkened = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int before = Brightness(lit, x, y), after = Brightness(shadowed, x, y);
      if (Inside(cube, x, y)) continue;  // the cube itself
      if (Inside(core, x, y)) {
        // Full shadow: well darker than the lit plane.
        EXPECT_LT(after, before * 3 / 4) << "no shadow at " << x << "," << y;
        ++darkened;
      } else if (!Inside(shadow, x, y)) {
        EXPECT_NEAR(after, before, 3)
            << "the plane changed away from the shadow at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(darkened, 4);
}

// Without the caster, or with the shadow turned off in the data, the plane shows as it does in
// the scene that has no cube at all.
TEST_F(GlShadow, NoCasterNoShadow) {
  const std::vector<uint8_t> bare = Draw({.cube = false});
  struct Case {
    const char* what;
    Setup setup;
  };
  const Case cases[] = {
      {"the cube casts no shadow", {.cubeCasts = false}},
      {"the plane receives none", {.planeReceives = false}},
      {"the light casts none", {.lightShadows = false}},
  };
  const auto cube = ScreenRect(CubeCorners({0.0f, 1.5f, 0.0f}), 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> seen = Draw(c.setup);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (Inside(cube, x, y)) continue;
        if (std::abs(Brightness(seen, x, y) - Brightness(bare, x, y)) > 3) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
}

// A scene holding still keeps its shadow map: the frames after the first draw no shadow pass
// and show the same picture. A caster that moves has the map drawn again, and its shadow
// follows it.
TEST_F(GlShadow, AStillSceneKeepsItsMapAndAMovedCasterHasItDrawnAgain) {
  const std::vector<uint8_t> lit = Draw({.cube = false});
  const std::vector<uint8_t> drawn = Draw({});
  const std::vector<uint8_t> kept = Run(3);
  EXPECT_EQ(device_->lastFrameStats().shadowMapDraws, 0);
  EXPECT_EQ(device_->lastFrameStats().shadowMapKeeps, 1);
  EXPECT_EQ(kept, drawn) << "a kept map shows the picture the drawn one did";

  // 2.5 units towards -x: the shadow's core moves from x 2.8..3.2 to 0.3..0.7.
  ASSERT_NE(cube_, nullptr);
  cube_->transform().SetPosition({-2.5f, 1.5f, 0.0f});
  Run(1);
  EXPECT_EQ(device_->lastFrameStats().shadowMapDraws, 1) << "the caster moved";
  const std::vector<uint8_t> moved = Run(2);
  EXPECT_EQ(device_->lastFrameStats().shadowMapKeeps, 1) << "still again";
  const auto oldCore = ScreenRect({{2.8f, 0.0f, -0.2f}, {3.2f, 0.0f, 0.2f}}, 0.0f);
  const auto newCore = ScreenRect({{0.3f, 0.0f, -0.2f}, {0.7f, 0.0f, 0.2f}}, 0.0f);
  int checked = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (Inside(oldCore, x, y)) {
        EXPECT_NEAR(Brightness(moved, x, y), Brightness(lit, x, y), 3)
            << "the old shadow stayed at " << x << "," << y;
        ++checked;
      }
      if (Inside(newCore, x, y)) {
        EXPECT_LT(Brightness(moved, x, y), Brightness(lit, x, y) * 3 / 4)
            << "no shadow at " << x << "," << y;
        ++checked;
      }
    }
  EXPECT_GT(checked, 8);
}

// The map's box: it covers the casters the camera sees, and a camera moving by less than a
// texel moves it by whole texels only (no shimmer).
TEST(ShadowFit, CoversTheCastersInViewOnWholeTexels) {
  CameraData camera;
  const Vec3 eye{0.0f, 3.0f, -4.0f};
  camera.view = glm::lookAt(eye, Vec3{0.0f}, Vec3{0.0f, 1.0f, 0.0f});
  camera.projection = glm::perspective(glm::radians(50.0f), 16.0f / 9.0f, 0.3f, 100.0f);
  camera.position = eye;
  const Bounds casters(Vec3{0.0f, 0.5f, 0.0f}, Vec3{2.0f, 1.0f, 2.0f});
  const Vec3 light = glm::normalize(Vec3{-0.35f, -0.7f, 0.6f});
  ShadowView view;
  ASSERT_TRUE(FitShadowView(camera, casters, light, 12.0f, 1024, view));
  for (Vec3 c : CubeCorners(Vec3{0.0f})) {
    const Vec3 p = Vec3{0.0f, 0.5f, 0.0f} + c * Vec3{2.0f, 1.0f, 2.0f};
    const Vec4 clip = view.worldToShadow * Vec4(p, 1.0f);
    EXPECT_LE(std::abs(clip.x), 1.0f);
    EXPECT_LE(std::abs(clip.y), 1.0f);
    EXPECT_LE(std::abs(clip.z), 1.0f);
  }
  // Casters out of view: nothing to draw.
  ShadowView none;
  EXPECT_FALSE(FitShadowView(camera, Bounds(Vec3{0.0f, 0.0f, -40.0f}, Vec3{1.0f}), light, 12.0f,
                             1024, none));

  // The camera slides sideways a little at a time: a fixed world point stays at the same
  // offset within its texel, and the texel size keeps still.
  const Vec3 point{0.3f, 0.0f, 0.2f};
  auto texelPhase = [&](const ShadowView& v) {
    const Vec4 clip = v.worldToShadow * Vec4(point, 1.0f);
    const float texels = (clip.x * 0.5f + 0.5f) * 1024.0f;
    return texels - std::floor(texels);
  };
  const float phase = texelPhase(view);
  for (int i = 1; i <= 10; ++i) {
    CameraData moved = camera;
    const Vec3 e = eye + Vec3{0.013f * static_cast<float>(i), 0.0f, 0.0f};
    moved.view =
        glm::lookAt(e, Vec3{0.013f * static_cast<float>(i), 0.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f});
    moved.position = e;
    ShadowView v;
    ASSERT_TRUE(FitShadowView(moved, casters, light, 12.0f, 1024, v));
    EXPECT_FLOAT_EQ(v.texelWorld, view.texelWorld);
    EXPECT_NEAR(texelPhase(v), phase, 0.02f) << "step " << i;
  }
}

}  // namespace
}  // namespace tf
