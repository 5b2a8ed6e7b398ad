// Level records as a designer writes them: the stage flags by name or as a mask, every stage
// when the flags are left out, a clear refusal for a misspelt stage, and the flags written back
// the way they are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registration.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"

namespace tf {
namespace {

using Stage = LevelData::Stage;

// Each test gets its own Engine and its own directory on disk, so records go through the same file
// loading as a real scene: Write stores a record, SceneWith lists it, and LoadSceneText resolves
// it against an AssetStore rooted there.
class LevelDataTest : public ::testing::Test {
 protected:
  LevelDataTest() {
    RegisterAllComponents();
    // The test name keeps the tests of this fixture out of each other's files, even when they run
    // in parallel processes.
    root = std::filesystem::temp_directory_path() /
           ("tf_level_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "levels");
  }
  // This also runs after a failed ASSERT, which only returns from the test body.
  ~LevelDataTest() override { std::filesystem::remove_all(root); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it. Writing a path again replaces its content.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // The argument goes in unquoted, so it must be a complete JSON object, braces included.
  static std::string Record(const std::string& fields) {
    return R"({"type": "LevelData", "fields": )" + fields + "}";
  }
  // A scene whose game manager lists the given level files.
  static std::string SceneWith(const std::string& levelPaths) {
    // The argument lands inside the array brackets, so it must be comma-separated {"record":
    // "path"} objects, not bare paths.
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
  // Unpack is 1, Assemble 2 and Paint 4, so the two names give 5. An empty list means no stage,
  // while a missing field means -1, every bit set.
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
  // The levels keep the order of the list, so index i pairs each one with its case; the size check
  // above makes the indexing valid.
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
  // The index counts from zero, so 1 is the second name.
  EXPECT_NE(r.error.find("/stages/1"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Paintt"), std::string::npos) << r.error;
}

TEST_F(LevelDataTest, EachBadStagesValueGetsItsOwnMessage) {
  struct Case {
    const char* stages;
    const char* error;
  };
  // A number is accepted as the whole mask but not inside the array, 1.5 fails as a non-integer,
  // and 4294967296 is 2^32, too large for 32 bits.
  const Case cases[] = {
      {R"(["Unpack", "Paintt"])",
       "/fields/stages/1: expected one of the stage names Unpack, Assemble, Paint, got "
       "\"Paintt\""},
      {R"([4])",
       "/fields/stages/0: expected one of the stage names Unpack, Assemble, Paint, got a "
       "number"},
      {R"("Paint")",
       "/fields/stages: expected an array of stage names or an integer, got a string"},
      {R"(1.5)", "/fields/stages: expected an array of stage names or an integer, got a number"},
      {R"(4294967296)", "/fields/stages: integer out of range"},
  };
  for (const Case& c : cases) {
    Write("levels/bad.json", Record(std::string(R"({"stages": )") + c.stages + "}"));
    // Every case rewrites the same file, so a new store ensures that nothing held from the
    // previous case can answer.
    AssetStore assets(root);
    const LoadResult r = LoadSceneText(engine.scene(), assets,
                                       SceneWith(R"({"record": "levels/bad.json"})"), "bad.json");
    ASSERT_FALSE(r) << c.stages;
    // The whole message is compared, so a change of wording in the loader must be repeated in the
    // table.
    EXPECT_EQ(r.error, std::string("levels/bad.json: ") + c.error) << c.stages;
  }
}

TEST_F(LevelDataTest, StagesAreWrittenByNameUnlessABitHasNone) {
  const RecordType* type = RecordRegistry::Get().Find("LevelData");
  ASSERT_NE(type, nullptr);
  struct Case {
    int32_t stages;
    const char* written;
  };
  // One unnamed bit turns the whole mask into a number: 8 | 1 is written as 9, although bit 1
  // alone has a name.
  const Case cases[] = {
      {1 | 4, R"("stages": ["Unpack", "Paint"])"},
      {2, R"("stages": ["Assemble"])"},
      {0, R"("stages": [])"},
      {-1, R"("stages": -1)"},
      {8 | 1, R"("stages": 9)"},
  };
  for (const Case& c : cases) {
    LevelData level;
    level.stages = static_cast<Stage>(c.stages);
    const std::string text = SaveRecordText(*type, &level);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tf
