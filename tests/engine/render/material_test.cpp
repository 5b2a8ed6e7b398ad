// Shaders declare properties; materials store and answer them; a renderer's own material is
// a copy made on first access.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldKinds.h"
#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

// Shaders come from the test data folder through a store of the test's own.
class MaterialTest : public ::testing::Test {
 protected:
  // EXPECT_NE records a failed load but does not stop the test, so the caller receives null and
  // has to check it before use, as ShaderAssetDeclaresItsPropertiesAndIsLoadedOnce does with its
  // ASSERT_NE.
  std::shared_ptr<Shader> Outline() {
    auto s = Shader::Load(*assets, "shaders/outline.json");
    EXPECT_NE(s, nullptr);
    return s;
  }
  // GoogleTest builds a new fixture for each test, so shaders loaded into this store in one test
  // are not there in the next. It is a shared_ptr because RendererMaterialTest hands the same
  // store to its Engine.
  std::shared_ptr<AssetStore> assets = std::make_shared<AssetStore>(TF_TEST_DATA_DIR);
};

TEST_F(MaterialTest, ShaderAssetDeclaresItsPropertiesAndIsLoadedOnce) {
  auto shader = Outline();
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name(), "Test/Outline");
  EXPECT_EQ(shader->renderQueue(), 2450);
  // Comparing shared_ptrs compares addresses, so this proves the second load returned the cached
  // object and not an equal one parsed again.
  EXPECT_EQ(Shader::Load(*assets, "shaders/outline.json"), shader);
  EXPECT_EQ(Shader::Find(*assets, "Test/Outline"), shader);
  // The temporary store has the same root folder but has not loaded the shader, so finding by
  // declared name looks at what a store has loaded and does not search its files.
  EXPECT_EQ(Shader::Find(AssetStore(TF_TEST_DATA_DIR), "Test/Outline"), nullptr)
      << "another store has loaded nothing";
  EXPECT_EQ(shader->vertexPath(), std::string(TF_TEST_DATA_DIR) + "/shaders/outline.vert");

  Material m(shader);
  // Each name is asked for twice, as text and as an id, so that both overloads have to agree.
  for (const char* declared :
       {"_Color", "_MainTex", "_Color_Outline", "_Progress", "_Rect", "SDFTex"}) {
    EXPECT_TRUE(m.HasProperty(declared)) << declared;
    EXPECT_TRUE(m.HasProperty(PropertyToID(declared))) << declared;
  }
  for (const char* missing : {"_Completness", "_color", "Progress", ""})
    EXPECT_FALSE(m.HasProperty(missing)) << missing;
}

TEST_F(MaterialTest, ShaderDeclarationsWithMissingSourcesOrWildNumbersAreRefused) {
  const std::string sources =
      R"("name": "Test/X", "vertex": "outline.vert", "fragment": "outline.frag")";
  // The error is compared whole, so a change in a message's wording, JSON path or column number
  // fails here. In the nesting row 87 characters come before the first '[' and the outer object is
  // level 1, so the 256th '[' is level 257 and stands at column 87 + 256 = 343.
  struct Case {
    std::string json;
    std::string error;
  } cases[] = {
      {R"({"name": "Test/X", "vertex": "none.vert", "fragment": "outline.frag"})",
       "shaders/x.json: /vertex: GLSL file \"shaders/none.vert\" not found"},
      {R"({"name": "Test/X", "vertex": "outline.vert", "fragment": "."})",
       "shaders/x.json: /fragment: not a safe relative path"},
      {"{" + sources + R"(, "queue": 9223372036854775807})",
       "shaders/x.json: /queue: out of range: expected 0 to 5000"},
      {"{" + sources + R"(, "queue": -1})",
       "shaders/x.json: /queue: out of range: expected 0 to 5000"},
      {"{" + sources +
           R"(, "properties": [{"name": "_Glossiness", "type": "float", "default": 1e300}]})",
       "shaders/x.json: /properties/0/default: number out of range"},
      {"{" + sources +
           R"(, "properties": [{"name": "_Glossiness", "type": "range", "range": [1, 0]}]})",
       "shaders/x.json: /properties/0/range: the ends are swapped: [1, 0] goes down; expected "
       "[min, max]"},
      {"{" + sources + R"(, "name": "B"})", "shaders/x.json: /name: duplicate key"},
      {"{" + sources + R"(, "properties": )" + std::string(300, '[') + std::string(300, ']') + "}",
       "shaders/x.json: not valid JSON: parse error at line 1, column 343: nested more than 256 "
       "levels deep"},
      {R"({"vertex": "outline.vert"})", "shaders/x.json: /: missing \"name\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Shader::FromJson(c.json, "shaders/x.json", *assets, &error), nullptr) << c.json;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(MaterialTest, MaterialFilesWithWildNumbersOrABrokenShaderAreRefusedNamingBoth) {
  namespace fs = std::filesystem;
  // The materials below are read through a scene field, which finds them by asset path in a store,
  // so the loaders have to be registered before the first case runs.
  RegisterRenderAssetLoaders();
  const fs::path root = fs::temp_directory_path() / "tf_material_files";
  // A run that was stopped early can leave this folder behind; clearing it first keeps old files
  // from mixing with the new ones and lets the shader folder be copied to a fresh place.
  fs::remove_all(root);
  fs::create_directories(root / "materials");
  fs::copy(fs::path(TF_TEST_DATA_DIR) / "shaders", root / "shaders");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a loader can open it. The declaration itself is valid JSON; what fails is the vertex
  // source it names, which is not in the copied folder.
  std::ofstream(root / "shaders/gone.json")
      << R"({"name": "Test/Gone", "vertex": "gone.vert", "fragment": "outline.frag"})";
  // These errors are only the tail of the full message; the loop puts the scene and material parts
  // in front. In the nesting row 60 characters and two open objects come before the first '[', so
  // the 255th '[' is level 257, at column 60 + 255 = 315.
  struct Case {
    std::string json;
    std::string error;
  } cases[] = {
      {R"({"shader": "shaders/outline.json", "renderQueue": 9223372036854775807})",
       "/renderQueue: out of range: expected 0 to 5000"},
      {R"({"shader": "shaders/outline.json", "properties": {"_Glossiness": 1e300}})",
       "/properties/_Glossiness: expected a number within float range"},
      {R"({"shader": "shaders/outline.json", "properties": {"_Color": [1, 1e39, 0]}})",
       "/properties/_Color/1: expected a number within float range"},
      {R"({"shader": "shaders/gone.json"})",
       "/shader: shaders/gone.json: /vertex: GLSL file \"shaders/gone.vert\" not found"},
      {R"({"shader": "shaders/outline.json", "properties": {"_Color": )" + std::string(300, '[') +
           std::string(300, ']') + "}}",
       "parse error at line 1, column 315: nested more than 256 levels deep"},
      {R"({"shader": "shaders/outline.json", "shader": "shaders/outline.json"})",
       "/shader: duplicate key"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a file of its own, from materials/m0.json upwards, so the name in an error
    // tells which case produced it.
    const std::string name = "materials/m" + std::to_string(n++) + ".json";
    std::ofstream(root / name) << c.json;
    // The context answers assets() with a store rooted in the temporary folder, which is how the
    // field loader finds the material file. The returned pointer is to a member, so it is valid
    // only as long as the context. A new context for each case also means an empty store and no
    // earlier error.
    struct StoreContext : LoadContext {
      explicit StoreContext(const fs::path& r) : LoadContext("scenes/level.json"), store(r) {}
      const AssetStore* assets() const override { return &store; }
      AssetStore store;
    } ctx(root);
    std::shared_ptr<Material> m;
    EXPECT_FALSE(FieldKind<std::shared_ptr<Material>>::Load(Json{{"asset", name}}, m, ctx,
                                                            "/objects/0/material"));
    // The message names each file on the way down. For the missing GLSL source it reads: scene
    // file, field path with /asset, material "materials/m3.json", then /shader, shaders/gone.json
    // and /vertex, so both the material and the broken shader are named.
    EXPECT_EQ(ctx.error(), "scenes/level.json: /objects/0/material/asset: cannot load material \"" +
                               name + "\": " + name + ": " + c.error);
  }
  // The checks in the loop are EXPECT macros, which carry on after a failure, so a failed case
  // still reaches this cleanup.
  fs::remove_all(root);
}

TEST_F(MaterialTest, BadShaderFilesAreRefusedWithFileAndJsonPath) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // JSON paths count from zero, so /properties/1 is the second property. The last three rows leave
  // the store's folder by "..", start at the root of the file system, or use a backslash; the
  // refusal is about the form of the path, whether or not such a file exists.
  const Case cases[] = {
      {"shaders/bad_type.json", "shaders/bad_type.json: /properties/1/type: unknown property"},
      {"shaders/none.json", "shaders/none.json: shader file not found"},
      {"../shaders/outline.json", "not a safe relative path"},
      {"/etc/passwd", "not a safe relative path"},
      {"shaders\\outline.json", "not a safe relative path"},
  };
  for (const Case& c : cases) {
    // This form of Load has no error parameter, so the reason is read from the log. A capture made
    // inside the loop keeps one case's message from satisfying another.
    LogCapture log;
    EXPECT_EQ(Shader::Load(*assets, c.path), nullptr) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.path;
  }
}

TEST_F(MaterialTest, ShaderDeclaresWhichFacesItsMeshesLeaveOut) {
  struct Case {
    const char* json;
    CullMode cull;
    const char* error;  // null: accepted
  };
  // A declaration with only a name is accepted here, which keeps the rows down to the one key
  // under test. In the refused rows the cull column is not compared.
  const Case cases[] = {
      {R"({"name": "A"})", CullMode::Off, nullptr},
      {R"({"name": "A", "cull": "off"})", CullMode::Off, nullptr},
      {R"({"name": "A", "cull": "back"})", CullMode::Back, nullptr},
      {R"({"name": "A", "cull": "front"})", CullMode::Off,
       R"(x.json: /cull: expected "back" or "off", got "front")"},
      {R"({"name": "A", "cull": true})", CullMode::Off, "x.json: /cull: expected a string"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto shader = Shader::FromJson(c.json, "x.json", *assets, &error);
    if (!c.error) {
      // This has to be an ASSERT, because the next line dereferences the shader.
      ASSERT_NE(shader, nullptr) << c.json << ": " << error;
      EXPECT_EQ(shader->cull(), c.cull) << c.json;
    } else {
      EXPECT_EQ(shader, nullptr) << c.json;
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST_F(MaterialTest, UnsetPropertiesReadTheShaderDefaults) {
  Material m(Outline());
  // color() and mainTexture() are shorthands for "_Color" and "_MainTex", so these values come
  // from the shader's defaults for those two names.
  EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(m.GetColor("_Color_Outline"), colors::white);  // a colour without a default
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(m.GetVector("_Rect"), Vec4(0, 0, 1, 1));
  EXPECT_EQ(m.mainTexture(), Texture2D::gray());
  EXPECT_EQ(m.GetTexture("SDFTex"), Texture2D::black());
  // Neither declared nor set: zero and no texture.
  EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m.GetVector("_Nothing"), Vec4(0.0f));
  EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);
}

TEST_F(MaterialTest, SetAndGetByNameAndByIdAreTheSameProperty) {
  Material m(Outline());
  // PropertyToID gives the same id each time for the same name, and PropertyName turns it back
  // into the text, so an id may be kept and reused.
  const ShaderPropertyId progress = PropertyToID("_Progress");
  EXPECT_EQ(progress, PropertyToID("_Progress"));
  EXPECT_EQ(PropertyName(progress), "_Progress");

  // Each value is written through one form and read through the other; using the same form twice
  // would not show that they reach the same slot.
  m.SetFloat(progress, 27.9f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 27.9f);
  m.SetColor("_Color_Outline", Color(0, 0, 1, 1));
  EXPECT_EQ(m.GetColor(PropertyToID("_Color_Outline")), Color(0, 0, 1, 1));
  m.SetVector("_Rect", Vec4(0.25f, 0.5f, 0.125f, 0.125f));
  EXPECT_EQ(m.GetVector(PropertyToID("_Rect")), Vec4(0.25f, 0.5f, 0.125f, 0.125f));
  // Colours and vectors share their storage.
  EXPECT_EQ(m.GetVector("_Color_Outline"), Vec4(0, 0, 1, 1));
  auto tex = std::make_shared<Texture2D>(2, 2);
  m.SetMainTexture(tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  m.SetColor(colors::red);
  EXPECT_EQ(m.GetColor("_Color"), colors::red);
}

TEST_F(MaterialTest, UndeclaredPropertiesAreStoredButNotDeclared) {
  Material m(Outline());
  // The value is kept under its id although the shader does not know the name. HasProperty asks
  // about the shader's declarations, not about what is stored, so it stays false after the set.
  m.SetFloat("_Completness", 0.7f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Completness"), 0.7f);
  EXPECT_FALSE(m.HasProperty("_Completness"));
}

TEST_F(MaterialTest, CopiedMaterialIsIndependent) {
  Material a(Outline());
  a.SetFloat("_Progress", 3.0f);
  // The copy takes the values set so far but points to the same shader object, as the last check
  // shows. Changes to b after this must not reach a, whether a had set the value itself
  // ("_Progress") or reads it from the shader ("_Color").
  Material b(a);
  b.SetFloat("_Progress", 1.0f);
  b.SetColor(colors::green);
  EXPECT_FLOAT_EQ(a.GetFloat("_Progress"), 3.0f);
  EXPECT_EQ(a.color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FLOAT_EQ(b.GetFloat("_Progress"), 1.0f);
  EXPECT_EQ(b.shader(), a.shader());
}

// Adds a running engine and one material that all renderers made by MakeRenderer share, so a test
// can tell a renderer's own copy from the common original by comparing pointers.
class RendererMaterialTest : public MaterialTest {
 protected:
  void SetUp() override {
    MaterialTest::SetUp();
    shared = Material::Create(Outline());
  }
  MeshRenderer* MakeRenderer(const char* name) {
    auto* r = engine.scene().CreateObject(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    return r;
  }
  // The base class is constructed first, so the inherited store already exists when it is passed
  // in here.
  Engine engine{EngineConfig{}, assets};  // code loading by name reads the test's store
  std::shared_ptr<Material> shared;
};

TEST_F(RendererMaterialTest, OwnMaterialIsCopiedOnFirstAccessOnly) {
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  // material() is not a plain getter: the first call copies the shared material and puts the copy
  // in the renderer's slot. Use sharedMaterial() to look without causing a copy.
  std::shared_ptr<Material> own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "later accesses return the same copy";
  EXPECT_EQ(a->sharedMaterial(), own) << "the copy replaces the shared one on this renderer";

  own->SetColor(colors::red);
  own->SetFloat("_Progress", 2.0f);
  EXPECT_EQ(shared->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FLOAT_EQ(shared->GetFloat("_Progress"), 0.25f);
  // This check has to come before b->material() is called, since that call would replace b's
  // shared material with a copy.
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(b->material()->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_NE(b->material(), a->material());
}

TEST_F(RendererMaterialTest, AssignedMaterialIsTheRenderersOwn) {
  MeshRenderer* a = MakeRenderer("A");
  auto mine = Material::Copy(*shared);
  // SetMaterial marks the material as already belonging to this renderer, whereas
  // SetSharedMaterial leaves it to be copied on the next material() call.
  a->SetMaterial(mine);
  EXPECT_EQ(a->material(), mine) << "no copy of a material given as the renderer's own";
  // Replacing the shared material from outside makes the next access copy again.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->material(), shared);
}

TEST_F(RendererMaterialTest, EveryMaterialSlotIsCopiedForItsRenderer) {
  MeshRenderer* a = MakeRenderer("A");
  // Load without a store argument uses the engine's. SetUp has already loaded this file there, so
  // the result is the same shader object, although the material made from it is new.
  auto second = Material::Create(Shader::Load("shaders/outline.json"));
  EXPECT_EQ(second->shader(), shared->shader()) << "loading by name reads the engine's store";
  a->sharedMaterials.push_back(second);
  // materials() copies all slots in one go, including the one pushed straight into the public
  // vector. Slot 0 is the one material() returns, and a second call gives the same pointers, so
  // nothing is copied twice.
  auto mats = a->materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], shared);
  EXPECT_NE(mats[1], second);
  EXPECT_EQ(a->material(), mats[0]);
  EXPECT_EQ(a->materials(), mats);
}

TEST_F(RendererMaterialTest, InstancedRendererSharesUntilItsOwnAccess) {
  MeshRenderer* a = MakeRenderer("A");
  // Gives the original a material of its own before it is cloned, so the clone starts from a copy
  // and not from the fixture's shared material.
  a->material()->SetFloat("_Progress", 5.0f);
  SceneObject* clone = engine.scene().Instantiate(a->object());
  auto* c = clone->GetComponent<MeshRenderer>();
  ASSERT_NE(c, nullptr);
  // The clone takes the pointer but not the original's claim to own it, so the order matters here:
  // after c->material() the slot would hold the clone's copy.
  EXPECT_EQ(c->sharedMaterial(), a->material()) << "instancing shares the material as assigned";
  auto own = c->material();
  EXPECT_NE(own, a->material()) << "and the clone copies it on its first access";
  own->SetFloat("_Progress", 9.0f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_Progress"), 5.0f);
}

}  // namespace
}  // namespace tf
