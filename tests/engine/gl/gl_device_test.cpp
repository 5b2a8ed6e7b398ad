// The OpenGL device on the offscreen EGL context (Mesa's software rasteriser), driven through
// Engine + SceneRenderer: what a player would see in the pixels.
//
// Sections: fixture; lit meshes; material changes; feedback targets; UI and text; particles;
// screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/gl/GlRenderDevice.h"
#include "engine/loop/Engine.h"
#include "engine/platform/HeadlessWindow.h"
#include "engine/platform/Png.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scenerender/SceneRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Sdf.h"
#include "support/OffscreenGlTest.h"

namespace tf {
namespace {

using Pixel = std::array<int, 4>;

// The middle pixel is (48, 32). Probes written as plain numbers, such as (2, 60), and the UI
// rectangles are chosen to fit this size, so a smaller one would push them off the screen.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// As bytes this is (26, 31, 38), dark and bluish, far from the colours the tests draw, so a probe
// can tell the two apart with a small tolerance.
const Color kBackground{0.1f, 0.12f, 0.15f, 1.0f};

// --- Fixture ---

class GlDevice : public OffscreenGlTest {
 protected:
  // The fatal check matters: when it fails, GoogleTest skips the test body, which would otherwise
  // use an engine and a device that were not set up. TearDown still runs.
  void SetUp() override { ASSERT_TRUE(OpenOffscreen(kWidth, kHeight)); }
  void TearDown() override { CloseOffscreen(); }

  Scene& scene() { return engine_->scene(); }

  // The camera sits three units in front of the origin and keeps its default field of view. The
  // particle test reckons with 60 degrees, so 32 pixels span 3 * tan(30) = 1.73 units from the
  // middle to the edge, about 18.5 pixels for each unit at the origin. A change of distance here
  // shifts what the fixed probes hit.
  Camera* AddMainCamera() {
    SceneObject* o = scene().CreateObject("Main Camera");
    o->transform().SetPosition({0.0f, 0.0f, -3.0f});
    auto* cam = o->AddComponent<Camera>();
    cam->isMain = true;
    cam->backgroundColor = kBackground;
    return cam;
  }

  // The direction is the way the light travels, not where it comes from. The callers give it a
  // positive z, from the camera into the scene, so that the faces turned to the camera are lit.
  void AddKeyLight(Vec3 direction, float intensity = 1.0f) {
    SceneObject* o = scene().CreateObject("Key Light");
    o->transform().SetForward(direction);
    auto* light = o->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = intensity;
  }

  // A lit cube at the origin, turned so three faces show; returns its own material.
  std::shared_ptr<Material> AddCube(Color color) {
    SceneObject* o = scene().CreateObject("Cube");
    o->transform().SetEulerAngles({20.0f, 30.0f, 0.0f});
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    auto material = Material::Create(Shader::Load("shaders/lit.json"));
    material->SetColor(color);
    o->AddComponent<MeshRenderer>()->SetMaterial(material);
    // Kept so that a test can destroy the cube before it adds the next; each call replaces the one
    // remembered before.
    lastCube_ = o;
    return material;
  }

  // Reads one pixel from whichever target is bound, so bind it first. A failed read marks the test
  // as failed and goes on, since a fatal check cannot be used in a function that returns a value;
  // the -1 values are ones no byte can hold.
  Pixel Read(int x, int y) {
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device_->ReadPixels(x, y, 1, 1, rgba));
    if (rgba.size() < 4) return {-1, -1, -1, -1};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  // Binds the screen and leaves it bound, so a test that was reading a texture has to bind that
  // again. Rows count from the bottom: a larger y is higher in the picture.
  Pixel ReadScreen(int x, int y) {
    device_->SetRenderTarget(nullptr);
    return Read(x, y);
  }

  // A camera drawing the objects on layer 20 into target: a quad filling its view, drawn with
  // material. The main camera shows everything else, with a card in front of it showing the
  // target, as a painted part shows its paint.
  Camera* AddTargetView(const std::shared_ptr<RenderTexture>& target,
                        const std::shared_ptr<Material>& material) {
    SceneObject* camObj = scene().CreateObject("Target Camera");
    camObj->transform().SetPosition({0.0f, 0.0f, -1.0f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->targetTexture = target;
    // One unit from the quad, 90 degrees see 2 * tan(45) = 2 units in height, and as much in width
    // on the square targets used here. The quad, scaled by 4, reaches past all the edges.
    cam->fieldOfView = 90.0f;
    cam->cullingMask = 1u << 20;
    SceneObject* quad = scene().CreateObject("Quad");
    quad->SetLayer(20);
    quad->transform().SetLocalScale(Vec3{4.0f});
    quad->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    quad->AddComponent<MeshRenderer>()->SetMaterial(material);
    // The quad and the card both stand at the origin. Without this mask the main camera would draw
    // the large quad in the card's plane, and the middle pixel would no longer tell what the
    // target holds.
    AddMainCamera()->cullingMask = ~(1u << 20);
    SceneObject* card = scene().CreateObject("Card");
    card->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    auto shown = Material::Create(Shader::Load("shaders/unlit.json"));
    // Through this the main camera's pass samples the texture that the target camera draws into,
    // which is what the copy and clear counts in the tests are about.
    shown->SetMainTexture(target);
    card->AddComponent<MeshRenderer>()->SetMaterial(shown);
    return cam;
  }

  SceneObject* lastCube_ = nullptr;
};

// Clamps and rounds to the nearest byte, so 0.25 gives 64 (63.75) and 0.5 gives 128 (127.5).
// Values above 1 become 255, as they do in an 8-bit target.
Pixel ToPixel(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Every channel has to be within the tolerance, alpha too, and a difference equal to the tolerance
// still passes. Where alpha does not matter, the caller has to even it out first.
bool Near(const Pixel& a, const Pixel& b, int tolerance) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

std::string Str(const Pixel& p) {
  return Format("({}, {}, {}, {})", p[0], p[1], p[2], p[3]);
}

// Hue in degrees of an RGB pixel (NaN for greys).
float Hue(float r, float g, float b) {
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float d = mx - mn;
  // A grey has no hue, and dividing by its zero spread would be meaningless. The NaN carries
  // through HueDistance and makes a "less than" check fail, so a grey pixel never passes for a
  // coloured one.
  if (d < 1e-4f) return NAN;
  float h = 0.0f;
  // The largest channel picks the third of the colour circle and the other two the place in it.
  // For (0.2, 0.3, 0.85) blue leads with a spread of 0.65: (0.2 - 0.3) / 0.65 + 4 = 3.85, times 60
  // is 231 degrees. Comparing floats with == is fine, since the maximum is a copy of one of them.
  if (mx == r) {
    h = std::fmod((g - b) / d, 6.0f);
  } else if (mx == g) {
    h = (b - r) / d + 2.0f;
  } else {
    h = (r - g) / d + 4.0f;
  }
  h *= 60.0f;
  // With red largest and blue above green the angle is negative, as fmod keeps the sign: (1, 0,
  // 0.5) gives -30, which becomes 330.
  return h < 0.0f ? h + 360.0f : h;
}

// Takes the shorter way round the circle: 350 and 10 are 340 apart by subtraction, but 360 - 340 =
// 20 degrees in truth.
float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

// --- Lit meshes ---

TEST_F(GlDevice, LitCubeShowsItsColourAtTheCentreAndTheBackgroundAround) {
  AddMainCamera();
  AddKeyLight({0.3f, -0.5f, 1.0f});
  const Color colours[] = {{0.8f, 0.2f, 0.2f, 1},
                           {0.2f, 0.7f, 0.25f, 1},
                           {0.2f, 0.3f, 0.85f, 1},
                           {0.9f, 0.75f, 0.1f, 1},
                           {0.6f, 0.3f, 0.8f, 1}};
  auto material = AddCube(colours[0]);
  for (const Color& c : colours) {
    // The same cube and material serve all the colours, so from the second one on this also shows
    // that a new colour reaches the next frame.
    material->SetColor(c);
    engine_->Step();
    const Pixel centre = ReadScreen(kWidth / 2, kHeight / 2);
    const float expected = Hue(c.r, c.g, c.b);
    const float seen = Hue(centre[0] / 255.0f, centre[1] / 255.0f, centre[2] / 255.0f);
    // Hue is compared instead of the colour itself, because shading makes the pixel darker or
    // lighter than the material. The 20 degrees leave room for what the lighting adds.
    EXPECT_LT(HueDistance(seen, expected), 20.0f)
        << "colour " << Str(ToPixel(c)) << " shows as " << Str(centre);
    // Lit, not black and not washed out to white.
    const int brightest = std::max({centre[0], centre[1], centre[2]});
    const int darkest = std::min({centre[0], centre[1], centre[2]});
    EXPECT_GT(brightest, 90) << Str(centre);
    EXPECT_GT(brightest - darkest, 50) << Str(centre);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{kWidth - 2, kHeight - 2}, std::pair{2, 60}})
      EXPECT_TRUE(Near(ReadScreen(x, y), ToPixel(kBackground), 1))
          << "background at " << x << "," << y << ": " << Str(ReadScreen(x, y));
  }
  // One mesh, one draw call.
  EXPECT_EQ(device_->lastFrameStats().drawCalls, 1);
}

// A shader that culls back faces hides a quad turned away from the camera; one that culls
// nothing shows it from both sides. Front faces are never lost.
TEST_F(GlDevice, BackFacesAreLeftOutOnlyWhereTheShaderSaysSo) {
  AddMainCamera();
  AddKeyLight({0.0f, 0.0f, 1.0f});
  SceneObject* o = scene().CreateObject("Card");
  o->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
  o->transform().SetLocalScale(Vec3{2.0f});
  auto* renderer = o->AddComponent<MeshRenderer>();
  struct Case {
    const char* shader;
    float yaw;  // 0: facing the camera, 180: turned away
    bool shows;
  };
  const Case cases[] = {{"shaders/lit.json", 0.0f, true},
                        {"shaders/lit.json", 180.0f, false},
                        {"shaders/unlit.json", 0.0f, true},
                        {"shaders/unlit.json", 180.0f, true}};
  for (const Case& c : cases) {
    auto material = Material::Create(Shader::Load(c.shader));
    material->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    renderer->SetMaterial(material);
    o->transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
    engine_->Step();
    const Pixel centre = ReadScreen(kWidth / 2, kHeight / 2);
    // "Shows" means that some channel is more than 2 away from the background. The exact shade is
    // left open, as the lit shader and the unlit one give different ones.
    EXPECT_EQ(!Near(centre, ToPixel(kBackground), 2), c.shows)
        << c.shader << " turned " << c.yaw << ": " << Str(centre);
  }
}

TEST_F(GlDevice, PointLightBrightensTheSideItIsOn) {
  AddMainCamera();
  SceneObject* o = scene().CreateObject("Ball");
  o->AddComponent<MeshFilter>()->mesh = Primitives::Sphere();
  o->transform().SetLocalScale(Vec3{2.0f});
  auto material = Material::Create(Shader::Load("shaders/lit.json"));
  material->SetColor({0.7f, 0.7f, 0.7f, 1});
  o->AddComponent<MeshRenderer>()->SetMaterial(material);
  // This lamp is the only light the test adds, so a difference between the two sides of the ball
  // has to come from it.
  SceneObject* lamp = scene().CreateObject("Lamp");
  lamp->transform().SetPosition({-1.5f, 0.0f, -1.0f});  // left of the ball, towards the camera
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = {1.0f, 0.6f, 0.2f, 1.0f};
  light->intensity = 1.5f;
  light->range = 3.0f;
  engine_->Step();
  // The two probes mirror each other about the middle at the same height, so the ball's own shape
  // treats them alike.
  const Pixel left = ReadScreen(kWidth / 2 - 12, kHeight / 2);
  const Pixel right = ReadScreen(kWidth / 2 + 12, kHeight / 2);
  EXPECT_GT(left[0], right[0] + 30) << Str(left) << " vs " << Str(right);
  // The ball is the same grey in all three channels, so red above blue within one pixel can only
  // come from the light's colour, 1.0 against 0.2.
  EXPECT_GT(left[0], left[2] + 30) << "the light's orange shows: " << Str(left);
}

// A point light fading in for the first time (the effects light of a stage) must not stall its
// frame on building the one-light programs: the shaders drawn with lights have them built before.
TEST_F(GlDevice, TheFirstPointLightBuildsNoProgramInItsFrame) {
  AddMainCamera();
  AddKeyLight({0.3f, -0.5f, 1.0f}, 0.6f);
  const char* shaders[] = {"shaders/lit.json", "shaders/outline.json", "shaders/assembly_part.json",
                           "shaders/paint_output.json"};
  float x = -1.5f;
  for (const char* path : shaders) {
    SceneObject* o = scene().CreateObject(path);
    o->transform().SetPosition({x, 0.0f, 0.0f});
    x += 1.0f;
    o->AddComponent<MeshFilter>()->mesh = Primitives::Sphere();
    o->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(Shader::Load(path)));
  }
  SceneObject* lampObj = scene().CreateObject("Lamp");
  lampObj->transform().SetPosition({0.0f, 0.0f, -1.0f});
  auto* lamp = lampObj->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 3.0f;
  lamp->SetEnabled(false);
  engine_->Step();  // the shaders' first frame, without the lamp
  lamp->SetEnabled(true);
  engine_->Step();
  EXPECT_EQ(device_->lastFrameStats().programBuilds, 0);
}

// Lamps switched on and off between frames: each frame is lit by exactly the lamps it has, the
// same pixels whenever the same lamps are on, however many came and went in between.
TEST_F(GlDevice, PointLightsComingAndGoingLightEachFrameWithTheLampsItHas) {
  AddMainCamera();
  AddKeyLight({0.3f, -0.5f, 1.0f}, 0.6f);
  SceneObject* ball = scene().CreateObject("Ball");
  ball->AddComponent<MeshFilter>()->mesh = Primitives::Sphere();
  ball->transform().SetLocalScale(Vec3{2.0f});
  auto material = Material::Create(Shader::Load("shaders/lit.json"));
  material->SetColor({0.7f, 0.7f, 0.7f, 1});
  ball->AddComponent<MeshRenderer>()->SetMaterial(material);
  // Left lamp orange, right lamp blue, then dim white ones above and below to fill every slot.
  std::vector<Light*> lamps;
  auto addLamp = [&](Vec3 position, Color color, float range) {
    SceneObject* o = scene().CreateObject("Lamp");
    o->transform().SetPosition(position);
    auto* light = o->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = color;
    light->intensity = 1.5f;
    light->range = range;
    light->SetEnabled(false);
    lamps.push_back(light);
  };
  addLamp({-1.5f, 0.0f, -1.0f}, {1.0f, 0.6f, 0.2f, 1.0f}, 3.0f);
  addLamp({1.5f, 0.0f, -1.0f}, {0.2f, 0.4f, 1.0f, 1.0f}, 3.0f);
  for (int i = 2; i < kMaxPointLights + 1; ++i)
    addLamp({0.0f, i % 2 ? 1.6f : -1.6f, -1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}, 2.0f);

  struct Probe {
    Pixel left, right, top;
  };
  auto frameWith = [&](int on) {
    for (size_t i = 0; i < lamps.size(); ++i)
      lamps[i]->SetEnabled(static_cast<int>(i) < on);
    engine_->Step();
    return Probe{ReadScreen(kWidth / 2 - 12, kHeight / 2), ReadScreen(kWidth / 2 + 12, kHeight / 2),
                 ReadScreen(kWidth / 2, kHeight / 2 + 12)};
  };
  LogCapture log;
  const Probe none = frameWith(0);
  const Probe orange = frameWith(1);
  const Probe both = frameWith(2);
  const Probe all = frameWith(kMaxPointLights);
  const Probe beyond = frameWith(kMaxPointLights + 1);
  EXPECT_GT(orange.left[0], none.left[0] + 30) << Str(orange.left) << " vs " << Str(none.left);
  EXPECT_GT(orange.left[0] - none.left[0], orange.right[0] - none.right[0] + 20)
      << "the orange lamp lights its own side";
  EXPECT_GT(both.right[2], orange.right[2] + 30) << Str(both.right) << " vs " << Str(orange.right);
  EXPECT_GT(both.right[2] - orange.right[2], both.left[2] - orange.left[2] + 20)
      << "the blue lamp lights its own side";
  EXPECT_GT(all.top[0], both.top[0]) << "the lamps above add light: " << Str(all.top);
  EXPECT_EQ(beyond.top, all.top) << "lamps past the last slot are left out";

  // Back to fewer lamps: exactly the frames seen before.
  const std::pair<int, const Probe*> again[] = {{2, &both}, {0, &none}, {1, &orange}};
  for (const auto& [on, seen] : again) {
    const Probe p = frameWith(on);
    EXPECT_EQ(p.left, seen->left) << on << " lamps on";
    EXPECT_EQ(p.right, seen->right) << on << " lamps on";
    EXPECT_EQ(p.top, seen->top) << on << " lamps on";
  }
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "every light count builds";
}

// --- Material changes ---

TEST_F(GlDevice, ChangingAMaterialPropertyChangesThePixels) {
  AddMainCamera();
  AddKeyLight({0.3f, -0.5f, 1.0f});
  struct Case {
    const char* what;
    std::function<void(Material&)> change;
    // For "_Color to blue" red falls from 0.7 to 0.1 and blue rises from 0.3 to 0.9, hence -1 and
    // +1; green is not checked.
    std::array<int, 3> sign;  // expected direction of change per channel (0: any)
  };
  const Case cases[] = {
      {"_Color to blue",
       [](Material& m) {
         m.SetColor("_Color", {0.1f, 0.1f, 0.9f, 1});
       },
       {-1, 0, +1}},
      {"_EmissionColor grey",
       [](Material& m) {
         m.SetColor("_EmissionColor", {0.3f, 0.3f, 0.3f, 1});
       },
       {+1, +1, +1}},
      {"_MainTex black",
       [](Material& m) { m.SetTexture("_MainTex", Texture2D::black()); },
       {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    // Each case gets a new cube with a new material, so the change made by one case cannot carry
    // over into the next.
    auto material = AddCube({0.7f, 0.4f, 0.3f, 1});
    engine_->Step();
    const Pixel before = ReadScreen(kWidth / 2, kHeight / 2);
    c.change(*material);
    engine_->Step();
    const Pixel after = ReadScreen(kWidth / 2, kHeight / 2);
    for (int ch = 0; ch < 3; ++ch) {
      // A margin of 10 steps, so a change that rounding alone could explain does not count.
      if (c.sign[ch] > 0) {
        EXPECT_GT(after[ch], before[ch] + 10) << c.what << " ch " << ch;
      } else if (c.sign[ch] < 0) {
        EXPECT_LT(after[ch], before[ch] - 10) << c.what << " ch " << ch;
      }
    }
    // The next cube goes to the same place, so this one has to be gone first, or the pixel could
    // still show the old material.
    scene().Destroy(lastCube_);
    engine_->Step();
  }
}

// --- Feedback targets ---

// Writes a shader that outputs what it samples from _MainTex plus 0.25.
std::shared_ptr<Shader> AddQuarterShader(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "shaders");
  std::ofstream(dir / "shaders/add_quarter.json")
      << R"({"name": "Test/AddQuarter", "vertex": "add_quarter.vert",
             "fragment": "add_quarter.frag",
             "properties": [{"name": "_MainTex", "type": "texture", "default": "black"}]})";
  std::ofstream(dir / "shaders/add_quarter.vert")
      << "layout(location = 0) in vec3 a_Position;\nlayout(location = 2) in vec2 a_UV;\n"
         "uniform mat4 u_Model;\nuniform mat4 u_View;\nuniform mat4 u_Proj;\nout vec2 v_UV;\n"
         "void main() { v_UV = a_UV; gl_Position = u_Proj * u_View * u_Model * "
         "vec4(a_Position, 1.0); }\n";
  std::ofstream(dir / "shaders/add_quarter.frag")
      << "in vec2 v_UV;\nuniform sampler2D _MainTex;\nout vec4 o_Color;\n"
         "void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb + 0.25, 1.0); }\n";
  // Its own store: the shader's sources are found in dir, beside the game's assets.
  return Shader::Load(AssetStore(dir), "shaders/add_quarter.json");
}

TEST_F(GlDevice, FeedbackMaterialSeesTheTargetAsItWasAndAccumulates) {
  const auto dir = std::filesystem::temp_directory_path() /
                   Format("tf_gl_feedback_{}", ::testing::UnitTest::GetInstance()->random_seed());
  auto shader = AddQuarterShader(dir);
  ASSERT_TRUE(shader);
  for (RenderTextureFormat format : {RenderTextureFormat::ARGB32, RenderTextureFormat::ARGBHalf}) {
    auto target = std::make_shared<RenderTexture>(32, 32, 16, format);
    SceneObject* camObj = scene().CreateObject("Feedback Camera");
    camObj->transform().SetPosition({0.0f, 0.0f, -1.0f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->targetTexture = target;
    cam->clearFlags = CameraClearFlags::Depth;  // keeps last frame's colour
    cam->fieldOfView = 90.0f;
    SceneObject* quad = scene().CreateObject("Quad");
    quad->transform().SetLocalScale(Vec3{4.0f});
    quad->AddComponent<MeshFilter>()->mesh = Primitives::Quad();
    auto material = Material::Create(shader);
    material->SetMainTexture(target);
    quad->AddComponent<MeshRenderer>()->SetMaterial(material);

    // Each frame adds a quarter to what the last one left, starting from black: 63.75, 127.5 and
    // 191.25 round to these. The 8-bit format rounds on the way (64 + 63.75 gives 128, 128 + 63.75
    // gives 192), which is why a difference of 1 is allowed. Without accumulation every frame
    // would read 64.
    const int expected[] = {64, 128, 191};
    for (int frame = 0; frame < 3; ++frame) {
      engine_->Step();
      // Read takes from the bound target, so the texture is bound for the probes and the screen
      // put back before the next frame.
      device_->SetRenderTarget(target.get());
      for (auto [x, y] : {std::pair{16, 16}, std::pair{1, 30}}) {
        const Pixel p = Read(x, y);
        EXPECT_NEAR(p[0], expected[frame], 1) << EnumToName(format) << " frame " << frame;
        EXPECT_NEAR(p[2], expected[frame], 1) << EnumToName(format) << " frame " << frame;
      }
      device_->SetRenderTarget(nullptr);
    }
    // One draw samples the target it draws into, so one copy a frame is enough.
    EXPECT_EQ(device_->lastFrameStats().feedbackCopies, 1);
    // Both objects go before the next format starts; otherwise the old camera and quad would be
    // drawn along with the new ones and the copy count would no longer be 1.
    scene().Destroy(camObj);
    scene().Destroy(quad);
    engine_->Step();
  }
  std::filesystem::remove_all(dir);
}

// Game code clearing a feedback target between frames (a reset) finds it clear on the next
// frame, when the feedback draw copies it again, while the screen shows the target; the target
// cameras' own clears never wait for the device. The game's paint generator draws a round dot
// at "_Stroke" into its target.
TEST_F(GlDevice, FeedbackTargetClearedBetweenFramesStaysClear) {
  auto target = std::make_shared<RenderTexture>(128, 128, 0, RenderTextureFormat::ARGBHalf);
  auto generator = Material::Create(Shader::Load("shaders/paint_sdf_gen.json"));
  generator->SetMainTexture(target);
  generator->SetFloat("_Ready", 1.0f);
  generator->SetVector("_Brush", Vec4{4.0f, 4.0f, 0.0f, 0.0f});
  // Without a clear of its own the target changes through the generator's draw and the test's
  // clears only, so a dot that comes back cannot be hidden by the camera.
  AddTargetView(target, generator)->clearFlags = CameraClearFlags::Nothing;
  SceneObject* other = scene().CreateObject("Clearing Camera");
  auto* clearing = other->AddComponent<Camera>();
  clearing->targetTexture = std::make_shared<RenderTexture>(16, 16, 16);
  // An empty mask leaves this camera nothing to draw. It is here for the clear of its own target,
  // which the clearWaits check covers too.
  clearing->cullingMask = 0;

  // Reads the red channel of one texel in the target itself, not on the screen, which shows an
  // earlier state of it.
  auto cover = [&](int x, int y) {
    device_->SetRenderTarget(target.get());
    const int value = Read(x, y)[0];
    device_->SetRenderTarget(nullptr);
    return value;
  };
  struct Dot {
    // Two points in texture coordinates. Both are the same here, which gives a dot instead of a
    // line; times 128 they give the texel, so 0.25 and 0.5 are (32, 64).
    Vec4 stroke;
    int x, y;  // its texel
  };
  const Dot leftDot{{0.25f, 0.5f, 0.25f, 0.5f}, 32, 64};
  const Dot rightDot{{0.75f, 0.5f, 0.75f, 0.5f}, 96, 64};
  for (int round = 0; round < 8; ++round) {
    // The dots swap each round, so a round begins with the dot that the round before ended on. The
    // clear is tried in both directions, with content in the target each time.
    const Dot& before = round % 2 == 0 ? leftDot : rightDot;
    const Dot& after = round % 2 == 0 ? rightDot : leftDot;
    generator->SetVector("_Stroke", before.stroke);
    engine_->Run(2);
    EXPECT_EQ(device_->lastFrameStats().clearWaits, 0) << "round " << round;
    // Clear, and paint the other dot from now on.
    RenderTexture::SetActive(target);
    // The clear goes to the active texture, so it has to stand between the two SetActive calls.
    GL::Clear(true, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
    RenderTexture::SetActive(nullptr);
    // Changed before the step, or the frame would paint the old dot again and the check for 0
    // could not tell new paint from a stale copy.
    generator->SetVector("_Stroke", after.stroke);
    engine_->Step();
    EXPECT_EQ(cover(before.x, before.y), 0) << "round " << round << ": the cleared dot came back";
    EXPECT_GT(cover(after.x, after.y), 128) << "round " << round;
  }
}

// Draws sample a render texture as it stood when the frame began: the screen shows what was
// drawn or cleared into it up to the frame before (the first time it is sampled, what it holds
// then). Its copy is made again only when something has gone into it since the last one.
TEST_F(GlDevice, ScreenShowsARenderTextureAsItStoodWhenTheFrameBegan) {
  auto target = std::make_shared<RenderTexture>(32, 32, 16, RenderTextureFormat::ARGBHalf);
  auto paint = Material::Create(Shader::Load("shaders/unlit.json"));
  Camera* cam = AddTargetView(target, paint);

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, none{0, 0, 0, 0};
  struct Frame {
    bool cameraOn;
    Color quadColor;
    Color clearedTo;  // cleared by game code before the frame (alpha 0: not cleared)
    Color shows;
    // How often the frame had to copy the target for sampling: 1 if something went into it since
    // the last copy, 0 if the copy still holds.
    int copies;
  };
  // Frame 0 has no copy yet, so it takes one after the camera has drawn and shows red. Frame 1
  // paints green, but the copy is still current when it begins: red, no copy. Frame 2 draws
  // nothing into the target and picks up that green with one copy. The blue clear before frame 3
  // is seen at once, as it came before the frame began, and frames 4 and 5 reuse its copy. Frames
  // 6 and 7 each show what the frame before painted.
  const Frame frames[] = {
      {true, red, none, red, 1},   {true, green, none, red, 0},  {false, red, none, green, 1},
      {false, red, blue, blue, 1}, {false, red, none, blue, 0},  {true, red, none, blue, 0},
      {true, green, none, red, 1}, {false, red, none, green, 1},
  };
  int i = 0;
  for (const Frame& f : frames) {
    // With its camera off the target gets neither a clear nor a draw in this frame, so only the
    // test's own clear can change it.
    cam->SetEnabled(f.cameraOn);
    paint->SetColor(f.quadColor);
    if (f.clearedTo.a > 0.0f) {
      RenderTexture::SetActive(target);
      GL::Clear(true, true, f.clearedTo);
      RenderTexture::SetActive(nullptr);
    }
    engine_->Step();
    const Pixel p = ReadScreen(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(p, ToPixel(f.shows), 2)) << "frame " << i << ": " << Str(p);
    EXPECT_EQ(device_->lastFrameStats().textureCopies, f.copies) << "frame " << i;
    ++i;
  }
}

TEST_F(GlDevice, RenderTextureFormatsKeepTheirChannels) {
  struct Case {
    RenderTextureFormat format;
    // The clear colour as bytes is 64, 128, 191. Formats with red alone read back as 0 for green
    // and blue and full alpha, the values that OpenGL fills in for absent channels.
    Pixel expected;  // after clearing to (0.25, 0.5, 0.75, 1)
  };
  const Case cases[] = {
      {RenderTextureFormat::ARGB32, {64, 128, 191, 255}},
      {RenderTextureFormat::ARGBHalf, {64, 128, 191, 255}},
      {RenderTextureFormat::ARGBFloat, {64, 128, 191, 255}},
      {RenderTextureFormat::RHalf, {64, 0, 0, 255}},
      {RenderTextureFormat::RFloat, {64, 0, 0, 255}},
      {RenderTextureFormat::R8, {64, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    // A capture for each format, started before the texture exists, so that a warning is tied to
    // the format that caused it.
    LogCapture log;
    RenderTexture target(8, 8, 24, c.format);
    device_->SetRenderTarget(&target);
    device_->Clear(true, true, {0.25f, 0.5f, 0.75f, 1.0f});
    const Pixel p = Read(3, 3);
    device_->SetRenderTarget(nullptr);
    // Without float colour buffers the device falls back to RGBA8 and says so.
    const bool eightBit =
        c.format == RenderTextureFormat::ARGB32 || c.format == RenderTextureFormat::R8;
    // A fallback texture keeps green and blue, so RHalf would read (64, 128, 191) and not (64, 0,
    // 0); the pixel check is skipped and the warning is asked for instead. The two 8-bit formats
    // never take this way out and are held to their pixels.
    if (!eightBit && device_->FormatFor(c.format).internalFormat == GL_RGBA8) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "using RGBA8")) << EnumToName(c.format);
      continue;
    }
    EXPECT_TRUE(Near(p, c.expected, 1)) << EnumToName(c.format) << ": " << Str(p);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "RGBA8")) << EnumToName(c.format);
  }
}

// A texture made in code that the device cannot make (a side past what it makes, or
// memory it has not got) is one error line, not a line per frame, and the frame goes on
// without it: the screen still shows the scene, with the texture's card drawn blank.
TEST_F(GlDevice, ATextureTheDeviceCannotMakeIsSaidOnceAndTheFrameGoesOnWithoutIt) {
  auto target = std::make_shared<RenderTexture>(1, 65536, 0, RenderTextureFormat::ARGBHalf);
  target->name = "Too tall";
  auto paint = Material::Create(Shader::Load("shaders/unlit.json"));
  AddTargetView(target, paint);
  LogCapture log;
  EXPECT_FALSE(target->Create());
  engine_->Run(30);
  EXPECT_FALSE(target->Create()) << "asked once, refused for good";
  EXPECT_FALSE(target->IsCreated());
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << errors.back();
  EXPECT_TRUE(
      errors[0].starts_with("GL device: render texture Too tall (1x65536) cannot be made: "
                            "this device makes sides up to "))
      << errors[0];
  // The screen around the card is the main camera's background, drawn every frame.
  EXPECT_TRUE(Near(ReadScreen(2, 2), ToPixel(kBackground), 2)) << Str(ReadScreen(2, 2));

  // A picture wider than the device makes is the same: one line, and the card shows white.
  log.Clear();
  auto wide = std::make_shared<Texture2D>(65536, 1);
  wide->name = "Too wide";
  paint->SetMainTexture(wide);
  scene().Find("Card")->GetComponent<MeshRenderer>()->material()->SetMainTexture(wide);
  engine_->Run(30);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"GL device: texture Too wide (65536x1) cannot be made"});
  EXPECT_TRUE(wide->RefusedBy(*device_));
}

TEST_F(GlDevice, EditedMeshIsUploadedAgain) {
  AddMainCamera();
  auto mesh = Primitives::MakeQuad();
  SceneObject* o = scene().CreateObject("Card");
  o->AddComponent<MeshFilter>()->mesh = mesh;
  auto material = Material::Create(Shader::Load("shaders/unlit.json"));
  material->SetColor({1, 1, 0, 1});
  o->AddComponent<MeshRenderer>()->SetMaterial(material);
  // Twenty pixels are about 1.08 units at the card's depth, beyond its left edge. After the slide
  // by one unit this spot lies 0.08 units from the card's middle, while the probe 10 pixels right
  // of centre (0.54 units) has lost it.
  const int leftX = kWidth / 2 - 20;
  engine_->Step();
  EXPECT_TRUE(Near(ReadScreen(kWidth / 2, kHeight / 2), {255, 255, 0, 255}, 1));
  EXPECT_TRUE(Near(ReadScreen(leftX, kHeight / 2), ToPixel(kBackground), 1));
  // Slide the card's vertices left by a unit: the yellow follows.
  std::vector<Vec3> moved = mesh->vertices();
  for (Vec3& v : moved)
    v.x -= 1.0f;
  mesh->SetVertices(moved);
  engine_->Step();
  EXPECT_TRUE(Near(ReadScreen(leftX, kHeight / 2), {255, 255, 0, 255}, 1));
  EXPECT_TRUE(Near(ReadScreen(kWidth / 2 + 10, kHeight / 2), ToPixel(kBackground), 1));
}

// --- UI and text ---

void AddQuad(UiBatch& batch, Vec2 min, Vec2 max, Color color, std::shared_ptr<const Texture> tex,
             Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) {
  // Indices count from the start of the whole batch, so the base is taken before the corners are
  // added. The second quad starts at vertex 4 and uses 4, 5, 6 and 4, 6, 7.
  const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
  batch.vertices.push_back({{min.x, min.y, 0}, {uvMin.x, uvMin.y}, color});
  batch.vertices.push_back({{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color});
  batch.vertices.push_back({{max.x, max.y, 0}, {uvMax.x, uvMax.y}, color});
  batch.vertices.push_back({{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color});
  UiDrawCommand cmd;
  cmd.texture = std::move(tex);
  // Taken before the six indices are added, so that the command starts at its own: 0 for the first
  // quad, 6 for the second.
  cmd.firstIndex = static_cast<uint32_t>(batch.indices.size());
  cmd.indexCount = 6;
  // Two triangles that share the diagonal from the lower left corner to the upper right, both
  // counter-clockwise with y pointing up.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
    batch.indices.push_back(base + i);
  batch.commands.push_back(cmd);
}

TEST_F(GlDevice, UiImagesAppearInsideTheirRectanglesOverTheScene) {
  AddMainCamera();
  auto green = std::make_shared<Texture2D>(2, 2);
  green->Fill({0.0f, 1.0f, 0.0f, 1.0f});
  struct Case {
    Vec2 min, max;
    Color tint;
    std::shared_ptr<const Texture> texture;
    Color expected;  // over the background
  };
  // White at half alpha leaves half of the background: red is (1 + 0.1) / 2 = 0.55, or 140 as a
  // byte.
  const Color half{1.0f, 1.0f, 1.0f, 0.5f};
  const Case cases[] = {
      {{4, 4}, {30, 20}, {1, 0, 0, 1}, nullptr, {1, 0, 0, 1}},
      {{40, 30}, {60, 50}, {1, 1, 1, 1}, green, {0, 1, 0, 1}},
      // Canvas-group alpha arrives in the vertex colour: half over the background.
      {{70, 4},
       {90, 24},
       half,
       nullptr,
       {(1 + kBackground.r) / 2, (1 + kBackground.g) / 2, (1 + kBackground.b) / 2, 1}},
  };
  UiBatch batch;
  for (const Case& c : cases)
    AddQuad(batch, c.min, c.max, c.tint, c.texture);
  // The batch is captured by reference and read when the hook runs, so it has to live through the
  // step.
  renderer_->SetUIHook([&](RenderDevice& d) { d.DrawUi(batch); });
  engine_->Step();
  for (const Case& c : cases) {
    const int cx = static_cast<int>((c.min.x + c.max.x) / 2);
    const int cy = static_cast<int>((c.min.y + c.max.y) / 2);
    // A rectangle covers the pixels from min up to but not including max. For x from 4 to 30 these
    // are 4 to 29, so the probes here stay within 5 and 29, and those outside take 3 and 30.
    for (auto [x, y] : {std::pair{cx, cy},
                        std::pair{static_cast<int>(c.min.x) + 1, static_cast<int>(c.min.y) + 1},
                        std::pair{static_cast<int>(c.max.x) - 1, static_cast<int>(c.max.y) - 1}}) {
      const Pixel p = ReadScreen(x, y);
      // Alpha is set to 255 for the comparison because only the colour seen on the screen is
      // checked, not what blending left in the alpha channel.
      EXPECT_TRUE(Near({p[0], p[1], p[2], 255}, ToPixel(c.expected), 2))
          << "inside at " << x << "," << y << ": " << Str(p);
    }
    // Just outside each edge: the background.
    for (auto [x, y] :
         {std::pair{static_cast<int>(c.min.x) - 1, cy}, std::pair{static_cast<int>(c.max.x), cy},
          std::pair{cx, static_cast<int>(c.min.y) - 1}, std::pair{cx, static_cast<int>(c.max.y)}})
      EXPECT_TRUE(Near(ReadScreen(x, y), ToPixel(kBackground), 1))
          << "outside at " << x << "," << y << ": " << Str(ReadScreen(x, y));
  }
  // One draw for each command; the scene has no mesh of its own to add to the count.
  EXPECT_EQ(device_->lastFrameStats().drawCalls, 3);
}

struct TextCounts {
  int face = 0, outline = 0, outside = 0;
};

TEST_F(GlDevice, TextLabelDrawsItsGlyphsAndOutlineInsideItsRectangle) {
  AddMainCamera();
  Font font;
  ASSERT_TRUE(font.Load(kDefaultFontPath));
  GlyphAtlas atlas(font);
  const AtlasGlyph& g = atlas.Glyph(U'H');
  ASSERT_TRUE(g.inAtlas);
  const float w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
  const Vec2 min{20, 12};
  // The rectangle has the size of the glyph's area in the atlas, so one texel falls on one pixel
  // and the counts below do not depend on scaling.
  const Vec2 max{min.x + static_cast<float>(g.width), min.y + static_cast<float>(g.height)};
  // The rectangle has to fit on the screen, or part of the glyph would be cut off and the pixel
  // counts would come out too low.
  ASSERT_LT(max.x, kWidth);
  ASSERT_LT(max.y, kHeight);
  struct Case {
    float outlineWidth;
    bool expectOutline;
  };
  for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
    UiBatch batch;
    // The glyph's top row (v = y / h) goes at the top of the rectangle.
    AddQuad(batch, min, max, {1, 1, 1, 1}, nullptr, {g.x / w, (g.y + g.height) / h},
            {(g.x + g.width) / w, g.y / h});
    // The quad just added becomes text: its command gets the atlas in place of a texture, and the
    // edges that separate face, outline and outside in the distance field.
    UiDrawCommand& cmd = batch.commands.back();
    cmd.glyphAtlas = &atlas;
    cmd.faceEdge = SdfFaceEdge();
    cmd.outlineEdge = SdfOutlineEdge(c.outlineWidth);
    // The glyph is drawn at its atlas size, so the softness is asked for at the base pixel size.
    cmd.edgeSoftness = SdfEdgeSoftness(kSdfBasePixelSize);
    cmd.outlineColor = {1, 0, 0, 1};
    renderer_->SetUIHook([&](RenderDevice& d) { d.DrawUi(batch); });
    engine_->Step();
    std::vector<uint8_t> rgba;
    device_->SetRenderTarget(nullptr);
    ASSERT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
    TextCounts counts;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Rows follow one another with four bytes a pixel: x = 2, y = 1 starts at (96 + 2) * 4 =
        // 392.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        const bool inside = x >= min.x && x < max.x && y >= min.y && y < max.y;
        const bool background = Near({p[0], p[1], p[2], p[3]}, ToPixel(kBackground), 2);
        if (!inside && !background) ++counts.outside;
        // Pixels on a soft edge are a mix and may pass neither this test nor the next, so the
        // checks ask for a minimum count and not an exact one.
        if (inside && p[0] > 200 && p[1] > 200 && p[2] > 200) ++counts.face;
        if (inside && p[0] > 200 && p[1] < 60 && p[2] < 60) ++counts.outline;
      }
    }
    // Holds for both cases: the outline may not reach beyond the rectangle either.
    EXPECT_EQ(counts.outside, 0);
    EXPECT_GT(counts.face, 60) << "the H's strokes are white";
    if (c.expectOutline) {
      EXPECT_GT(counts.outline, 40) << "a red outline rings the strokes";
    } else {
      // With no outline width not even one red pixel may appear, although the outline colour is
      // still set.
      EXPECT_EQ(counts.outline, 0);
    }
  }
}

// --- Particles ---

TEST_F(GlDevice, ParticlesDrawAsSoftRoundSpritesFacingTheCamera) {
  AddMainCamera();
  SceneObject* o = scene().CreateObject("Sparks");
  auto* ps = o->AddComponent<ParticleSystem>();
  // The system must not start by itself, so that the three particles emitted below are all there
  // are.
  ps->playOnAwake = false;
  ps->startSpeed = 0.0f;
  ps->startSize = 1.5f;
  ps->startColor = {1.0f, 0.8f, 0.2f, 1.0f};
  ps->shape.type = ParticleShapeType::Box;
  // An empty box and zero speed put all three particles on the same spot at the origin, so the
  // middle pixel hits the middle of the sprites.
  ps->shape.boxSize = Vec3{0.0f};
  ps->material = Material::Create(Shader::Load("shaders/particles.json"));
  engine_->Step();
  ps->Emit(3);
  engine_->Step();
  ASSERT_EQ(ps->particleCount(), 3);
  const Pixel centre = ReadScreen(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(centre, ToPixel({1.0f, 0.8f, 0.2f, 1.0f}), 12)) << Str(centre);
  // The sprite is round: the corner of its square stays background.
  const int halfSize =
      static_cast<int>(1.5f / 2 / (3.0f * std::tan(glm::radians(30.0f))) * (kHeight / 2.0f));
  // Half the sprite is 0.75 / 1.73 * 32 = 13.9 pixels, cut to 13, so the probe is 12 right and 12
  // up. That is within the square but 17 pixels from the centre, past the circle's radius.
  const Pixel corner = ReadScreen(kWidth / 2 + halfSize - 1, kHeight / 2 + halfSize - 1);
  EXPECT_TRUE(Near(corner, ToPixel(kBackground), 3)) << Str(corner);
  // The particles of one system go out together, three of them in a single draw.
  EXPECT_EQ(device_->lastFrameStats().drawCalls, 1);
}

TEST_F(GlDevice, PreparingAParticleMaterialBeforePlayLeavesTheScreenAsItWas) {
  AddMainCamera();
  engine_->Step();
  std::vector<Pixel> before;
  for (int x : {0, kWidth / 2, kWidth - 1})
    before.push_back(ReadScreen(x, kHeight / 2));
  auto material = Material::Create(Shader::Load("shaders/particles.json"));
  device_->PrepareParticles(*material, 100);
  size_t i = 0;
  for (int x : {0, kWidth / 2, kWidth - 1}) {
    const Pixel after = ReadScreen(x, kHeight / 2);
    EXPECT_TRUE(Near(after, before[i++], 0)) << x << ": " << Str(after);
  }
}

// An interface material drawn before play (a quad of no size) leaves the screen as it was,
// the scene included: the device does not present the scene for it.
TEST_F(GlDevice, PreparingAnInterfaceMaterialBeforePlayLeavesTheScreenAsItWas) {
  AddMainCamera();
  AddCube({1, 0, 0, 1});
  engine_->Step();
  std::vector<Pixel> before;
  for (int x : {0, kWidth / 2, kWidth - 1})
    before.push_back(ReadScreen(x, kHeight / 2));
  const int presents = device_->lastFrameStats().scenePresents;
  auto material = Material::Create(Shader::Load("shaders/paint_indicator.json"));
  ASSERT_TRUE(material);
  device_->PrepareUi(material);
  EXPECT_EQ(device_->frameStats().scenePresents, 0);
  size_t i = 0;
  for (int x : {0, kWidth / 2, kWidth - 1}) {
    const Pixel after = ReadScreen(x, kHeight / 2);
    EXPECT_TRUE(Near(after, before[i++], 0)) << x << ": " << Str(after);
  }
  engine_->Step();
  EXPECT_EQ(device_->lastFrameStats().scenePresents, presents) << "the next frame presents";
  EXPECT_TRUE(Near(ReadScreen(kWidth / 2, kHeight / 2), before[1], 0));
}

// --- Screenshots ---

TEST_F(GlDevice, ScreenshotOfTheScreenIsWrittenAndIsNotBlank) {
  AddMainCamera();
  AddKeyLight({0.3f, -0.5f, 1.0f});
  AddCube({0.9f, 0.5f, 0.2f, 1});
  engine_->Step();
  std::vector<uint8_t> rgba;
  device_->SetRenderTarget(nullptr);
  ASSERT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
  const auto path = std::filesystem::temp_directory_path() /
                    Format("tf_gl_shot_{}.png", ::testing::UnitTest::GetInstance()->random_seed());
  ASSERT_TRUE(WritePng(path.string(), kWidth, kHeight, rgba));
  auto image = Texture2D::LoadFile(path.string());
  // Removed as soon as it has been read, before the checks that could end the test and leave it
  // behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), kWidth);
  EXPECT_EQ(image->height(), kHeight);
  // Both the toy and the background are in the picture, the right way up.
  EXPECT_TRUE(Near(ToPixel(image->GetPixel(1, 1)), ToPixel(kBackground), 1));
  const Color centre = image->GetPixel(kWidth / 2, kHeight / 2);
  // The cube's red is 0.9 and its blue 0.2, so red has to lead clearly here, while the background
  // has more blue than red.
  EXPECT_GT(centre.r, centre.b + 0.2f);
  // PNG loses nothing, so the bytes must match exactly. This also fixes the row order, since a
  // flip in only one of writing and loading would put the rows elsewhere.
  EXPECT_EQ(image->pixels(), rgba);
}

TEST_F(GlDevice, ReadPixelsRefusesRectanglesOutsideTheTarget) {
  std::vector<uint8_t> rgba;
  // In turn: a start left of the edge, a width that ends at 98 of 96, a row one past the last, and
  // an empty width.
  for (auto [x, y, w, h] : {std::array{-1, 0, 4, 4}, std::array{kWidth - 2, 0, 4, 1},
                            std::array{0, kHeight, 1, 1}, std::array{0, 0, 0, 1}})
    EXPECT_FALSE(device_->ReadPixels(x, y, w, h, rgba)) << x << "," << y << " " << w << "x" << h;
  // The whole target is allowed: a rectangle may end exactly at the edge.
  EXPECT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, rgba));
}

}  // namespace
}  // namespace tf
