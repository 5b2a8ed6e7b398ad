// toyforge-edit on data records: a parts layout's request flags are honoured and cleared and the
// file is rewritten once, a layout the assembly stage could never finish is warned about by
// part name, a failed step refuses the file, a file of no known kind is named as such, and the
// game's own records pass unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/EditTool.h"
#include "app/game/GameRunner.h"
#include "core/Log.h"
#include "engine/render/Shader.h"
#include "engine/types/Json.h"
#include "flow/GameManager.h"
#include "levels/LevelData.h"
#include "support/GameStatics.h"
#include "support/TestDir.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Expected results are read from this source folder, not from the copy each test works on, so a
// tool run inside the test folder cannot change what it is compared with.
const fs::path kFixture = fs::path(TF_TEST_DATA_DIR) / "assembly";

// Reads in binary mode, so comparisons made with the result are byte for byte, line endings
// included. A file that cannot be opened gives an empty string and no failure here.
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
  // Each test edits its own copy, because the tool rewrites files in place. The shader copy has no
  // overwrite option and throws if a destination file exists, so it has to come before anything
  // else fills that folder.
  void SetUp() override {
    root = FreshTestDir("tf_edit_records_");
    fs::copy(fs::path(TF_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::copy(kFixture, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(root); }
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the next tool run reads it. An existing file is replaced; a missing parent folder is
  // not created, so `rel` must name a folder the test already has.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root / rel, std::ios::binary) << text;
  }

  // The assets root given to the tool. File names in the tests are relative to it and appear in
  // that form in the tool's output.
  fs::path root;
};

// Builds the whole expected line. The tests compare it for equality, so a change to the tool's
// wording or punctuation has to be repeated here.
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
  // The vector comparison below also fixes the order of the warnings. "Base" is left out because
  // the root is the one part allowed to have no parents.
  for (const char* name : {"Body", "Wheel", "Head", "Hat"})
    warnings.push_back(Warning(file, std::string("\"") + name +
                                         "\" has no parents: only the root \"Base\" may have "
                                         "none, so it can never be attached"));
  EXPECT_EQ(first.err, warnings);
  // Every part of the model template (its camera child left out), each naming its object
  // inside the template file; the graph, the registry; the flags cleared.
  const std::string written = Read(root / file);
  // Compared as text rather than as parsed JSON, so key order, indentation and number formatting
  // count too.
  EXPECT_EQ(written, Read(kFixture / "expected/toy_new_built.json"));

  // Taken after the first run and before the second. Equal text alone would not reveal a rewrite
  // with the same bytes; the time stamp is there to catch that.
  const auto stamp = fs::last_write_time(root / file);
  // The first run cleared the request flags in the file, so the same command now finds nothing to
  // do and must report the file as unchanged.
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
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(first.err.empty()) << first.err.front();
  EXPECT_EQ(Read(root / file), Read(kFixture / "expected/toy_named_graphed.json"));
  // A second pass over the resolved layout must be a no-op, which shows that the update settles
  // after one run.
  EXPECT_EQ(RunEditTool(root, {file}).out, std::vector<std::string>{"unchanged: " + file});
}

TEST_F(EditRecordsTest, ALayoutThatCouldNeverBeFinishedIsWarnedAboutByPartName) {
  // Head names no parent; the hat sits on the head only.
  const std::string file = "layouts/toy_stuck.json";
  // The two parts fail for different reasons: Head has an empty parent list, while Hat has a
  // parent but following it leads to Head and stops there, never reaching Base. Each reason has
  // its own message.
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
  // Saved before the run, since the tool works on this very file and the fixture has no separate
  // expected copy for a refused layout.
  const std::string before = Read(root / file);
  EditToolRun run = RunEditTool(root, {file});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  // The index counts from zero, so parts[4] is the fifth part. Comparing the whole vector also
  // shows that the failed step adds no warnings after its error.
  EXPECT_EQ(run.err,
            std::vector<std::string>{file + ": UpdateGraph: parts[4] (\"Hat\") names the parent "
                                            "\"Haed\", which is no part's name"});
  EXPECT_EQ(Read(root / file), before);
}

TEST_F(EditRecordsTest, AFileOfNoKnownKindIsNamedPlainly) {
  struct Case {
    std::string text;
    std::string error;  // after "FILE: "
  };
  // The last text nests too deeply. Its prefix is 43 characters long and opens two objects, so 254
  // brackets reach the limit of 256 levels and the 255th exceeds it, at column 43 + 255 = 298.
  // Changing the prefix moves that column.
  const Case cases[] = {
      {R"({"fields": {}})",
       "not a scene, template or data record (expected \"objects\" or \"type\")"},
      {R"([1, 2])", "not a scene, template or data record (expected \"objects\" or \"type\")"},
      {R"({"type": 3})", "/type: expected the record type's name, got a number"},
      {R"({"type": "LevelDat", "fields": {}})", "/type: unknown record type \"LevelDat\" (known: "},
      {R"({"type": "LevelData", "fields": {"money": 1}})", "/fields/money: unknown field"},
      {R"({"type": "LevelData", "extra": 1})", "/extra: unknown key"},
      {"{\"type\": ", "parse error"},
      {R"({"type": "LevelData", "fields": {}, "fields": {}})", "/fields: duplicate key"},
      {R"({"type": "LevelData", "fields": {"levels": )" + std::string(300, '['),
       "parse error at line 1, column 298: nested more than 256 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("odd.json", c.text);
    EditToolRun run = RunEditTool(root, {"odd.json"});
    EXPECT_EQ(run.status, 1);
    // A fatal check, because the next line indexes err[0]. It ends the whole test, so the
    // remaining cases do not run after a failure here.
    ASSERT_EQ(run.err.size(), 1u);
    // Only the start is compared, since some messages go on with details left out of the table,
    // such as the list of known record types.
    EXPECT_TRUE(run.err[0].starts_with(std::string("odd.json: ") + c.error)) << run.err[0];
    EXPECT_EQ(Read(root / "odd.json"), c.text);
  }
}

TEST_F(EditRecordsTest, TheGamesRecordsPassUnchanged) {
  // The root already holds the shaders and the layout fixtures. Without skip_existing the copy
  // would throw on the first file present in both places.
  fs::copy(TF_ASSETS_DIR, root, fs::copy_options::recursive | fs::copy_options::skip_existing);
  std::vector<std::string> files;
  // Directory iteration has no defined order, so the checks below rely only on the prefix of each
  // output line and on the number of lines.
  for (const char* dir : {"levels", "settings"})
    for (const auto& e : fs::directory_iterator(root / dir))
      files.push_back(std::string(dir) + "/" + e.path().filename().string());
  ASSERT_FALSE(files.empty());
  EditToolRun run = RunEditTool(root, files);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty()) << run.err.front();
  for (const std::string& line : run.out)
    EXPECT_TRUE(line.starts_with("unchanged: ")) << line;
  // Together with the prefix check this shows that no file was passed over silently: one
  // "unchanged" line for every file given.
  EXPECT_EQ(run.out.size(), files.size());
}

// The path of the component of type `type` on the object with id `object` in a scene file:
// "/objects/<i>/components/<k>/fields".
std::string FieldsOf(const Json& scene, const std::string& object, const std::string& type) {
  // Builds the path from array positions, so the expectations survive a reordering of the scene
  // file. An object at index 2 whose second component matches gives
  // "/objects/2/components/1/fields".
  const Json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].value("id", "") != object) continue;
    const Json& comps = objects[i]["components"];
    for (size_t k = 0; k < comps.size(); ++k)
      if (comps[k]["type"] == type)
        return "/objects/" + std::to_string(i) + "/components/" + std::to_string(k) + "/fields";
  }
  // Reached when the object is absent and also when it lacks the component. The failure is
  // recorded but not fatal, and the empty path then makes the caller's expectation differ as well.
  ADD_FAILURE() << "no " << type << " on " << object;
  return {};
}

// Returns a reference into `scene`, so assigning through the result edits the caller's document.
// It finds the same first match as FieldsOf, which keeps the edited place and the expected path in
// step.
Json& ComponentFields(Json& scene, const std::string& object, const std::string& type) {
  for (Json& o : scene["objects"]) {
    if (o.value("id", "") != object) continue;
    for (Json& c : o["components"])
      if (c["type"] == type) return c["fields"];
  }
  // The function must return a reference even when nothing matches; a static outlives the call, so
  // the caller's edit lands harmlessly outside the scene.
  static Json none;
  ADD_FAILURE() << "no " << type << " on " << object;
  return none;
}

// Records and scenes that load as JSON but that play could not use: the tool refuses each
// with one line naming the file and the JSON path, and leaves it unwritten.
TEST_F(EditRecordsTest, WhatPlayCouldNotUseIsRefusedWithTheFileAndThePath) {
  fs::copy(TF_ASSETS_DIR, root, fs::copy_options::recursive | fs::copy_options::skip_existing);
  // A duck whose head has no collider: the brush can never land on it.
  Json duck = Json::parse(Read(root / "templates/toys/duck.json"));
  for (Json& o : duck["objects"]) {
    if (o.value("name", "") != "Head") continue;
    // The components to keep are gathered in a new array, because erasing from the array while
    // looping over it would invalidate the iteration.
    Json kept = Json::array();
    for (const Json& c : o["components"])
      if (c["type"] != "MeshCollider") kept.push_back(c);
    o["components"] = kept;
  }
  // This file and the two written below it are helpers: they stay in place for the whole test, and
  // later cases refer to them by path.
  Write("templates/toys/duck_headless.json", duck.dump(2));
  Write("settings/no_template.json",
        R"({"type": "Settings", "fields": {"paintSDFBufferPrefab": null}})");

  const Json settings = Json::parse(Read(root / "settings/paint_settings.json"));
  const Json level = Json::parse(Read(root / "levels/level1_robot.json"));
  Json frameless = level;
  frameless["fields"]["frames"] = Json::array();
  Write("levels/frameless.json", frameless.dump(2));
  const Json game = Json::parse(Read(root / "scenes/game.json"));
  const std::string prefab = "/fields/paintSDFBufferPrefab";
  struct Case {
    const char* what;
    // A reference to one of the documents parsed above, which outlive the table. Cases share a
    // base, so it must never be edited directly.
    const Json& base;
    std::string file;
    std::function<void(Json&)> edit;
    std::string error;  // after "FILE: "
  };
  // The explicit reference return type matters: plain deduction would return a copy, and the edits
  // made through it would be lost.
  auto descriptor = [](Json& d) -> Json& {
    return d["fields"]["paintSDFBufferPrefab"]["descriptor"];
  };
  // The 8192 x 8192 case expects only the width as its first error, so the width is reported
  // before the height; the 1 x 65536 case then reaches the height limit alone. For the stages, 7 +
  // 16 + 64 = 87: the bits 1, 2 and 4 are real stages, leaving 16 and 64 to be named.
  const Case cases[] = {
      {"a paint buffer side of 1e8", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["width"] = 100000000; },
       prefab + "/descriptor/width: out of range: expected 1 to 4096, got 100000000"},
      {"a paint buffer of 8192 x 8192", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["width"] = 8192, descriptor(d)["height"] = 8192; },
       prefab + "/descriptor/width: out of range: expected 1 to 4096, got 8192"},
      {"a 1 x 65536 paint buffer", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["width"] = 1, descriptor(d)["height"] = 65536; },
       prefab + "/descriptor/height: out of range: expected 1 to 4096, got 65536"},
      {"no anti-aliasing samples", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["msaaSamples"] = 0; },
       prefab + "/descriptor/msaaSamples: expected one of 1, 2, 4, 8, got 0"},
      {"a mip count of -3", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["mipCount"] = -3; },
       prefab + "/descriptor/mipCount: out of range: expected 1 to 13, got -3"},
      {"a depth format as the paint buffer's colour", settings, "settings/bad.json",
       [&](Json& d) { descriptor(d)["colorFormat"] = "Depth"; },
       prefab + "/descriptor/colorFormat: Depth is a depth or integer format the render device "
                "cannot draw colour into (use ARGB32, ARGBHalf or another colour format)"},
      {"a null paint-buffer template", settings, "settings/bad.json",
       [](Json& d) { d["fields"]["paintSDFBufferPrefab"] = nullptr; },
       prefab + ": the paint-buffer template is null, so no part can ever be painted"},
      {"a null frame", level, "levels/bad.json",
       [](Json& d) { d["fields"]["frames"] = Json::array({nullptr}); },
       "/fields/frames/0: the frame is null"},
      {"a pack template used as a frame", level, "levels/bad.json",
       [](Json& d) { d["fields"]["frames"][0]["template"] = "templates/pack.json"; },
       "/fields/frames/0: template \"templates/pack.json\" is not a frame template (no "
       "ToyPartsFrame)"},
      {"an empty frame list in a level that unpacks", level, "levels/bad.json",
       [](Json& d) { d["fields"]["frames"] = Json::array(); },
       "/fields/frames: the level unpacks but lists no frame"},
      {"a null paintable model", level, "levels/bad.json",
       [](Json& d) { d["fields"]["paintable"] = nullptr; },
       "/fields/paintable: the level paints but its paintable model is null"},
      {"a paintable part without a collider", level, "levels/bad.json",
       [](Json& d) { d["fields"]["paintable"]["template"] = "templates/toys/duck_headless.json"; },
       "/fields/paintable: part \"Head\" of template \"templates/toys/duck_headless.json\" has no "
       "collider that reports texture coordinates (a MeshCollider on a mesh with UVs), so "
       "painting can never start on it"},
      {"a paintable model with no paintable part", level, "levels/bad.json",
       [](Json& d) { d["fields"]["paintable"]["template"] = "templates/pack.json"; },
       "/fields/paintable: template \"templates/pack.json\" has no PaintablePart, so nothing on "
       "it can be painted"},
      {"a null parts layout in a level that assembles", level, "levels/bad.json",
       [](Json& d) { d["fields"]["partsAssembly"] = nullptr; },
       "/fields/partsAssembly: the level assembles but its parts layout is null"},
      {"an undefined stage bit", level, "levels/bad.json",
       [](Json& d) { d["fields"]["stages"] = 8; },
       "/fields/stages: 8 sets the bit 8, which names no stage (Unpack 1, Assemble 2, Paint 4)"},
      {"undefined stage bits beside real ones", level, "levels/bad.json",
       [](Json& d) { d["fields"]["stages"] = 7 + 16 + 64; },
       "/fields/stages: 87 sets the bits 16, 64, which name no stage (Unpack 1, Assemble 2, "
       "Paint 4)"},
      {"a null level entry", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "game", "GameManager")["levels"][1] = nullptr; },
       FieldsOf(game, "game", "GameManager") + "/levels/1: the level entry is null (name a "
                                               "level record)"},
      {"a scene whose settings have no paint-buffer template", game, "scenes/bad.json",
       [](Json& d) {
         // The fault lies in the record, not in the scene, so the expected line names the scene
         // first, then the settings file, then the path inside that file.
         ComponentFields(d, "game", "GameManager")["settings"]["record"] =
             "settings/no_template.json";
       },
       "settings/no_template.json: " + prefab +
           ": the paint-buffer template is null, so no part can ever be painted"},
      {"a scene that lists a level play could not finish", game, "scenes/bad.json",
       [](Json& d) {
         ComponentFields(d, "game", "GameManager")["levels"][0]["record"] = "levels/frameless.json";
       },
       "levels/frameless.json: /fields/frames: the level unpacks but lists no frame"},
      {"a win panel whose stars are null", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "winpanel", "PanelWin")["stars"] = nullptr; },
       FieldsOf(game, "winpanel", "PanelWin") + "/stars: the win panel's row of stars is not set"},
      {"a null star in the row", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "winstars", "StarsManager")["stars"][1] = nullptr; },
       FieldsOf(game, "winstars", "StarsManager") + "/stars/1: the star is not set"},
      {"an empty row of stars", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "winstars", "StarsManager")["stars"] = Json::array(); },
       FieldsOf(game, "winstars", "StarsManager") + "/stars: the row has no star"},
      {"a palette with no colour", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "palettebg", "ColorsManager")["Palette"] = "palettebg"; },
       FieldsOf(game, "palettebg", "ColorsManager") +
           "/Palette: the palette \"Palette Background\" has no colour (no PaletteCell on it or "
           "below it)"},
      {"no palette", game, "scenes/bad.json",
       [](Json& d) { ComponentFields(d, "palettebg", "ColorsManager")["Palette"] = nullptr; },
       FieldsOf(game, "palettebg", "ColorsManager") +
           "/Palette: the palette is not set, so no colour can ever be picked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one edit never carries over into the next.
    Json doc = c.base;
    c.edit(doc);
    // The text is kept so that the file can be compared after the run with exactly what was
    // written.
    const std::string text = doc.dump(2);
    Write(c.file, text);
    EditToolRun run = RunEditTool(root, {c.file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    ASSERT_FALSE(run.err.empty());
    // Only the first error is compared, but in full, unlike the prefix check used for files of no
    // known kind.
    EXPECT_EQ(run.err[0], c.file + ": " + c.error);
    EXPECT_EQ(Read(root / c.file), text) << "left unwritten";
  }
}

// The level flow says what the tool says about a level record, and plays on with the next level
// rather than wait on a stage that can never end.
TEST_F(EditRecordsTest, PlaySaysWhatTheToolSaysAndSkipsTheLevel) {
  fs::copy(TF_ASSETS_DIR, root, fs::copy_options::recursive | fs::copy_options::skip_existing);
  const std::string file = "levels/level1_robot.json";
  Json level = Json::parse(Read(root / file));
  // The same change as the table's case of a pack template used as a frame, made here in the real
  // level file so that the game's own level list leads to it.
  level["fields"]["frames"][0]["template"] = "templates/pack.json";
  Write(file, level.dump(2));
  const EditToolRun tool = RunEditTool(root, {file});
  ASSERT_EQ(tool.err.size(), 1u);
  // The tool's line becomes the expectation for the game's log, so the two must share their
  // wording without this test spelling it out.
  const std::string said = tool.err[0];

  // Class-wide state outlives a runner, so it is reset before play and again at the end, after the
  // inner scope has destroyed the runner.
  ResetGameStatics();
  GameOptions options;
  options.headless = true;
  options.frames = 3;
  options.width = 320;
  options.height = 180;
  options.assets = root.string();
  // Created before the runner so that messages logged during start-up are captured too.
  LogCapture log;
  {
    GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    runner.RunFrame();
    // The message counts levels from one while lvlIdx counts from zero: "level 1" is index 0, and
    // index 1 below is the second level. Comparing the whole list also rules out further errors by
    // the end of the first frame.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{said + "; level 1 is skipped"});
    const GameManager* game = runner.engine().scene().FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->lvlIdx, 1) << "the duck's level plays";
    ASSERT_TRUE(game->currentLvl);
    EXPECT_EQ(RecordPathOf(game->currentLvl.get()), "levels/level2_duck.json");
  }
  ResetGameStatics();
}

}  // namespace
}  // namespace tf
