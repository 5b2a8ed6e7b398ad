// Level records as a designer writes them: the stage flags by name or as a mask, every stage
// when the flags are left out, and a clear refusal for a misspelt stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registration.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"

namespace tf {
namespace {

using Stage = LevelData::Stage;

class LevelDataTest : public ::testing::Test {
 protected:
  LevelDataTest() {
    RegisterAllComponents();
    root = std::filesystem::temp_directory_path() /
           ("tf_level_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "levels");
  }
  ~LevelDataTest() override { std::filesystem::remove_all(root); }

  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  static std::string Record(const std::string& fields) {
    return R"({"type": "LevelData", "fields": )" + fields + "}";
  }
  // A scene whose game manager lists the given level files.
  static std::string SceneWith(const std::string& levelPaths) {
    return R"({"objects": [{"id": "game", "name": "Game", "components": [)"
           R"({"type": "GameManager", "id": "game.gm", "fields": {"levels": [)" +
           levelPaths + "]}}]}]}";
  }

  std::filesystem::path root;
  Engine engine;
};

TEST_F(LevelDataTest, StagesAreReadByNameOrAsAMaskAndDefaultToEveryStage) {
  struct Case {
    const char* file;
    const char* fields;
    int32_t stages;
  };
  const Case cases[] = {
      {"levels/names.json", R"({"stages": ["Unpack", "Paint"], "moneyAdd": 3})", 1 | 4},
      {"levels/none.json", R"({"stages": []})", 0},
      {"levels/zero.json", R"({"stages": 0})", 0},
      {"levels/all.json", R"({"stages": -1})", -1},
      {"levels/unset.json", R"({"incomePerSec": 2})", -1},
  };
  std::string paths;
  for (const Case& c : cases) {
    Write(c.file, Record(c.fields));
    paths += std::string(paths.empty() ? "" : ", ") + R"({"record": ")" + c.file + R"("})";
  }
  AssetStore assets(root);
  const LoadResult r = LoadSceneText(engine.scene(), assets, SceneWith(paths), "levels.json");
  ASSERT_TRUE(r) << r.error;
  auto* gm = r.roots.at(0)->GetComponent<GameManager>();
  ASSERT_EQ(gm->levels.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(gm->levels[i]) << cases[i].file;
    EXPECT_EQ(static_cast<int32_t>(gm->levels[i]->stages), cases[i].stages) << cases[i].file;
  }
  EXPECT_EQ(gm->levels[0]->moneyAdd, 3);
  EXPECT_TRUE(gm->levels[4]->Has(Stage::Assemble));
}

TEST_F(LevelDataTest, MisspeltStageIsRefusedNamingTheFileAndThePlace) {
  Write("levels/bad.json", Record(R"({"stages": ["Unpack", "Paintt"]})"));
  AssetStore assets(root);
  const LoadResult r = LoadSceneText(engine.scene(), assets,
                                     SceneWith(R"({"record": "levels/bad.json"})"), "bad.json");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find("levels/bad.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("/stages/1"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Paintt"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace tf
