// Template references that name an object inside a template file: the file loads once, the
// reference points at the named object, instancing copies that object's subtree, and saving
// writes the reference back as it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

// Gives the tests a component whose single described field is a list of template references, so
// every reference under test is read and written through the ordinary component field path.
struct PartShelf : Component {
  std::vector<TemplateRef> prefabs;
  static void Describe(TypeBuilder<PartShelf>& b) { b.Field("prefabs", &PartShelf::prefabs); }
};

// Pastes the argument unchanged between the brackets of the array, so a caller may pass one JSON
// value or several separated by commas.
std::string Shelf(const std::string& prefabs) {
  return R"({"objects": [{"id": "shelf", "name": "Shelf", "components": [{"type": "PartShelf", )"
         R"("id": "shelf.parts", "fields": {"prefabs": [)" +
         prefabs + "]}}]}]}";
}

class TemplateObjectRefTest : public ::testing::Test {
 protected:
  // Must come before a load, because the text from Shelf names its component type "PartShelf". The
  // fixture is built anew for each test, so the same name is registered again each time.
  TemplateObjectRefTest() { ComponentRegistry::Get().Register<PartShelf>("PartShelf"); }

  AssetStore store{std::filesystem::path(TF_TEST_DATA_DIR) / "scene_data"};
};

TEST_F(TemplateObjectRefTest, AnObjectInsideATemplateIsLoadedInstancedAndSavedBack) {
  Scene scene;
  const std::string text = Shelf(
      R"({"template": "templates/arm_rig.json"},
         {"template": "templates/arm_rig.json", "object": "rig.arm"},
         {"template": "templates/arm_rig.json", "object": "Hand"},
         {"template": "templates/arm_rig.json", "object": "rig.leg"})");
  LoadResult r = LoadSceneText(scene, store, text, "scenes/shelf.json");
  ASSERT_TRUE(r.ok) << r.error;
  // Aliases the component's own vector, so it is usable only while the shelf object lives in the
  // scene.
  const std::vector<TemplateRef>& refs = r.roots[0]->GetComponent<PartShelf>()->prefabs;
  ASSERT_EQ(refs.size(), 4u);
  ASSERT_EQ(scene.templateRoot().children().size(), 1u) << "the file is loaded once";
  SceneObject& rig = *refs[0].get();
  EXPECT_EQ(rig.name(), "Rig");
  ASSERT_NE(refs[1].get(), nullptr);
  EXPECT_EQ(refs[1].get()->name(), "Arm");
  // Parents are compared by address, which holds only if this reference points into the same
  // loaded rig as the first one, not into a second copy.
  EXPECT_EQ(refs[1].get()->transform().parent(), &rig.transform());
  ASSERT_NE(refs[2].get(), nullptr);
  EXPECT_EQ(refs[2].get()->name(), "Hand") << "an object without an id is named by its name";
  EXPECT_EQ(refs[2].get()->transform().parent(), &refs[1].get()->transform());
  ASSERT_NE(refs[3].get(), nullptr);
  EXPECT_EQ(refs[3].get()->name(), "Leg");

  // Instancing the arm copies the arm and its hand, nothing else of the rig.
  SceneObject* arm = scene.Instantiate(*refs[1].get());
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->name(), "Arm(Clone)");
  // The source arm sits under the rig, but its copy is a root, so the local position checked next
  // is also its world position.
  EXPECT_EQ(arm->transform().parent(), nullptr);
  EXPECT_EQ(arm->transform().localPosition(), (Vec3{0.5f, 1, 0}));
  ASSERT_EQ(arm->transform().childCount(), 1);
  EXPECT_EQ(arm->transform().GetChild(0)->object().name(), "Hand");
  EXPECT_EQ(rig.transform().childCount(), 2) << "the template keeps its objects";

  // Saved as given, and the saved text saves to the same bytes again.
  const std::string saved = SaveSceneText(scene, {r.roots[0]});
  // Only the shelf was passed to the save, so it is objects[0] and the arm's clone is not in the
  // text. Comparing parsed values ignores spacing.
  const Json fields = Json::parse(saved)["objects"][0]["components"][0]["fields"]["prefabs"];
  EXPECT_EQ(fields, Json::parse(R"([{"template": "templates/arm_rig.json"},
      {"template": "templates/arm_rig.json", "object": "rig.arm"},
      {"template": "templates/arm_rig.json", "object": "Hand"},
      {"template": "templates/arm_rig.json", "object": "rig.leg"}])"));
  // A separate scene makes the second save depend on what was loaded from the saved text, not on
  // objects still alive in the first scene.
  Scene again(false);
  LoadResult r2 = LoadSceneText(again, store, saved, "scenes/shelf.json");
  ASSERT_TRUE(r2.ok) << r2.error;
  // Compares raw strings, so key order and spacing must also survive the round trip, which the
  // parsed comparison above does not check.
  EXPECT_EQ(SaveSceneText(again, {r2.roots[0]}), saved);
}

// Here the saved form differs from the given one: "object": "rig" names the template's root, so
// the key is dropped and only the path remains.
TEST_F(TemplateObjectRefTest, TheRootNamedByItsIdIsSavedAsTheTemplateItself) {
  Scene scene(false);
  LoadResult r = LoadSceneText(scene, store,
                               Shelf(R"({"template": "templates/arm_rig.json", "object": "rig"})"),
                               "scenes/shelf.json");
  ASSERT_TRUE(r.ok) << r.error;
  const Json saved = Json::parse(SaveSceneText(scene, {r.roots[0]}));
  EXPECT_EQ(saved["objects"][0]["components"][0]["fields"]["prefabs"][0],
            Json::parse(R"({"template": "templates/arm_rig.json"})"));
}

// Compares the whole message in each case, so the file, the place within it and the wording are
// all fixed by this test.
TEST_F(TemplateObjectRefTest, ABadObjectReferenceNamesTheFileAndThePlace) {
  struct Case {
    const char* ref;
    // The tail added to the common prefix: it starts with "/key" when one key is at fault, or with
    // ": " when the reference as a whole is.
    const char* error;
  };
  // The indices are all 0 because Shelf writes one object with one component, and each case
  // supplies a single reference.
  const std::string at = "scenes/shelf.json: /objects/0/components/0/fields/prefabs/0";
  // The last case also names an object, yet its error is at /template: the file has to be read
  // before an object can be looked up in it.
  const Case cases[] = {
      {R"({"template": "templates/arm_rig.json", "object": "rig.tail"})",
       "/object: template \"templates/arm_rig.json\" has no object with id \"rig.tail\""},
      {R"({"template": "templates/arm_rig.json", "object": 3})",
       "/object: expected the id of an object in the template, got a number"},
      {R"({"template": "templates/arm_rig.json", "object": ""})",
       "/object: expected the id of an object in the template, got an empty string"},
      {R"({"template": "templates/arm_rig.json", "objekt": "rig.arm"})",
       "/objekt: unknown key (use template, object)"},
      {R"({"object": "rig.arm"})",
       ": expected {\"template\": \"<path>\"}, {\"template\": \"<path>\", \"object\": \"<id>\"} "
       "or null"},
      {R"({"template": "templates/none.json", "object": "rig.arm"})",
       "/template: cannot read template \"templates/none.json\": file not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    // A new scene for each case keeps the check for empty roots independent of the cases before
    // it.
    Scene scene;
    LoadResult r = LoadSceneText(scene, store, Shelf(c.ref), "scenes/shelf.json");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, at + c.error);
    EXPECT_TRUE(scene.roots().empty()) << "nothing of the failed load is left";
  }
}

}  // namespace
}  // namespace tf
