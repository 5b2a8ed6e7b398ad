// The shop and the switchboard in scene data: the names designers write, and the editing
// tool's refresh of the shelf list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "engine/data/SceneEdit.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Scene.h"
#include "shop/ToyShop.h"
#include "ui/GUIManager.h"
#include "ui/PanelMoney.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Writes a small scene to a scratch folder, runs the editing tool's validation over the file, then
// loads it back into a scene. Validation has to save its result: the set refresh flag turns the
// list of shelf objects into shelf entries and is cleared again, so a second pass over the same
// path finds nothing to do. The load also shows that references written as ids resolve to live
// objects and components.
constexpr const char* kShopScene = R"({
  "objects": [
    {"id": "shelf.robot", "name": "ShelfRobot", "position": [2, 1, 0]},
    {"id": "shelf.car", "name": "ShelfCar", "position": [-2, 1, 0]},
    {"id": "shop", "name": "Shop", "components": [
      {"type": "ToyShop", "id": "shop.toyShop", "fields": {
        "shelfObjects": ["shelf.robot", "shelf.car"],
        "defaultOffset": [0, 0.5, 0],
        "refresh": true,
        "totalMoney": 15
      }}
    ]},
    {"id": "gui", "name": "GUI", "components": [
      {"type": "GUIManager", "id": "gui.manager", "fields": {"panelMoney": "money.panel"}}
    ]},
    {"id": "money", "name": "PanelMoney", "components": [
      {"type": "PanelMoney", "id": "money.panel"}
    ]}
  ]
})";

class ToyShopSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    root = fs::temp_directory_path() / "tf_toy_shop_scene";
    // The folder has the same name on each run, so one left by a run that ended before TearDown is
    // emptied first.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(root / "scenes/shop.json", std::ios::binary) << kShopScene;
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ToyShopSceneTest, RefreshInTheEditingToolWritesOneShelfEntryPerShelfObject) {
  AssetStore store(root);
  EditResult edit = ValidateSceneFile(store, "scenes/shop.json");
  ASSERT_TRUE(edit.ok) << edit.error;
  EXPECT_TRUE(edit.changed);

  Scene scene(false);
  LoadResult r = LoadSceneFile(scene, store, "scenes/shop.json");
  ASSERT_TRUE(r.ok) << r.error;
  ToyShop* shop = scene.Find("Shop")->GetComponent<ToyShop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->refresh);
  EXPECT_EQ(shop->totalMoney, 15);
  ASSERT_EQ(shop->shelfData.size(), 2u);
  // The key is the object's name less its first five characters: "ShelfRobot" gives "Robot".
  EXPECT_EQ(shop->shelfData[0].name, "Robot");
  EXPECT_EQ(shop->shelfData[0].shelf.get(), &scene.Find("ShelfRobot")->transform());
  EXPECT_EQ(shop->shelfData[1].name, "Car");
  EXPECT_EQ(shop->shelfData[1].offset, (Vec3{0.0f, 0.5f, 0.0f}));

  GUIManager* gui = scene.Find("GUI")->GetComponent<GUIManager>();
  ASSERT_NE(gui, nullptr);
  // The scene data names the component's id, "money.panel", not that of its object, "money".
  EXPECT_EQ(gui->panelMoney.get(), scene.Find("PanelMoney")->GetComponent<PanelMoney>());

  EditResult again = ValidateSceneFile(store, "scenes/shop.json");
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_FALSE(again.changed) << "with the flag cleared the tool changes nothing more";
}

}  // namespace
}  // namespace tf
