// The editing tool's pass: files whose validation changes nothing stay byte-identical; files
// whose components fill references or honour request flags are rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/FileSizeLimit.h"
#include "core/Log.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneEdit.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/types/Json.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Runs ValidateSceneFile and ValidateDataFile on files in a throwaway folder and compares what is
// on disk before and after. The small components and records declared first supply the changes a
// validation step can make: a filled reference, a flag that is honoured and cleared, a logged
// warning or error. The fixture gives a test its own folder with one scene copied from the test
// data, and resets the shared layer table before and after. Where a rewrite succeeds, a second
// pass must report no change. The last two tests leave validation aside and check how AssetStore
// treats paths.
struct EditPartner : Component {};

// Fills its partner when empty; a set refresh flag doubles size once and is cleared.
struct EditFiller : Component {
  Ref<EditPartner> partner;
  bool refresh = false;
  float size = 1.0f;
  void OnValidate() override {
    // The guard keeps a reference that is already set, so a second pass finds nothing to fill and
    // the file settles.
    if (!partner) partner = GetComponent<EditPartner>();
    // Clearing the flag in the same step makes the doubling happen once: a size of 2 with the flag
    // set becomes 4, and the next run leaves 4 alone.
    if (refresh) {
      size *= 2.0f;
      refresh = false;
    }
  }
  // Fails the test if it ever runs. This also covers the first test's own LoadSceneFile into
  // Scene(false), which must not wake the component either.
  void Awake() override { ADD_FAILURE() << "the editing tool runs no play hooks"; }
  static void Describe(TypeBuilder<EditFiller>& b) {
    b.Field("partner", &EditFiller::partner)
        .Field("refresh", &EditFiller::refresh)
        .Field("size", &EditFiller::size);
  }
};

// Holds a template the scene instances.
struct EditSpawner : Component {
  TemplateRef prefab;
  static void Describe(TypeBuilder<EditSpawner>& b) { b.Field("prefab", &EditSpawner::prefab); }
};

// A record with a validation step: a set refresh flag doubles count and is cleared; a negative
// count is an error, a zero count a warning.
struct EditTally {
  int count = 1;
  bool refresh = false;
  void OnValidate() {
    // The step returns nothing, so logging is how it reports: a logged error makes the whole pass
    // fail, while a warning is only passed on in the result.
    if (count < 0) Log::Error("count below zero");
    if (count == 0) Log::Warning("count is zero");
    // Still runs after an error: a count of -1 with the flag set becomes -2 in memory, but the
    // failed pass keeps that out of the file.
    if (refresh) {
      refresh = false;
      count *= 2;
    }
  }
  static void Describe(TypeBuilder<EditTally>& b) {
    b.Field("count", &EditTally::count).Field("refresh", &EditTally::refresh);
  }
};

// The same fields without a validation step.
struct EditPlainTally {
  int count = 1;
  // Nothing reads this flag, so it must come back from a pass still true, with count unchanged.
  bool refresh = false;
  static void Describe(TypeBuilder<EditPlainTally>& b) {
    b.Field("count", &EditPlainTally::count).Field("refresh", &EditPlainTally::refresh);
  }
};

std::string ReadFile(const fs::path& p) {
  // Binary mode stops line endings from being translated, so the comparisons below are of the
  // exact bytes.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SceneEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registries are shared by the whole process and SetUp runs before each test, so Register
    // has to accept the same name again.
    ComponentRegistry::Get().Register<EditFiller>("EditFiller");
    ComponentRegistry::Get().Register<EditPartner>("EditPartner");
    ComponentRegistry::Get().Register<EditSpawner>("EditSpawner");
    RecordRegistry::Get().Register<EditTally>("EditTally");
    RecordRegistry::Get().Register<EditPlainTally>("EditPlainTally");
    Layers::ResetUserLayers();
    root = FreshTestDir("tf_edit_");
    fs::create_directories(root / "scenes");
    // A copy is validated because the pass rewrites files in place; the test data itself must stay
    // as it is.
    fs::copy_file(source / "needs_fill.json", root / "scenes/level.json");
  }
  void TearDown() override {
    fs::remove_all(root);
    Layers::ResetUserLayers();
  }

  const fs::path source = fs::path(TF_TEST_DATA_DIR) / "scene_data/edit";
  fs::path root;
};

TEST_F(SceneEditTest, ValidationRewritesAChangedFileThenLeavesItAlone) {
  AssetStore store(root);
  EditResult first = ValidateSceneFile(store, "scenes/level.json");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(first.changed);
  const std::string written = ReadFile(root / "scenes/level.json");
  EXPECT_EQ(written, ReadFile(source / "filled.json"));

  // The written file reads back with the filled reference and the cleared flag.
  Scene scene(false);
  LoadResult r = LoadSceneFile(scene, store, "scenes/level.json");
  ASSERT_TRUE(r.ok) << r.error;
  auto* filler = r.roots[0]->GetComponent<EditFiller>();
  EXPECT_EQ(filler->partner.get(), r.roots[0]->GetComponent<EditPartner>());
  EXPECT_FALSE(filler->refresh);
  EXPECT_EQ(filler->size, 4.0f);

  // Taken after the first pass and before the second. Equal bytes alone would not show a needless
  // rewrite of the same text; the unchanged time does.
  const auto stamp = fs::last_write_time(root / "scenes/level.json");
  EditResult second = ValidateSceneFile(store, "scenes/level.json");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_FALSE(second.changed);
  EXPECT_EQ(ReadFile(root / "scenes/level.json"), written);
  EXPECT_EQ(fs::last_write_time(root / "scenes/level.json"), stamp) << "not written again";
}

TEST_F(SceneEditTest, ARecordsValidationStepRunsAndItsFileIsRewrittenCanonically) {
  fs::create_directories(root / "records");
  struct Case {
    const char* type;
    const char* fields;
    bool ok, changed;
    const char* written;  // the file afterwards: its fields
    std::vector<std::string> log;
  };
  // The result can be "changed" without any validation step: EditPlainTally keeps its values but
  // its compact text is rewritten in canonical form. In the zero case the missing refresh field is
  // also written out, as false.
  const Case cases[] = {
      {"EditTally",
       R"({"count": 3, "refresh": true})",
       true,
       true,
       R"({"count": 6, "refresh": false})",
       {}},
      {"EditTally",
       R"({"count": 0})",
       true,
       true,
       R"({"count": 0, "refresh": false})",
       {"count is zero"}},
      {"EditPlainTally",
       R"({"count": 3, "refresh": true})",
       true,
       true,
       R"({"count": 3, "refresh": true})",
       {}},
      {"EditTally",
       R"({"count": -1, "refresh": true})",
       false,
       false,
       nullptr,
       {"count below zero"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.fields);
    const std::string text =
        std::string(R"({"type": ")") + c.type + R"(", "fields": )" + c.fields + "}";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // pass reads it. Opening it also empties the file left by the previous case.
    std::ofstream(root / "records/tally.json", std::ios::binary) << text;
    AssetStore store(root);
    EditResult r = ValidateDataFile(store, "records/tally.json");
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.changed, c.changed);
    std::vector<std::string> logged;
    for (const LogLine& line : r.log)
      logged.push_back(line.text);
    EXPECT_EQ(logged, c.log);
    const std::string after = ReadFile(root / "records/tally.json");
    // A null here marks the failing case. It must leave the loop body before the comparison below,
    // which would build a string from the null pointer.
    if (!c.written) {
      EXPECT_EQ(r.error, "records/tally.json: count below zero");
      EXPECT_EQ(after, text) << "a failed step leaves the file unwritten";
      continue;
    }
    // Compared as parsed JSON, so the table need not spell out the canonical spacing.
    EXPECT_EQ(Json::parse(after), Json::parse(std::string(R"({"type": ")") + c.type +
                                              R"(", "fields": )" + c.written + "}"));
    // The written text is canonical: a second pass leaves it byte for byte.
    EditResult again = ValidateDataFile(store, "records/tally.json");
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(ReadFile(root / "records/tally.json"), after);
  }
}

TEST_F(SceneEditTest, ABadFileIsReportedAndLeftUntouched) {
  const std::string bad =
      "{\"objects\": [{\"id\": \"x\", \"components\": [{\"type\": \"Nope\"}]}]}";
  std::ofstream(root / "scenes/bad.json", std::ios::binary) << bad;
  AssetStore store(root);
  EditResult r = ValidateSceneFile(store, "scenes/bad.json");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error,
            "scenes/bad.json: /objects/0/components/0/type: unknown component type \"Nope\"");
  // The file holds an unknown component type, so it cannot be loaded and there is nothing valid to
  // write back.
  EXPECT_EQ(ReadFile(root / "scenes/bad.json"), bad);
}

TEST_F(SceneEditTest, ARewriteThatCannotBeFinishedKeepsTheOriginalAndFails) {
  const std::string before = ReadFile(root / "scenes/level.json");
  AssetStore store(root);
  EditResult r;
  {
    // The limit lives only in this inner block, around the pass itself. The result is declared
    // outside so that it can be checked once the limit is gone.
    FileSizeLimit full(16);  // far less than the validated text
    r = ValidateSceneFile(store, "scenes/level.json");
  }
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "scenes/level.json: cannot write the file: File too large");
  EXPECT_EQ(ReadFile(root / "scenes/level.json"), before);
  // SetUp puts one file in this folder, so a count of 1 means the failed write left nothing beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "scenes"), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

TEST_F(SceneEditTest, DeclaredLayersSurviveARewriteAndTheFileLoadsAgain) {
  // "Glow" is used only by the template; "Spare" by nothing.
  fs::create_directories(root / "templates");
  std::ofstream(root / "templates/halo.json")
      << R"({"objects": [{"id": "halo", "layer": "Glow"}]})";
  std::ofstream(root / "scenes/lit.json")
      << R"({"layers": {"9": "Glow", "12": "Spare"}, "objects": [{"id": "spawner",)"
         R"( "components": [{"type": "EditSpawner", "fields": {"prefab": {"template": )"
         R"("templates/halo.json"}}}]}]})";
  AssetStore store(root);
  for (int pass = 0; pass < 2; ++pass) {
    // Forgets the names the previous pass declared, so the second pass depends on the layer table
    // the first one wrote into the file.
    Layers::ResetUserLayers();
    EditResult r = ValidateSceneFile(store, "scenes/lit.json");
    ASSERT_TRUE(r.ok) << "pass " << pass << ": " << r.error;
    EXPECT_EQ(r.changed, pass == 0);
  }
  const std::string text = ReadFile(root / "scenes/lit.json");
  EXPECT_NE(text.find("\"9\": \"Glow\""), std::string::npos) << text;
  // No object refers to "Spare", so a load would succeed without it; only looking at the text
  // shows that it was kept.
  EXPECT_NE(text.find("\"12\": \"Spare\""), std::string::npos) << text;
}

// Relative paths are taken from the assets folder, and ".." is folded before the check:
// "scenes/../scenes/level.json" stays inside and is accepted, while "../level.json" climbs out and
// is refused.
TEST_F(SceneEditTest, CommandLinePathsMustLieInsideTheAssetsFolder) {
  AssetStore store(root);
  struct Case {
    fs::path given;
    bool ok;
    std::string rel;
  } cases[] = {
      {"scenes/level.json", true, "scenes/level.json"},
      {root / "scenes/level.json", true, "scenes/level.json"},
      {root / "scenes/../scenes/level.json", true, "scenes/level.json"},
      {fs::temp_directory_path() / "elsewhere.json", false, ""},
      {"../level.json", false, ""},
  };
  for (const Case& c : cases) {
    std::string rel, error;
    EXPECT_EQ(store.ToRelative(c.given, rel, error), c.ok) << c.given << ": " << error;
    if (c.ok) {
      EXPECT_EQ(rel, c.rel);
    }
  }
}

TEST_F(SceneEditTest, ALinkOutOfTheAssetsFolderIsRefused) {
  // A sibling of the test folder, so the link's target is truly outside. The path asked for
  // contains no "..", which means only following the link can reveal that it leaves.
  const fs::path outside = root.string() + "_outside";
  fs::create_directories(outside);
  std::ofstream(outside / "secret.json") << "{\"objects\": []}";
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, so a system that cannot make
  // links skips the test.
  fs::create_directory_symlink(outside, root / "linked", ec);
  if (ec) GTEST_SKIP() << "no symlinks here";
  AssetStore store(root);
  std::string text, error;
  EXPECT_FALSE(store.ReadText("linked/secret.json", text, error));
  EXPECT_EQ(error, "the path leaves the assets folder");
  // TearDown removes only root, and remove_all deletes a link without following it, so this folder
  // has to be removed here.
  fs::remove_all(outside);
}

}  // namespace
}  // namespace tf
