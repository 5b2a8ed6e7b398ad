// Paint buffers as the painting stage meets them, without a graphics device: the settings record
// publishing itself with its buffer template, every paintable part getting a buffer of its own
// in that format, the brush scale's default, and how the feedback generator is wired to a part's
// generator material (and refuses a material it cannot draw into).
#include <gtest/gtest.h>

#include <memory>

#include "PaintFixture.h"
#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace tf {
namespace {

using test::PaintScene;

class PaintBuffersTest : public ::testing::Test {
 protected:
  // A generator material of a part, as the painting stage makes it.
  static std::shared_ptr<Material> GeneratorOf(const PaintablePart& part) {
    auto m = Material::Create(Shader::Load("shaders/paint_sdf_gen.json"));
    m->name = part.name() + " generator";
    m->SetMainTexture(part.paintSDFBuffer());
    return m;
  }
  Camera& FeedbackCamera(PaintScene& paint) {
    return *paint.buffers->object().GetComponent<Camera>();
  }
  MeshRenderer& FeedbackQuad(PaintScene& paint) { return *paint.buffers->feedbackMR.get(); }

  // The game's shaders, which the generator material is made from.
  Engine engine{EngineConfig{}, std::make_shared<AssetStore>(TF_ASSETS_DIR)};
};

TEST_F(PaintBuffersTest, SettingsRecordPublishesItselfWithTheWholeTemplateFormat) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  EXPECT_EQ(Settings::self.lock(), paint.settings);

  const std::optional<RenderTextureDescriptor> d = Settings::GetSDFBufferSettings();
  ASSERT_TRUE(d.has_value());
  RenderTextureDescriptor expected(128, 96, RenderTextureFormat::ARGBHalf, 0);
  expected.flags = RenderTextureCreationFlags{RenderTextureCreationFlag::AllowVerticalFlip};
  EXPECT_EQ(*d, expected);
  EXPECT_EQ(paint.settings->paintSDFBufferPrefab->name, "Paint buffer template");
  EXPECT_EQ(paint.settings->paintSDFBufferPrefab->wrapMode, TextureWrapMode::Clamp);
  // A template only: nothing is made on a device for it.
  EXPECT_FALSE(paint.settings->paintSDFBufferPrefab->IsCreated());

  // Init publishes another record over it; releasing the published one leaves none.
  auto other = std::make_shared<Settings>();
  Settings::Init(other);
  EXPECT_EQ(Settings::self.lock(), other);
  other.reset();
  LogCapture log;
  EXPECT_FALSE(Settings::GetSDFBufferSettings().has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no settings record is published"));
}

TEST_F(PaintBuffersTest, EveryPartGetsItsOwnBufferInTheTemplateFormatOnItsOwnMaterial) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  const auto& a = paint.partA->paintSDFBuffer();
  const auto& b = paint.partB->paintSDFBuffer();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  const RenderTextureDescriptor format = paint.settings->paintSDFBufferPrefab->descriptor();
  EXPECT_EQ(a->descriptor(), format);
  EXPECT_EQ(b->descriptor(), format);
  EXPECT_EQ(a->width(), 128);
  EXPECT_EQ(a->height(), 96);

  // Each buffer is the main texture of its renderer's own material; the shared material
  // asset of the file is left alone.
  auto* rendererA = paint.partA->object().GetComponent<MeshRenderer>();
  auto* rendererB = paint.partB->object().GetComponent<MeshRenderer>();
  EXPECT_EQ(rendererA->material()->mainTexture(), a);
  EXPECT_EQ(rendererB->material()->mainTexture(), b);
  EXPECT_NE(rendererA->material(), rendererB->material());
  ASSERT_NE(paint.store.Cached(typeid(Material)).size(), 0u);
  for (const auto& [path, asset] : paint.store.Cached(typeid(Material))) {
    const auto* shared = static_cast<const Material*>(asset.get());
    EXPECT_NE(shared->mainTexture(), a) << path;
    EXPECT_NE(shared->mainTexture(), b) << path;
  }
}

TEST_F(PaintBuffersTest, BrushScaleIsOneByOneUnlessSceneDataSetsIt) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  EXPECT_EQ(paint.partB->brushScale, Vec2(1.0f, 1.0f));
  EXPECT_EQ(paint.partA->brushScale, Vec2(1.5f, 1.5f));
}

TEST_F(PaintBuffersTest, PartMadeWithoutPublishedSettingsHasNoBufferAndSaysSo) {
  Settings::Init(nullptr);
  LogCapture log;
  SceneObject* o = engine.scene().CreateObject("Lonely Part");
  auto* part = o->AddComponent<PaintablePart>();
  EXPECT_EQ(part->paintSDFBuffer(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Lonely Part\": no paint buffer format"));
}

TEST_F(PaintBuffersTest, SetSDFGenPointsTheCameraAndQuadAtThePartAndClearsReady) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  engine.Step();
  Camera& cam = FeedbackCamera(paint);
  // Nothing wired yet: the camera stays off rather than draw into the screen.
  EXPECT_FALSE(cam.enabled());
  EXPECT_EQ(paint.buffers->material, nullptr);

  auto genA = GeneratorOf(*paint.partA);
  genA->SetFloat("_Ready", 1.0f);
  ASSERT_TRUE(paint.buffers->SetSDFGen(genA));
  EXPECT_TRUE(cam.enabled());
  EXPECT_EQ(cam.targetTexture, paint.partA->paintSDFBuffer());
  EXPECT_EQ(FeedbackQuad(paint).sharedMaterial(), genA);  // the material itself, not a copy
  EXPECT_EQ(paint.buffers->material, genA);
  EXPECT_EQ(paint.buffers->feedbackCam.get(), &cam);
  EXPECT_EQ(genA->GetFloat("_Ready"), 0.0f);

  // The same material again: the same wiring, and "_Ready" back to 0.
  genA->SetFloat("_Ready", 1.0f);
  ASSERT_TRUE(paint.buffers->SetSDFGen(genA));
  EXPECT_EQ(cam.targetTexture, paint.partA->paintSDFBuffer());
  EXPECT_EQ(FeedbackQuad(paint).sharedMaterial(), genA);
  EXPECT_EQ(paint.buffers->material, genA);
  EXPECT_EQ(genA->GetFloat("_Ready"), 0.0f);

  // Another part's material moves the target to its buffer.
  auto genB = GeneratorOf(*paint.partB);
  ASSERT_TRUE(paint.buffers->SetSDFGen(genB));
  EXPECT_EQ(cam.targetTexture, paint.partB->paintSDFBuffer());
  EXPECT_EQ(FeedbackQuad(paint).sharedMaterial(), genB);
  EXPECT_EQ(paint.buffers->material, genB);
}

TEST_F(PaintBuffersTest, MaterialWithoutARenderTextureLeavesTheWiringAsItWas) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  engine.Step();
  auto genA = GeneratorOf(*paint.partA);
  ASSERT_TRUE(paint.buffers->SetSDFGen(genA));
  genA->SetFloat("_Ready", 1.0f);

  struct Case {
    const char* what;
    std::shared_ptr<Material> material;
    const char* message;
  };
  auto withImage = GeneratorOf(*paint.partB);
  withImage->name = "Picture";
  withImage->SetMainTexture(std::make_shared<Texture2D>(4, 4));
  auto withNothing = GeneratorOf(*paint.partB);
  withNothing->name = "Bare";
  withNothing->SetMainTexture(nullptr);
  const Case cases[] = {
      {"an image as main texture", withImage,
       "main texture of material \"Picture\" is not a render texture"},
      {"no main texture", withNothing, "main texture of material \"Bare\" is not a render texture"},
      {"no material", nullptr, "no generator material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.material) c.material->SetFloat("_Ready", 1.0f);
    LogCapture log;
    EXPECT_FALSE(paint.buffers->SetSDFGen(c.material));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    EXPECT_EQ(FeedbackCamera(paint).targetTexture, paint.partA->paintSDFBuffer());
    EXPECT_EQ(FeedbackQuad(paint).sharedMaterial(), genA);
    EXPECT_EQ(paint.buffers->material, genA);
    if (c.material) {
      EXPECT_EQ(c.material->GetFloat("_Ready"), 1.0f);
    }
  }
  EXPECT_EQ(genA->GetFloat("_Ready"), 1.0f);
}

TEST_F(PaintBuffersTest, EditingFillsAnEmptyQuadReferenceFromTheGeneratorsOwnTree) {
  PaintScene paint(engine, "paint/settings_half.json");
  ASSERT_TRUE(paint.ok) << paint.error;
  MeshRenderer* quad = paint.buffers->feedbackMR.get();
  ASSERT_NE(quad, nullptr);
  paint.buffers->feedbackMR = nullptr;
  paint.buffers->OnValidate();
  EXPECT_EQ(paint.buffers->feedbackMR.get(), quad);
}

}  // namespace
}  // namespace tf
