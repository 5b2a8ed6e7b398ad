// The unpacking stage's shader and materials as the game's scene data reads them: the outline
// shader declares what pins and parts set, and the particle materials draw with the particle
// shader, additively.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/AssetStore.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

// Loads the stage's shader and materials through the same field loaders that read scene data, and
// checks their names and starting values. The context supplies an asset store rooted at the game's
// asset directory, from which the JSON references are resolved. Each test registers the loaders
// first, then loads into an empty pointer and stops with the context's error text if that fails.
class GameAssetsContext : public LoadContext {
 public:
  GameAssetsContext() : LoadContext("scene.json"), store_(TF_ASSETS_DIR) {}
  const AssetStore* assets() const override { return &store_; }

 private:
  AssetStore store_;
};

TEST(UnpackAssetsTest, OutlineShaderDeclaresTheHighlightProperties) {
  RegisterRenderAssetLoaders();
  GameAssetsContext ctx;
  std::shared_ptr<Shader> shader;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Shader>>::Load(
      Json::parse(R"({"asset": "shaders/outline.json"})"), shader, ctx, "/s"))
      << ctx.error();
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name(), "Toyforge/Outline");
  // A fresh material has no values of its own, so what it reports below comes from the shader's
  // declarations and defaults.
  auto m = Material::Create(shader);
  for (const char* name : {"_Color", "_Color_Outline", "_Progress", "_MainTex"})
    EXPECT_TRUE(m->HasProperty(name)) << name;
  EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 0.0f) << "no glow until a highlight is written";
}

TEST(UnpackAssetsTest, PinAndPartMaterialsStartWithoutGlow) {
  RegisterRenderAssetLoaders();
  // Declaring path as std::string turns each literal into a string, which the + in the JSON text
  // below needs.
  for (const std::string path : {"materials/unpack_pin.json", "materials/unpack_part.json"}) {
    SCOPED_TRACE(path);
    // One context per path, so an error reported for one material cannot show up under the other.
    GameAssetsContext ctx;
    std::shared_ptr<Material> m;
    ASSERT_TRUE(FieldKind<std::shared_ptr<Material>>::Load(
        Json::parse("{\"asset\": \"" + path + "\"}"), m, ctx, "/m"))
        << ctx.error();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->shader(), nullptr);
    EXPECT_EQ(m->shader()->name(), "Toyforge/Outline");
    EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 0.0f);
  }
}

TEST(UnpackAssetsTest, ParticleMaterialsUseTheParticleShaderAdditively) {
  RegisterRenderAssetLoaders();
  for (const std::string path :
       {"materials/unpack_pin_ends.json", "materials/unpack_part_burst.json"}) {
    SCOPED_TRACE(path);
    GameAssetsContext ctx;
    std::shared_ptr<Material> m;
    ASSERT_TRUE(FieldKind<std::shared_ptr<Material>>::Load(
        Json::parse("{\"asset\": \"" + path + "\"}"), m, ctx, "/m"))
        << ctx.error();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->shader(), nullptr);
    EXPECT_EQ(m->shader()->name(), "Toyforge/Particles");
    EXPECT_FLOAT_EQ(m->GetFloat("_Additive"), 1.0f);
  }
}

}  // namespace
}  // namespace tf
