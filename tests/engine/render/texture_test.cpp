// Images load from PNG with the bottom row first; built-in textures; sprites; render assets in
// scene data go through the data layer's asset store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Png.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/types/Json.h"
#include "support/NoIdsSaveContext.h"
#include "support/TestDir.h"

namespace tf {
namespace {

TEST(Texture2DTest, PngLoadsWithPixelZeroAtTheBottomLeft) {
  auto tex = Texture2D::LoadFile(std::string(TF_TEST_DATA_DIR) + "/textures/quad2x2.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 2);
  // The file's top row is red, green; its bottom row blue, white at half alpha.
  EXPECT_EQ(tex->GetPixel(0, 1), colors::red);
  EXPECT_EQ(tex->GetPixel(1, 1), colors::green);
  EXPECT_EQ(tex->GetPixel(0, 0), colors::blue);
  EXPECT_EQ(tex->GetPixel(1, 0), Color(1, 1, 1, 128 / 255.0f));
  // Each coordinate is clamped by itself: x 5 becomes 1 and y -3 becomes 0.
  EXPECT_EQ(tex->GetPixel(5, -3), tex->GetPixel(1, 0)) << "outside reads clamp to the edge";
}

// The second load must return the very same object, not an equal copy. The failures each return
// null and log their own reason with the path as it was asked for.
TEST(Texture2DTest, AssetLoadsAreSharedAndFailuresLogged) {
  const AssetStore store(TF_TEST_DATA_DIR);
  auto a = Texture2D::Load(store, "textures/quad2x2.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Texture2D::Load(store, "textures/quad2x2.png"), a);
  EXPECT_EQ(a->assetPath, "textures/quad2x2.png");
  {
    LogCapture log;
    // This file exists but holds JSON, so it gets as far as the decoder. The path with ".." is
    // refused as a path, and the last one is simply not there.
    EXPECT_EQ(Texture2D::Load(store, "shaders/outline.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shaders/outline.json: cannot decode image"));
    EXPECT_EQ(Texture2D::Load(store, "../secret.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "../secret.png: not a safe relative path"));
    EXPECT_EQ(Texture2D::Load(store, "textures/none.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "textures/none.png: image file not found"));
  }
}

// Two assets folders holding a shader and an image under the same relative paths, with
// different contents: what each folder holds, for a store over it to show.
struct AssetsFolder {
  // Handed to an AssetStore, or to an engine's store, as its root. The other two members are the
  // values a load from that root must give.
  std::filesystem::path root;
  std::string shaderName;
  Color pixel;
};

// Writes a shader description, its two source files and a 1x1 PNG. The relative paths are the same
// for every root, so only the contents tell which folder a store has read.
AssetsFolder MakeAssetsFolder(const std::filesystem::path& root, const std::string& shaderName,
                              Color pixel, const std::string& glsl) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "shaders");
  fs::create_directories(root / "textures");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before a store reads them.
  std::ofstream(root / "shaders/toy.json")
      << R"({"name": ")" << shaderName << R"(", "vertex": "toy.vert", "fragment": "toy.frag"})";
  std::ofstream(root / "shaders/toy.vert") << glsl;
  std::ofstream(root / "shaders/toy.frag") << glsl;
  // The conversion cuts off instead of rounding: 1.0 gives 255 and 0 gives 0, but 0.5 would give
  // 127. The callers pass colours made of 0 and 1, which survive exactly, so the tests can compare
  // pixels with plain equality.
  const auto c = [](float v) { return static_cast<uint8_t>(v * 255.0f); };
  const std::vector<uint8_t> rgba = {c(pixel.r), c(pixel.g), c(pixel.b), c(pixel.a)};
  EXPECT_TRUE(WritePng((root / "textures/toy.png").string(), 1, 1, rgba));
  return {root, shaderName, pixel};
}

TEST(AssetStoresTest, TwoStoresOverTwoFoldersEachLoadTheirOwnFiles) {
  const std::filesystem::path dir = FreshTestDir("tf_two_stores_");
  const AssetsFolder folders[] = {
      MakeAssetsFolder(dir / "a", "Test/A", colors::red, "// a\n"),
      MakeAssetsFolder(dir / "b", "Test/B", colors::blue, "// b\n"),
  };
  const AssetStore stores[] = {AssetStore(folders[0].root), AssetStore(folders[1].root)};
  std::shared_ptr<Shader> shaders[2];
  std::shared_ptr<Texture2D> images[2];
  // Alternately, twice over: each store answers from its own folder and keeps what it loaded.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(folders[i].shaderName);
      auto shader = Shader::Load(stores[i], "shaders/toy.json");
      auto image = Texture2D::Load(stores[i], "textures/toy.png");
      ASSERT_NE(shader, nullptr);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(shader->name(), folders[i].shaderName);
      // The root is put into canonical form for the comparison, so a symbolic link in the path to
      // the test folder does not make equal paths look different.
      EXPECT_EQ(std::filesystem::path(shader->vertexPath()),
                std::filesystem::weakly_canonical(folders[i].root / "shaders/toy.vert"));
      EXPECT_EQ(image->GetPixel(0, 0), folders[i].pixel);
      EXPECT_EQ(Shader::Find(stores[i], folders[i].shaderName), shader);
      // 1 - i picks the other folder. Its shader has been loaded by the other store from the
      // second pass on, and must still be unknown to this one.
      EXPECT_EQ(Shader::Find(stores[i], folders[1 - i].shaderName), nullptr);
      if (round == 0) {
        // Keeping the pointers holds the first objects alive, so equal addresses in the second
        // round really mean the same object and not a new one in reused memory.
        shaders[i] = shader;
        images[i] = image;
      } else {
        EXPECT_EQ(shader, shaders[i]) << "read once per store";
        EXPECT_EQ(image, images[i]) << "read once per store";
      }
    }
  }
}

// Loads without a store argument go to the store of the current engine. Both engines use the same
// relative paths, so the shader name and the pixel colour show which store answered.
TEST(AssetStoresTest, LoadingByNameReadsTheStoreOfTheEngineThatIsCurrent) {
  const std::filesystem::path dir = FreshTestDir("tf_engine_stores_");
  const AssetsFolder a = MakeAssetsFolder(dir / "a", "Test/A", colors::red, "// a\n");
  const AssetsFolder b = MakeAssetsFolder(dir / "b", "Test/B", colors::blue, "// b\n");
  Engine first(EngineConfig{}, std::make_shared<AssetStore>(a.root));
  Engine second(EngineConfig{}, std::make_shared<AssetStore>(b.root));
  for (int round = 0; round < 2; ++round) {
    // Step makes its engine current, and the loads by path below rely on that.
    first.Step();
    auto shader = Shader::Load("shaders/toy.json");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), "Test/A");
    EXPECT_EQ(Texture2D::Load("textures/toy.png")->GetPixel(0, 0), colors::red);
    // Naming the store explicitly gives the same object as the load by path, so both ways share
    // what the store has already loaded.
    EXPECT_EQ(Shader::Load(first.assets(), "shaders/toy.json"), shader);
    second.Step();
    shader = Shader::Load("shaders/toy.json");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), "Test/B");
    EXPECT_EQ(Texture2D::Load("textures/toy.png")->GetPixel(0, 0), colors::blue);
  }
}

// The current engine is destroyed before anything is loaded. The loads must then return null and
// log the reason, not reach for the store of an engine that is gone.
TEST(AssetStoresTest, LoadingByNameWithNoEngineCurrentLoadsNothing) {
  {
    Engine engine;  // ends as the current context's engine
  }
  LogCapture log;
  EXPECT_EQ(Shader::Load("shaders/lit.json"), nullptr);
  EXPECT_EQ(Texture2D::Load("textures/toy.png"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "shaders/lit.json: no engine is current"));
}

TEST(Texture2DTest, PixelsRoundTripAndBuiltinsHaveTheirColours) {
  Texture2D t(3, 2);
  EXPECT_EQ(t.GetPixel(2, 1), colors::clear);
  t.SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 1.0f));
  // Channels are stored in 8 bits. 0.5 times 255 is 127.5, which no byte can hold, so the value
  // read back may be off by up to one step.
  EXPECT_NEAR(t.GetPixel(2, 1).g, 0.5f, 1.0f / 255.0f);
  // The texture is 3 wide, so the last valid x is 2. Writes outside are dropped, unlike reads,
  // which clamp to the edge.
  t.SetPixel(3, 0, colors::white);  // outside: ignored
  EXPECT_EQ(t.GetPixel(0, 0), colors::clear);
  EXPECT_EQ(Texture2D::white()->GetPixel(0, 0), colors::white);
  EXPECT_EQ(Texture2D::black()->GetPixel(3, 3), colors::black);
  EXPECT_NEAR(Texture2D::gray()->GetPixel(1, 1).r, 0.5f, 1.0f / 255.0f);
}

// Two textures go through the same steps and differ only in KeepOnDeviceOnly, so any difference
// between them afterwards comes from that call.
TEST(Texture2DTest, AnImageKeptOnTheDeviceOnlyLetsItsPixelsGoOnceUploaded) {
  NullRenderDevice device;
  Texture2D kept(2, 2), onDevice(2, 2);
  for (Texture2D* t : {&kept, &onDevice})
    t->SetPixel(1, 1, colors::white);
  // Called before there is any device storage, so it can only note the wish. The pixels are still
  // the sole copy of the image until DeviceId uploads them in the loop below.
  onDevice.KeepOnDeviceOnly();
  EXPECT_FALSE(onDevice.pixelsReleased()) << "nothing is let go before the upload";
  EXPECT_EQ(onDevice.GetPixel(1, 1), colors::white);
  for (Texture2D* t : {&kept, &onDevice}) {
    t->Apply();
    EXPECT_NE(t->DeviceId(device), 0u);
  }
  EXPECT_FALSE(kept.pixelsReleased());
  EXPECT_EQ(kept.GetPixel(1, 1), colors::white) << "an ordinary texture keeps its image";
  EXPECT_TRUE(onDevice.pixelsReleased());
  EXPECT_TRUE(onDevice.pixels().empty());
  // With the pixels gone, reads give clear and do not fail. Code that needs the image on the CPU
  // has to read it before the first upload.
  EXPECT_EQ(onDevice.GetPixel(1, 1), colors::clear);
  onDevice.SetPixel(0, 0, colors::white);  // nothing to write into: ignored
  onDevice.Apply();
  // Apply had no pixels left to send, and it must not give up or overwrite the storage that now
  // holds the only copy.
  EXPECT_NE(onDevice.DeviceId(device), 0u) << "its storage stays in use";
  EXPECT_EQ(onDevice.width(), 2);

  // Storage made again on another device: transparent, and said so.
  LogCapture log;
  // The first device still exists, but storage belongs to one device, so the second needs its own
  // and there are no pixels left to fill it with.
  NullRenderDevice second;
  EXPECT_NE(onDevice.DeviceId(second), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "transparent"));
  EXPECT_TRUE(onDevice.pixelsReleased());
}

TEST(SpriteTest, RectIsClampedAndSizedByPixelsPerUnit) {
  auto tex = std::make_shared<Texture2D>(200, 100);
  auto whole = Sprite::Create(tex);
  // The default is 100 pixels per unit: 200 by 100 pixels make 2 by 1 units.
  EXPECT_EQ(whole->size(), Vec2(2.0f, 1.0f));
  auto part = Sprite::Create(tex, SpriteRect{150, 50, 100, 100}, {0, 0}, 50.0f);
  // The rect would end at x 250 and y 150 on a 200 by 100 texture, so it is cut to 50 by 50. At 50
  // pixels per unit that is 1 by 1 unit. The uv rect starts at 150/200 and 50/100 and ends at 1,
  // 1.
  EXPECT_EQ(part->rect, (SpriteRect{150, 50, 50, 50}));
  EXPECT_EQ(part->size(), Vec2(1.0f, 1.0f));
  EXPECT_EQ(part->uvRect(), Vec4(0.75f, 0.5f, 1.0f, 1.0f));
}

// Loads a field value the way scene data does, with a store rooted at the test data.
class StoreContext : public LoadContext {
 public:
  // The name given to the base class is what error messages start with. The store reads from the
  // test data folder.
  StoreContext() : LoadContext("scene.json"), store_(TF_TEST_DATA_DIR) {}
  // Points at a member, so the pointer is good only as long as this context lives.
  const AssetStore* assets() const override { return &store_; }

 private:
  AssetStore store_;
};

TEST(RenderAssetsTest, ShaderAndTextureFieldsLoadFromSceneDataAndSaveBack) {
  // The loaders are registered before any field is loaded, as the "asset" entries below are
  // resolved through them. The other tests of this group do the same and do not count on running
  // after this one.
  RegisterRenderAssetLoaders();
  StoreContext ctx;
  std::shared_ptr<Shader> shader;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Shader>>::Load(
      Json::parse(R"({"asset": "shaders/outline.json"})"), shader, ctx, "/shader"))
      << ctx.error();
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(shader->HasProperty("_Color_Outline"));
  // The field has the base type Texture, so this also covers an image file filling a field that
  // does not ask for a Texture2D.
  std::shared_ptr<Texture> tex;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Texture>>::Load(
      Json::parse(R"({"asset": "textures/quad2x2.png"})"), tex, ctx, "/tex"))
      << ctx.error();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);

  NoIdsSaveContext save;
  // An asset is saved as a reference, with the same relative path it was loaded from, and not as
  // its contents.
  EXPECT_EQ(FieldToJson<std::shared_ptr<Texture>>(tex, save)["asset"], "textures/quad2x2.png");
  EXPECT_EQ(FieldToJson<std::shared_ptr<Shader>>(shader, save)["asset"], "shaders/outline.json");

  std::shared_ptr<Shader> bad;
  // A context of its own, so the error searched below can only come from this load.
  StoreContext failing;
  EXPECT_FALSE(FieldKind<std::shared_ptr<Shader>>::Load(
      Json::parse(R"({"asset": "shaders/bad_type.json"})"), bad, failing, "/shader"));
  EXPECT_NE(failing.error().find("/properties/1/type"), std::string::npos) << failing.error();
}

TEST(RenderAssetsTest, MaterialFilesSetTheirPropertiesAndShareTheirShader) {
  RegisterRenderAssetLoaders();
  StoreContext ctx;
  std::shared_ptr<Material> m;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Material>>::Load(
      Json::parse(R"({"asset": "materials/pin.json"})"), m, ctx, "/m"))
      << ctx.error();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "Pin");
  EXPECT_EQ(m->color(), colors::red);
  EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 2.0f);
  EXPECT_EQ(m->GetColor("_Color_Outline"), colors::white) << "unset: the shader default";
  // The pointer is compared, not the colour: an unset texture property gives the shared built-in
  // white texture itself.
  EXPECT_EQ(m->GetTexture("SDFTex"), Texture2D::white());
  // The value is kept and can be read although the shader does not declare the property.
  // HasProperty goes by the declaration, so it says false for the same name.
  EXPECT_FLOAT_EQ(m->GetFloat("_Extra"), 0.5f);
  EXPECT_FALSE(m->HasProperty("_Extra"));
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->mainTexture()->width(), 2);

  std::shared_ptr<Shader> shader;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Shader>>::Load(
      Json::parse(R"({"asset": "shaders/outline.json"})"), shader, ctx, "/s"));
  // The shader was first loaded as part of the material. Loading it by path through the same
  // context must find that one and not read a second copy.
  EXPECT_EQ(shader, m->shader()) << "the material's shader is the one the store holds";

  StoreContext failing;
  std::shared_ptr<Material> bad;
  EXPECT_FALSE(FieldKind<std::shared_ptr<Material>>::Load(
      Json::parse(R"({"asset": "materials/bad_value.json"})"), bad, failing, "/m"));
  EXPECT_NE(
      failing.error().find("materials/bad_value.json: /properties/_Progress: expected a number"),
      std::string::npos)
      << failing.error();
}

// A sprite field takes either an image, which gives a sprite over the whole picture with its pivot
// in the middle, or a sprite file that sets its own rect and pivot.
TEST(RenderAssetsTest, SpritesLoadFromAnImageOrASpriteFile) {
  RegisterRenderAssetLoaders();
  StoreContext ctx;
  std::shared_ptr<Sprite> whole, corner;
  ASSERT_TRUE(FieldKind<std::shared_ptr<Sprite>>::Load(
      Json::parse(R"({"asset": "textures/quad2x2.png"})"), whole, ctx, "/a"))
      << ctx.error();
  ASSERT_TRUE(FieldKind<std::shared_ptr<Sprite>>::Load(
      Json::parse(R"({"asset": "sprites/corner.json"})"), corner, ctx, "/b"))
      << ctx.error();
  EXPECT_EQ(whole->rect, (SpriteRect{0, 0, 2, 2}));
  EXPECT_EQ(whole->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(corner->rect, (SpriteRect{1, 1, 1, 1}));
  EXPECT_EQ(corner->pivot, Vec2(0.0f, 1.0f));
  // The rect is one pixel on a side and the size comes out as half a unit, so this file's sprite
  // has 2 pixels per unit.
  EXPECT_EQ(corner->size(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(corner->texture, whole->texture) << "both use the one loaded image";
  EXPECT_EQ(corner->texture->GetPixel(1, 1), colors::green);
}

// A PNG that is only a signature and a header declaring width x height: no pixel data.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // PNG stores its numbers with the highest byte first: 16000 is 0x3E80 and is written as 00 00 3E
  // 80.
  const auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png += static_cast<char>((v >> shift) & 0xff);
  };
  // The length of the header's data: 4 bytes of width, 4 of height and the 5 bytes that follow
  // them.
  be32(13);
  png += "IHDR";
  be32(width);
  be32(height);
  // The length is passed explicitly because these bytes contain zeros, which would otherwise end
  // the string after the second one.
  png += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be32(0);                                        // CRC (not checked for the header)
  return png;
}

TEST(RenderAssetsTest, TexturesThatAreNoImageFileOrTooLargeAreRefusedByName) {
  RegisterRenderAssetLoaders();
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "tf_texture_files";
  // Clears what an interrupted run may have left behind. mkfifo fails on a path that already
  // exists, and so does copying the shader files.
  fs::remove_all(root);
  // Creates a folder whose name ends like an image file, so the name alone cannot be what decides.
  fs::create_directories(root / "textures/folder.png");
  fs::create_directories(root / "materials");
  // The material's shader with its sources: they are found in this folder, not the game's.
  fs::copy(fs::path(TF_TEST_DATA_DIR) / "shaders", root / "shaders");
  // Opening a pipe for reading blocks until somebody writes to it. The loader has to see that this
  // is not a regular file before it opens it, or the test would hang here instead of failing.
  ASSERT_EQ(::mkfifo((root / "textures/pipe.png").c_str(), 0600), 0);
  std::ofstream(root / "textures/huge.png", std::ios::binary) << PngHeaderOnly(16000, 16000);
  // One pixel over the limit on one side only, while the other side is as small as it can be, so
  // the limit applies to each side and not to the area.
  std::ofstream(root / "textures/wide.png", std::ios::binary) << PngHeaderOnly(8193, 1);
  std::ofstream(root / "textures/noise.png", std::ios::binary) << "not an image";
  std::ofstream(root / "materials/m.json")
      << R"({"shader": "shaders/outline.json", "properties": {"_MainTex": "textures/huge.png"}})";

  class TempStoreContext : public LoadContext {
   public:
    // The same idea as StoreContext, but with a root chosen by the test.
    explicit TempStoreContext(const fs::path& r) : LoadContext("scene.json"), store_(r) {}
    const AssetStore* assets() const override { return &store_; }

   private:
    AssetStore store_;
  };
  struct Case {
    const char* path;
    // The whole message, compared for equality and not as a substring, so a change of wording in
    // the loader has to be made here too.
    std::string error;
  } cases[] = {
      {"textures/pipe.png",
       "scene.json: /tex/asset: cannot load texture \"textures/pipe.png\": not a regular file"},
      {"textures/folder.png",
       "scene.json: /tex/asset: cannot load texture "
       "\"textures/folder.png\": is a folder, not a file"},
      {"textures/huge.png",
       "scene.json: /tex/asset: cannot load texture \"textures/huge.png\": the image is "
       "16000x16000 pixels; textures are at most 8192 on a side"},
      {"textures/wide.png",
       "scene.json: /tex/asset: cannot load texture \"textures/wide.png\": the image is 8193x1 "
       "pixels; textures are at most 8192 on a side"},
      {"textures/noise.png",
       "scene.json: /tex/asset: cannot load texture \"textures/noise.png\": "
       "cannot decode image (unknown image type)"},
  };
  for (const Case& c : cases) {
    TempStoreContext ctx(root);
    std::shared_ptr<Texture> tex;
    EXPECT_FALSE(
        FieldKind<std::shared_ptr<Texture>>::Load(Json{{"asset", c.path}}, tex, ctx, "/tex"));
    EXPECT_EQ(ctx.error(), c.error);
  }
  // Through a material, the message names the material and the texture.
  TempStoreContext ctx(root);
  std::shared_ptr<Material> m;
  EXPECT_FALSE(FieldKind<std::shared_ptr<Material>>::Load(
      Json::parse(R"({"asset": "materials/m.json"})"), m, ctx, "/m"));
  // The message is nested from the outside in: the field in the scene, the material file, the
  // property inside that file, then the texture and its reason. Each level adds its own place in
  // front of the inner message.
  EXPECT_EQ(ctx.error(),
            "scene.json: /m/asset: cannot load material \"materials/m.json\": materials/m.json: "
            "/properties/_MainTex: cannot load texture \"textures/huge.png\": the image is "
            "16000x16000 pixels; textures are at most 8192 on a side");
  // A file read outside the store gets the same checks.
  LogCapture log;
  // There is no load context to take the error here, so the failure shows as a null result and a
  // log entry.
  EXPECT_EQ(Texture2D::LoadFile((root / "textures/pipe.png").string()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace tf
