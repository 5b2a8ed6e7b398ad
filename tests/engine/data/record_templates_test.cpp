// Data records that name templates (a level's frames): the templates load into the scene that
// asked for the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"

namespace tf {
namespace {

// Builds a small data folder on disk, then loads a scene whose StageHolder names a level record,
// which in turn names template files in its frames. One test checks that each frame becomes an
// inactive object under the template root of the scene that asked, with a separate record for each
// scene. The other checks that a missing template fails the load and leaves the scene empty. Types
// must be registered and the files written before any load, so the fixture's constructor does
// both.
struct StageList {
  std::vector<TemplateRef> frames;
  int money = 0;
  static void Describe(TypeBuilder<StageList>& b) {
    b.Field("frames", &StageList::frames).Field("money", &StageList::money);
  }
};

struct StageHolder : Component {
  RecordRef<StageList> level;
  static void Describe(TypeBuilder<StageHolder>& b) { b.Field("level", &StageHolder::level); }
};

class RecordTemplatesTest : public ::testing::Test {
 protected:
  RecordTemplatesTest() {
    ComponentRegistry::Get().Register<StageHolder>("StageHolder");
    RecordRegistry::Get().Register<StageList>("StageList");
    std::filesystem::create_directories(root / "levels");
    std::filesystem::create_directories(root / "templates");
    Write("templates/frame.json", R"({"objects": [{"id": "f", "name": "Frame"}]})");
    Write("levels/one.json",
          R"({"type": "StageList", "fields": {"frames": [{"template": "templates/frame.json"}],
              "money": 5}})");
    Write("levels/broken.json",
          R"({"type": "StageList", "fields": {"frames": [{"template": "templates/none.json"}]}})");
  }
  ~RecordTemplatesTest() override { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // reads it. It creates no folders, so the constructor makes them first.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  static std::string Holder(const std::string& level) {
    return R"({"objects": [{"id": "gm", "name": "Flow", "components": [{"type": "StageHolder",
              "id": "gm.h", "fields": {"level": {"record": ")" +
           level + R"("}}}]}]})";
  }

  // The process id keeps test processes running at the same time out of each other's folder. It
  // must be declared before the store, which is built from it.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("toyforge_records_" + std::to_string(::getpid()));
  AssetStore store{root};
};

TEST_F(RecordTemplatesTest, ALevelRecordsFramesAreTemplatesOfTheLoadingScene) {
  Scene scene;
  // The scene text is passed in directly; no scenes/s.json is ever written.
  LoadResult r = LoadSceneText(scene, store, Holder("levels/one.json"), "scenes/s.json");
  ASSERT_TRUE(r.ok) << r.error;
  const auto& level = r.roots[0]->GetComponent<StageHolder>()->level;
  ASSERT_TRUE(level);
  ASSERT_EQ(level->frames.size(), 1u);
  SceneObject* frame = level->frames[0].get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->name(), "Frame");
  EXPECT_EQ(frame->transform().parent(), &scene.templateRoot());
  EXPECT_FALSE(frame->activeInHierarchy());

  // A second scene gets its own copy of the record, whose templates live in that scene.
  Scene other;
  LoadResult r2 = LoadSceneText(other, store, Holder("levels/one.json"), "scenes/s.json");
  ASSERT_TRUE(r2.ok) << r2.error;
  const auto& level2 = r2.roots[0]->GetComponent<StageHolder>()->level;
  EXPECT_NE(level2.get(), level.get());
  EXPECT_EQ(&level2->frames[0].get()->scene(), &other);
}

TEST_F(RecordTemplatesTest, AMissingTemplateInARecordNamesTheRecordFile) {
  Scene scene;
  LoadResult r = LoadSceneText(scene, store, Holder("levels/broken.json"), "scenes/s.json");
  EXPECT_FALSE(r.ok);
  // Finding the prefix at position 0 means the message starts with it: the record's path, then the
  // position of the first frame inside it.
  EXPECT_EQ(r.error.rfind("levels/broken.json: /fields/frames/0", 0), 0u) << r.error;
  EXPECT_NE(r.error.find("templates/none.json"), std::string::npos) << r.error;
  EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
}  // namespace tf
