// toyforge-edit on data records: a parts layout's request flags are honoured and cleared and the
// file is rewritten once, a layout the assembly stage could never finish is warned about by
// part name, a failed step refuses the file, a file of no known kind is named as such, and the
// game's own records pass unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/EditTool.h"
#include "engine/render/Shader.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TF_TEST_DATA_DIR) / "assembly";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// An assets folder holding the layout fixtures (or the game's assets) and the built-in shaders
// the tool's GL device loads.
class EditRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestDir("tf_edit_records_");
    fs::copy(fs::path(TF_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::copy(kFixture, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root / rel, std::ios::binary) << text;
  }

  fs::path root;
};

std::string Warning(const std::string& file, const std::string& problem) {
  return file + ": warning: The assembly stage can never finish this layout: " + problem;
}

TEST_F(EditRecordsTest, BuildAndUpdateFlagsFillTheLayoutClearThemselvesAndRewriteItOnce) {
  const std::string file = "layouts/toy_new.json";
  EditToolRun first = RunEditTool(root, {file});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, std::vector<std::string>{"updated: " + file});
  // Freshly built parts have no parents yet: the designer is told which ones.
  std::vector<std::string> warnings;
  for (const char* name : {"Body", "Wheel", "Head", "Hat"})
    warnings.push_back(Warning(file, std::string("\"") + name +
                                         "\" has no parents: only the root \"Base\" may have "
                                         "none, so it can never be attached"));
  EXPECT_EQ(first.err, warnings);
  // Every part of the model template (its camera child left out), each naming its object
  // inside the template file; the graph, the registry; the flags cleared.
  const std::string written = Read(root / file);
  EXPECT_EQ(written, Read(kFixture / "expected/toy_new_built.json"));

  const auto stamp = fs::last_write_time(root / file);
  EditToolRun second = RunEditTool(root, {file});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, std::vector<std::string>{"unchanged: " + file});
  EXPECT_EQ(Read(root / file), written);
  EXPECT_EQ(fs::last_write_time(root / file), stamp) << "not written again";
}

TEST_F(EditRecordsTest, AnUpdateResolvesHandSetParentsWithoutWarnings) {
  const std::string file = "layouts/toy_named.json";
  EditToolRun first = RunEditTool(root, {file});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, std::vector<std::string>{"updated: " + file});
  EXPECT_TRUE(first.err.empty()) << first.err.front();
  EXPECT_EQ(Read(root / file), Read(kFixture / "expected/toy_named_graphed.json"));
  EXPECT_EQ(RunEditTool(root, {file}).out, std::vector<std::string>{"unchanged: " + file});
}

TEST_F(EditRecordsTest, ALayoutThatCouldNeverBeFinishedIsWarnedAboutByPartName) {
  // Head names no parent; the hat sits on the head only.
  const std::string file = "layouts/toy_stuck.json";
  EditToolRun run = RunEditTool(root, {file});
  EXPECT_EQ(run.status, 0) << "a warning does not fail the file";
  EXPECT_EQ(run.out, std::vector<std::string>{"updated: " + file});
  EXPECT_EQ(run.err, (std::vector<std::string>{
                         Warning(file,
                                 "\"Head\" has no parents: only the root \"Base\" may have none, "
                                 "so it can never be attached"),
                         Warning(file,
                                 "\"Hat\" is joined to the root \"Base\" by no chain of parents, "
                                 "so it can never be attached"),
                     }));
}

TEST_F(EditRecordsTest, AStepThatStopsWithAnErrorFailsTheFileAndLeavesItUnwritten) {
  const std::string file = "layouts/toy_misspelt.json";
  const std::string before = Read(root / file);
  EditToolRun run = RunEditTool(root, {file});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err,
            std::vector<std::string>{file + ": UpdateGraph: parts[4] (\"Hat\") names the parent "
                                            "\"Haed\", which is no part's name"});
  EXPECT_EQ(Read(root / file), before);
}

TEST_F(EditRecordsTest, AFileOfNoKnownKindIsNamedPlainly) {
  struct Case {
    const char* text;
    const char* error;  // after "FILE: "
  };
  const Case cases[] = {
      {R"({"fields": {}})",
       "not a scene, template or data record (expected \"objects\" or \"type\")"},
      {R"([1, 2])", "not a scene, template or data record (expected \"objects\" or \"type\")"},
      {R"({"type": 3})", "/type: expected the record type's name, got a number"},
      {R"({"type": "LevelDat", "fields": {}})", "/type: unknown record type \"LevelDat\" (known: "},
      {R"({"type": "LevelData", "fields": {"money": 1}})", "/fields/money: unknown field"},
      {R"({"type": "LevelData", "extra": 1})", "/extra: unknown key"},
      {"{\"type\": ", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("odd.json", c.text);
    EditToolRun run = RunEditTool(root, {"odd.json"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_TRUE(run.err[0].starts_with(std::string("odd.json: ") + c.error)) << run.err[0];
    EXPECT_EQ(Read(root / "odd.json"), c.text);
  }
}

TEST_F(EditRecordsTest, TheGamesRecordsPassUnchanged) {
  fs::copy(TF_ASSETS_DIR, root, fs::copy_options::recursive | fs::copy_options::skip_existing);
  std::vector<std::string> files;
  for (const char* dir : {"levels", "settings"})
    for (const auto& e : fs::directory_iterator(root / dir))
      files.push_back(std::string(dir) + "/" + e.path().filename().string());
  ASSERT_FALSE(files.empty());
  EditToolRun run = RunEditTool(root, files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty()) << run.err.front();
  for (const std::string& line : run.out)
    EXPECT_TRUE(line.starts_with("unchanged: ")) << line;
  EXPECT_EQ(run.out.size(), files.size());
}

}  // namespace
}  // namespace tf
