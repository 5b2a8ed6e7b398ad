// One star of the win panel: each of its operations sets its own float on the image's material
// and nothing else, and the editing tool fills the star's image and, when asked, gives it a
// material of its own made from the star shader, which the saved scene keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EditTool.h"
#include "app/Registration.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/render/Shader.h"
#include "engine/types/Json.h"
#include "engine/ui/Canvas.h"
#include "support/TestDir.h"
#include "ui/StarsFixture.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The tests' full list of star properties: it is both what gets reset before an operation and what
// gets checked after it, so a property missing here could be changed by the wrong operation
// unnoticed. A new operation needs its name here and a row in kOperations.
const char* const kProperties[] = {"_Completness", "_LightDir", "_LightDist", "_RaysPow"};

// Pairs a property name with the member function expected to set it, so one loop can call each
// operation through the pointer.
struct Operation {
  const char* property;
  void (StarControl::*set)(float);
};
constexpr Operation kOperations[] = {
    {"_Completness", &StarControl::SetCompletness},
    {"_LightDir", &StarControl::SetLightDir},
    {"_LightDist", &StarControl::SetLightDist},
    {"_RaysPow", &StarControl::SetRayPow},
};

TEST(StarControl, EachOperationSetsItsOwnPropertyAndNoOther) {
  Engine engine;
  Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
  const StarsRow row = MakeStarsRow(engine.scene(), &canvas->transform(), 1);
  StarControl* star = row.stars[0];
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.property);
    // Every property starts from -7, a value no operation is given here, so a stray write shows
    // up. For SetLightDir the four should end as -7, 0.625, -7, -7.
    for (const char* p : kProperties)
      star->image->material->SetFloat(p, -7.0f);
    (star->*op.set)(0.625f);
    for (const char* p : kProperties)
      EXPECT_FLOAT_EQ(star->image->material->GetFloat(p), p == op.property ? 0.625f : -7.0f) << p;
  }
}

// Covers two separate gaps: an image that has no material, then a star that has no image.
TEST(StarControl, WithoutAMaterialOrAnImageTheOperationsDoNothing) {
  Engine engine;
  Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
  const StarsRow row = MakeStarsRow(engine.scene(), &canvas->transform(), 1);
  StarControl* star = row.stars[0];
  // The material goes first, while the image can still be reached through the star to check that
  // no operation created a new one.
  star->image->material.reset();
  for (const Operation& op : kOperations)
    (star->*op.set)(0.5f);
  EXPECT_EQ(star->image->material, nullptr);
  // Nothing is left to read back after this, so the second loop passes simply by returning from
  // each call without a crash.
  star->image.Reset();
  for (const Operation& op : kOperations)
    (star->*op.set)(0.5f);
}

TEST(StarControl, CreateMaterialGivesEveryStarANewMaterialOfTheStarShader) {
  Engine engine;
  Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
  const StarsRow row = MakeStarsRow(engine.scene(), &canvas->transform(), 2);
  // Holding the old material keeps it alive, so a new one cannot be allocated at the same address
  // and the later comparison of pointers stays meaningful.
  const std::shared_ptr<Material> before = row.stars[0]->image->material;
  for (StarControl* star : row.stars) {
    // Clearing the image and setting the request together makes one OnValidate call do both jobs:
    // the image has to be found before it can be given a material.
    star->image.Reset();
    star->createMaterial = true;
    star->OnValidate();
    ASSERT_TRUE(star->image) << "filled from the star's own object";
    EXPECT_EQ(star->image.get(), star->GetComponent<RawImage>());
    EXPECT_FALSE(star->createMaterial) << "the request is cleared";
    ASSERT_NE(star->image->material, nullptr);
    EXPECT_EQ(star->image->material->shader(), star->star);
  }
  EXPECT_NE(row.stars[0]->image->material, before);
  // Differing from the old material is not enough: two stars sharing one new material would pass
  // that check, yet filling one would fill the other.
  EXPECT_NE(row.stars[0]->image->material, row.stars[1]->image->material);
  // Each star is now driven on its own.
  row.stars[0]->SetCompletness(1.0f);
  EXPECT_FLOAT_EQ(row.Completness(1), 0.0f);
}

TEST(StarControl, CreateMaterialWaitsForAStarShader) {
  Engine engine;
  Canvas* canvas = CreateCanvas(engine.scene(), "Canvas");
  const StarsRow row = MakeStarsRow(engine.scene(), &canvas->transform(), 1);
  StarControl* star = row.stars[0];
  const std::shared_ptr<Material> before = star->image->material;
  // With no shader to build from, OnValidate must leave both the request and the current material
  // as they were.
  star->star.reset();
  star->createMaterial = true;
  star->OnValidate();
  EXPECT_TRUE(star->createMaterial) << "kept until a shader is set";
  EXPECT_EQ(star->image->material, before);
}

// Two stars as a designer leaves them: no image set, no material; one asks for its material.
const char* const kStarsScene = R"({
  "objects": [
    {"id": "canvas", "name": "Canvas", "components": [
      {"type": "Canvas", "id": "canvas.canvas", "fields": {}},
      {"type": "RectTransform", "id": "canvas.rect", "fields": {}}]},
    {"id": "a", "name": "Star A", "parent": "canvas", "components": [
      {"type": "RectTransform", "id": "a.rect", "fields": {}},
      {"type": "RawImage", "id": "a.image", "fields": {"material": null}},
      {"type": "StarControl", "id": "a.star", "fields": {
        "star": {"asset": "shaders/star.json"}, "image": null, "createMaterial": true}}]},
    {"id": "b", "name": "Star B", "parent": "canvas", "components": [
      {"type": "RectTransform", "id": "b.rect", "fields": {}},
      {"type": "RawImage", "id": "b.image", "fields": {"material": null}},
      {"type": "StarControl", "id": "b.star", "fields": {
        "star": {"asset": "shaders/star.json"}, "image": null, "createMaterial": true}}]},
    {"id": "c", "name": "Star C", "parent": "canvas", "components": [
      {"type": "RectTransform", "id": "c.rect", "fields": {}},
      {"type": "RawImage", "id": "c.image", "fields": {"material": null}},
      {"type": "StarControl", "id": "c.star", "fields": {
        "star": {"asset": "shaders/star.json"}, "image": null, "createMaterial": false}}]}
  ]
}
)";

// Runs the editing tool on a scene in a fresh directory for each test, since the tool rewrites the
// scene file in place.
class StarControlEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    root = FreshTestDir("tf_star_edit_");
    // The scene names its shader by a path relative to the root, so the shaders have to stand
    // beside the scenes directory.
    fs::copy(fs::path(TF_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::create_directories(root / "scenes");
    // The stream is a temporary, closed at the end of this statement, so the whole scene is on
    // disk before the tool reads it.
    std::ofstream(root / "scenes/stars.json", std::ios::binary) << kStarsScene;
  }
  void TearDown() override { fs::remove_all(root); }
  Json Written() const {
    std::ifstream in(root / "scenes/stars.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
  }
  // Looks a component up by its own id, such as "a.star", across all objects. The result refers
  // into the scene passed in, so the caller must keep that scene in a variable while using it.
  static const Json& Component(const Json& scene, const std::string& id) {
    for (const Json& o : scene["objects"])
      for (const Json& c : o["components"])
        if (c["id"] == id) return c;
    // Static because the function returns a reference, which must outlive the call even when
    // nothing matched.
    static const Json none;
    ADD_FAILURE() << "no component " << id;
    return none;
  }

  fs::path root;
};

TEST_F(StarControlEditTest, TheEditingToolGivesEachAskingStarItsOwnMaterial) {
  const EditToolRun run = RunEditTool(root, {"scenes/stars.json"});
  EXPECT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err.front());
  EXPECT_EQ(run.out, std::vector<std::string>{"updated: scenes/stars.json"});

  const Json scene = Written();
  // Star C is checked here too: its image is filled although it never asked for a material, so the
  // two jobs are independent.
  for (const char* id : {"a", "b", "c"}) {
    SCOPED_TRACE(id);
    const Json& star = Component(scene, std::string(id) + ".star");
    EXPECT_EQ(star["fields"]["image"], std::string(id) + ".image") << "filled from its object";
    EXPECT_EQ(star["fields"]["createMaterial"], false);
  }
  // The whole value is compared, so a saved material holding anything besides its shader reference
  // would fail.
  const Json own = Json::parse(R"({"shader": {"asset": "shaders/star.json"}})");
  EXPECT_EQ(Component(scene, "a.image")["fields"]["material"], own);
  EXPECT_EQ(Component(scene, "b.image")["fields"]["material"], own);
  EXPECT_TRUE(Component(scene, "c.image")["fields"]["material"].is_null()) << "not asked";

  // Loaded, the two stars draw with two materials of the star shader, driven apart.
  Engine engine;
  const AssetStore assets(root);
  const LoadResult loaded = LoadSceneFile(engine.scene(), assets, "scenes/stars.json");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  std::vector<StarControl*> stars = engine.scene().FindObjectsOfType<StarControl>();
  ASSERT_EQ(stars.size(), 3u);
  // Sorting by name means the test does not depend on the order of the search: A and B come first,
  // and C, which has no material, is last and left alone.
  std::sort(stars.begin(), stars.end(),
            [](StarControl* x, StarControl* y) { return x->name() < y->name(); });
  ASSERT_NE(stars[0]->image->material, nullptr);
  ASSERT_NE(stars[1]->image->material, nullptr);
  EXPECT_NE(stars[0]->image->material, stars[1]->image->material);
  EXPECT_EQ(stars[0]->image->material->shader()->path(), "shaders/star.json");
  stars[0]->SetCompletness(1.0f);
  // B still reads 0 after A was set to 1, which shows that loading did not merge two materials
  // with identical saved contents.
  EXPECT_FLOAT_EQ(stars[1]->image->material->GetFloat("_Completness"), 0.0f);

  // A second pass has nothing left to do.
  EXPECT_EQ(RunEditTool(root, {"scenes/stars.json"}).out,
            std::vector<std::string>{"unchanged: scenes/stars.json"});
}

}  // namespace
}  // namespace tf
