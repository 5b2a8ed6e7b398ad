// Models from glTF binary files: what a good file gives (meshes in the engine's handedness,
// materials, the node hierarchy), how scene data reaches it (a template per model, a mesh or
// a material by name), and one clear line for every bad or hostile file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "support/ExpectVec.h"
#include "support/GlbBuilder.h"
#include "support/TestDir.h"

namespace tf {
namespace {

// A small model is built in memory and read either directly with ReadGlbModel or through scene
// text and an AssetStore. WingModel is the one good file: the direct tests check its conversion to
// engine axes, and the bad-file table damages fresh copies of it to check the error text. The
// GlbSceneData fixture writes the same bytes into an assets folder of its own, so that scene
// loading, templates, saving and instancing reach the model by path. Vector comparisons share the
// tolerance defined here.
constexpr ExpectVecWithin ExpectVec{1e-5f};

// One triangle facing the viewer (+Z in glTF), on a node "Wing" under a node "Toy".
GlbBuilder WingModel() {
  // The accessors are added in the order position, normal, uv, index, so they are numbers 0 to 3.
  // The error paths and byte offsets in the bad-file table depend on that order.
  GlbBuilder b;
  const int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
  const int nrm = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  const int uv = b.AddFloats({0, 0, 1, 0, 0, 1}, "VEC2");
  const int idx = b.AddIndices({0, 1, 2});
  b.gltf["meshes"] = Json::array(
      {{{"name", "Wing"},
        {"primitives",
         Json::array({{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                       {"indices", idx},
                       {"material", 0}}})}}});
  b.gltf["materials"] =
      Json::array({{{"name", "Yellow"},
                    {"pbrMetallicRoughness",
                     {{"baseColorFactor", {1.0, 0.5, 0.0, 1.0}}, {"roughnessFactor", 0.25}}}}});
  // glTF stores a rotation as x, y, z, w. With s as both the sine and cosine of 45 degrees, (0, s,
  // 0, s) is a quarter turn about Y.
  const float s = std::sqrt(0.5f);
  b.gltf["nodes"] = Json::array(
      {{{"name", "Toy"}, {"children", {1}}},
       {{"name", "Wing"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}}});
  // Nodes refer to each other by index, and the scene lists just Toy as its root. Wing is reached
  // through Toy's children.
  b.gltf["scenes"] = Json::array({{{"nodes", {0}}}});
  b.gltf["scene"] = 0;
  return b;
}

// The name passed here is the one that messages and mesh paths must start with. No file of that
// name is opened, since the bytes are given directly.
std::shared_ptr<const Model> Read(const std::string& bytes, std::string& error) {
  return ReadGlbModel(bytes, "models/wing.glb", error);
}

TEST(GlbModel, AGoodFileGivesMeshesInTheEnginesHandednessItsMaterialsAndItsNodes) {
  std::string error;
  auto model = Read(WingModel().Bytes(), error);
  ASSERT_TRUE(model) << error;

  ASSERT_EQ(model->meshes.size(), 1u);
  const Mesh& mesh = *model->meshes[0].mesh;
  EXPECT_EQ(mesh.sourcePath, "models/wing.glb#Wing");
  ASSERT_EQ(mesh.vertexCount(), 3);
  ASSERT_EQ(mesh.triangleCount(), 1);
  // Facing the viewer of the model's front, which in this engine is toward -Z.
  ExpectVec(mesh.normals()[0], Vec3(0, 0, -1));
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  // The triangle lies in the plane z = 0, so mirroring Z leaves its corners where they are. The
  // cross product pointed to +1 in the file and turns to -1 only because the index order was
  // reversed.
  const Vec3 face = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_LT(face.z, 0.0f) << "the winding turns with the mirror, so the face still points out";
  // glTF measures v from the top and the engine from the bottom, so v becomes 1 - v. The third
  // corner goes from (0, 1) to (0, 0), and the first from (0, 0) to (0, 1).
  ExpectVec(mesh.uv()[2], Vec2(0, 0), "v grows upwards");
  ExpectVec(mesh.uv()[0], Vec2(0, 1));

  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->meshes[0].material, 0);
  EXPECT_FLOAT_EQ(model->materials[0].roughness, 0.25f);

  ASSERT_EQ(model->nodes.size(), 2u);
  EXPECT_EQ(model->nodes[0].name, "Toy");
  EXPECT_EQ(model->nodes[1].parent, 0);
  EXPECT_EQ(model->nodes[1].mesh, 0);
  // The same mirror negates z in the node's translation, turning 3 into -3.
  ExpectVec(model->nodes[1].position, Vec3(1, 2, -3));
  // A quarter turn that takes glTF's front (+Z) to +X takes the engine's front (-Z) there too.
  ExpectVec(model->nodes[1].rotation * Vec3(0, 0, -1), Vec3(1, 0, 0), "the front turned");
}

// The bytes come from a function, so each broken file is built just when its case runs. The
// message is a part of the expected error, not the whole text.
struct BadModel {
  const char* name;
  std::function<std::string()> bytes;
  const char* message;
};

// Each call starts from a new good model, so a case contains just the one defect it makes. Packing
// happens after the edit, which lets the changed document reach the file.
std::string Edited(const std::function<void(GlbBuilder&)>& edit) {
  GlbBuilder b = WingModel();
  edit(b);
  return b.Bytes();
}

TEST(GlbModel, EveryBadOrHostileFileGetsOneLineNamingTheFileAndThePlace) {
  // Most messages give the JSON path of the faulty part, so the reader has to check each value
  // where it is declared. In the nesting case 300 brackets are opened and the 257th is the first
  // beyond 256 levels, which is why the error names column 257.
  const std::vector<BadModel> cases = {
      {"text, not a model", [] { return std::string("{\"asset\": {}}"); },
       "models/wing.glb: not a glTF binary file (.glb)"},
      {"header length wrong",
       [] {
         std::string s = WingModel().Bytes();
         // Bytes 8 to 11 of a glTF binary hold the total file length, lowest byte first. Adding 4
         // makes the header claim more than the file contains.
         s[8] = static_cast<char>(s[8] + 4);
         return s;
       },
       "the header gives a length of"},
      {"chunk past the end",
       [] {
         std::string s = WingModel().Bytes();
         // The first chunk starts after the 12-byte file header with its own 32-bit length. Offset
         // 3 is the highest byte of that length, so the chunk now claims about two billion bytes.
         s[12 + 3] = 0x7f;
         return s;
       },
       "chunk 0 declares"},
      {"nested too deep",
       [] { return GlbBuilder::Wrap(std::string(300, '[') + std::string(300, ']'), ""); },
       "models/wing.glb: parse error at line 1, column 257: nested more than 256 levels deep"},
      {"a repeated key",
       [] {
         GlbBuilder b = WingModel();
         std::string doc = b.gltf.dump();
         // A Json object cannot hold the same key twice, so the second "scene" is inserted into
         // the text right after the opening brace.
         doc.insert(1, "\"scene\": 0, ");
         return GlbBuilder::Wrap(doc, b.bin);
       },
       "models/wing.glb: /scene: duplicate key"},
      {"buffer view past its buffer",
       [] { return Edited([](GlbBuilder& b) { b.gltf["bufferViews"][0]["byteLength"] = 4096; }); },
       "models/wing.glb: /bufferViews/0: lies past the end of its buffer"},
      {"accessor past its view",
       [] { return Edited([](GlbBuilder& b) { b.gltf["accessors"][0]["count"] = 4; }); },
       "models/wing.glb: /accessors/0: reaches past the end of its buffer view"},
      {"2^31 vertices declared",
       [] { return Edited([](GlbBuilder& b) { b.gltf["accessors"][0]["count"] = 1ull << 31; }); },
       "/accessors/0: 2147483648 elements declared, over the limit of"},
      {"index past the vertex count",
       [] {
         GlbBuilder b = WingModel();
         // Positions and normals take 3 * 4 * 3 * 2 = 72 bytes and the uvs 2 * 4 * 3 = 24, so the
         // indices start at byte 96. Two indices of two bytes each come before the third, which
         // puts it at byte 100.
         b.bin[3 * 4 * 3 * 2 + 2 * 4 * 3 + 4] = 9;  // the third index
         return b.Bytes();
       },
       "/accessors/3: index 9 is past the vertex count 3"},
      {"non-finite position",
       [] {
         GlbBuilder b = WingModel();
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // A position is 12 bytes, so offset 12 is the x of position 1, the number the message
         // gives.
         std::memcpy(&b.bin[12], &nan, 4);
         return b.Bytes();
       },
       "/accessors/0: position 1 is not finite"},
      {"a buffer naming another file",
       [] {
         GlbBuilder b = WingModel();
         Json doc = b.gltf;
         // The document is wrapped by hand so that the buffer entry with its uri goes into the
         // file exactly as written here.
         doc["buffers"] = Json::array({{{"byteLength", 12}, {"uri", "../../etc/passwd"}}});
         return GlbBuilder::Wrap(doc.dump(), b.bin);
       },
       "refused to read \"../../etc/passwd\": a model reads only its own file"},
      {"a node reached twice",
       [] { return Edited([](GlbBuilder& b) { b.gltf["nodes"][1]["children"] = {0}; }); },
       "/nodes/0: is reached twice in the hierarchy"},
      {"a node's mesh missing",
       [] { return Edited([](GlbBuilder& b) { b.gltf["nodes"][1]["mesh"] = 5; }); },
       "/nodes/1/mesh: no mesh 5"},
      {"a non-finite translation",
       [] {
         // 1e300 is a finite number in JSON and as a double, but it is too large for a float, so
         // the finite check has to hold for the engine's type.
         return Edited([](GlbBuilder& b) { b.gltf["nodes"][1]["translation"] = {1e300, 0, 0}; });
       },
       "/nodes/1/translation: expected 3 finite numbers"},
      {"a colour out of range",
       [] {
         return Edited([](GlbBuilder& b) {
           b.gltf["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {2, 0, 0, 1};
         });
       },
       "/materials/0/pbrMetallicRoughness/baseColorFactor: expected numbers from 0 to 1"},
      {"lines, not triangles",
       [] {
         // Mode 1 means separate lines in glTF. A primitive without a mode, as in the good model,
         // means triangles.
         return Edited([](GlbBuilder& b) { b.gltf["meshes"][0]["primitives"][0]["mode"] = 1; });
       },
       "/meshes/0/primitives/0/mode: only triangle lists are drawn"},
      {"over the size limit", [] { return std::string(Model::kMaxFileBytes + 1, 'x'); },
       "over the limit of 33554432 for a model"},
  };
  for (const BadModel& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Read(c.bytes(), error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The check applies even where the case's message leaves the file name out.
    EXPECT_EQ(error.rfind("models/wing.glb: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Scene data reaching a model in an assets folder of the test's own, with the game's shaders.
class GlbSceneData : public ::testing::Test {
 protected:
  // The loaders and components are registered before a test loads anything, because scene text
  // refers to component types by name and to assets by path.
  void SetUp() override {
    RegisterRenderAssetLoaders();
    RegisterRenderComponents(ComponentRegistry::Get());
    root = FreshTestDir("glb_scene_data_");
    std::filesystem::create_directories(root / "models");
    // Without the recursive option, copy takes the files directly inside shaders and does not go
    // into subfolders.
    std::filesystem::copy(std::filesystem::path(TF_ASSETS_DIR) / "shaders", root / "shaders");
    // The unnamed stream closes at the end of this statement, so the model is completely on disk
    // before a store opens it. Binary mode keeps the bytes from being changed as text.
    std::ofstream(root / "models/wing.glb", std::ios::binary) << WingModel().Bytes();
  }
  std::filesystem::path root;
};

// A component that just holds template references, so that scene text can name models and the test
// can look at what they resolved to.
struct ModelShelf : Component {
  std::vector<TemplateRef> models;
  static void Describe(TypeBuilder<ModelShelf>& b) { b.Field("models", &ModelShelf::models); }
};

TEST_F(GlbSceneData, AModelIsATemplateOfItsNodesDrawnWithItsMeshesAndMaterials) {
  // The type name has to be registered before the scene text below is loaded, since that text asks
  // for a ModelShelf.
  ComponentRegistry::Get().Register<ModelShelf>("ModelShelf");
  AssetStore store(root);
  Scene scene;
  LoadResult r = LoadSceneText(
      scene, store,
      R"({"objects": [{"id": "shelf", "name": "Shelf", "components": [{"type": "ModelShelf",
          "id": "shelf.models", "fields": {"models": [{"template": "models/wing.glb"},
          {"template": "models/wing.glb", "object": "Wing"}]}}]}]})",
      "scenes/shelf.json");
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<TemplateRef>& models = r.roots[0]->GetComponent<ModelShelf>()->models;
  ASSERT_EQ(models.size(), 2u);
  // The reference without an object gives the template's root, which is named after the file
  // without its extension. The file's own root node hangs below it, so the tree is wing, Toy,
  // Wing.
  SceneObject& file = *models[0].get();
  EXPECT_EQ(file.name(), "wing");
  ASSERT_EQ(file.transform().children().size(), 1u);
  SceneObject& toy = file.transform().children()[0]->object();
  EXPECT_EQ(toy.name(), "Toy");
  ASSERT_EQ(toy.transform().children().size(), 1u);
  SceneObject& wing = toy.transform().children()[0]->object();
  // Comparing addresses also shows that both references lead into one shared template and not into
  // two copies of the file.
  EXPECT_EQ(models[1].get(), &wing) << "an object of the template is named by its node";
  ExpectVec(wing.transform().localPosition(), Vec3(1, 2, -3));
  ASSERT_NE(wing.GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(wing.GetComponent<MeshFilter>()->mesh->vertexCount(), 3);
  ASSERT_NE(wing.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(wing.GetComponent<MeshRenderer>()->sharedMaterial()->assetPath,
            "models/wing.glb#Yellow");

  // Instancing copies the node with what draws it.
  SceneObject* copy = scene.Instantiate(wing);
  ASSERT_NE(copy, nullptr);
  // The copy points at the same mesh, so instancing a model does not duplicate its vertex data.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, wing.GetComponent<MeshFilter>()->mesh);
}

TEST_F(GlbSceneData, AMeshOfAModelIsNamedByFileAndMeshAndSavedSo) {
  AssetStore store(root);
  Scene scene;
  LoadResult t = LoadSceneText(
      scene, store,
      R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "MeshFilter", "id": "a.mesh",
          "fields": {"mesh": {"asset": "models/wing.glb#Wing"}}}]}]})",
      "scenes/a.json");
  ASSERT_TRUE(t.ok) << t.error;
  const Mesh* shared = t.roots[0]->GetComponent<MeshFilter>()->mesh.get();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->vertexCount(), 3);

  const std::string text = SaveSceneText(scene, {t.roots[0]});
  // The quotes are part of the search, so the saved value must be exactly the file and mesh name,
  // as it was written in the scene.
  EXPECT_NE(text.find("\"models/wing.glb#Wing\""), std::string::npos)
      << "a mesh from a model is saved by its name in the file";
}

// The file's base colour is (1, 0.5, 0). Green is the channel to check, because 0 and 1 are the
// same in both colour spaces while linear 0.5 becomes about 0.7354 as a display colour.
TEST_F(GlbSceneData, AMaterialOfAModelIsALitMaterialOfItsColourAndRoughness) {
  AssetStore store(root);
  Scene scene;
  LoadResult r = LoadSceneText(
      scene, store,
      R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "MeshRenderer", "id": "a.r",
          "fields": {"sharedMaterials": [{"asset": "models/wing.glb#Yellow"}]}}]}]})",
      "scenes/a.json");
  ASSERT_TRUE(r.ok) << r.error;
  const Material* m = r.roots[0]->GetComponent<MeshRenderer>()->sharedMaterial().get();
  ASSERT_NE(m, nullptr);
  // glTF keeps colours linear; materials here hold display colours.
  EXPECT_NEAR(m->GetColor("_Color").g, 0.7354f, 1e-3f);
  // Glossiness is the opposite of roughness: 1 - 0.25 = 0.75.
  EXPECT_NEAR(m->GetFloat("_Glossiness"), 0.75f, 1e-6f);
}

TEST_F(GlbSceneData, AMissingPartOfAModelIsOneLineNamingTheModel) {
  AssetStore store(root);
  Scene scene;
  LoadResult r = LoadSceneText(
      scene, store,
      R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "MeshFilter", "id": "a.mesh",
          "fields": {"mesh": {"asset": "models/wing.glb#Tail"}}}]}]})",
      "scenes/a.json");
  // A mesh name that the model lacks fails the whole load, so the component is not quietly left
  // without a mesh.
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("models/wing.glb: no mesh named \"Tail\""), std::string::npos) << r.error;
  // The error names the scene as well as the model, so a reader can find both the reference and
  // the file it points to.
  EXPECT_NE(r.error.find("scenes/a.json"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace tf
