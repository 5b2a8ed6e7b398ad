// The parts layout as a designer edits it: the build takes one part per child of the model
// template, the update resolves parent names into the attach graph, the root and the offering
// order, and a step that meets bad data stops with an error and leaves the fields it has not
// reached as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "assembly/ToyPartsAssembly.h"
#include "core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/types/Json.h"

namespace tf {
namespace {

using Ids = std::vector<int32_t>;

// A plan entry's place in the list becomes its part index. The name is never written into the part
// itself; it reaches the layout only through recs, which ties it to that index.
struct PartEntry {
  std::string name;
  std::vector<std::string> parents;
};

// A layout whose parts have the given names (registered in recs) and parents.
std::string LayoutFields(const std::vector<PartEntry>& plan, const std::string& extra = "") {
  Json parts = Json::array(), recs = Json::array();
  for (size_t i = 0; i < plan.size(); ++i) {
    Json p = Json::object();
    p["parents"] = plan[i].parents;
    parts.push_back(p);
    // The value is the part's index, so parts and recs must be filled in the same pass and order.
    recs.push_back(Json{{"key", plan[i].name}, {"value", static_cast<int>(i)}});
  }
  Json fields = Json::object();
  fields["parts"] = parts;
  fields["recs"] = recs;
  std::string text = fields.dump();
  // Splices extra in as further members by dropping the closing brace, so extra must be bare
  // "key": value pairs without outer braces. It may repeat a key already written: the
  // failing-update cases add a second recs this way and rely on the parse keeping the later one.
  if (!extra.empty()) text = text.substr(0, text.size() - 1) + ", " + extra + "}";
  return text;
}

class PartsLayoutTest : public ::testing::Test {
 protected:
  // Registration has to come before the registry lookups by type name in Load and Saved.
  PartsLayoutTest() { RegisterAllComponents(); }

  // Reads a layout record the way the editing tool does: in an edit-mode scene, which holds the
  // templates it names.
  ToyPartsAssembly& Load(const std::string& fields) {
    const RecordType* type = RecordRegistry::Get().Find("ToyPartsAssembly");
    EXPECT_NE(type, nullptr);
    RecordLoadResult r = LoadRecordText(scene, store, *type,
                                        R"({"type": "ToyPartsAssembly", "fields": )" + fields + "}",
                                        "layouts/test.json");
    EXPECT_TRUE(r.ok) << r.error;
    // A failed load is recorded but still yields a default layout, because the function must
    // return a valid reference. Loading again replaces held, so a reference from an earlier call
    // must not be used afterwards.
    held = r.ok ? r.record : std::make_shared<ToyPartsAssembly>();
    return *static_cast<ToyPartsAssembly*>(held.get());
  }
  // Sets fields of a loaded layout as the designer would (the request flags among them); the
  // fields not named keep their values.
  static void Set(ToyPartsAssembly& layout, const std::string& fields) {
    // ASSERT leaves only this helper, so after a failed load of the fields the test itself carries
    // on.
    LoadContext ctx("layouts/test.json");
    ASSERT_TRUE(ValueRecordDesc<ToyPartsAssembly>().LoadFields(&layout, Json::parse(fields), ctx,
                                                               "/fields"))
        << ctx.error();
  }
  // Goes through the saved text, so the request flags and recs are checked as they would be
  // written out, under "fields".
  static Json Saved(const ToyPartsAssembly& layout) {
    return Json::parse(SaveRecordText(*RecordRegistry::Get().Find("ToyPartsAssembly"), &layout));
  }
  // One list per part in part order, so a single comparison covers the whole graph and a part with
  // no parents shows as an empty list.
  static std::vector<Ids> ParentIds(const ToyPartsAssembly& l) {
    std::vector<Ids> out;
    for (const auto& p : l.parts)
      out.push_back(p.parentIds);
    return out;
  }
  static std::vector<Ids> ChildIds(const ToyPartsAssembly& l) {
    std::vector<Ids> out;
    for (const auto& p : l.parts)
      out.push_back(p.childsId);
    return out;
  }

  // Declared before held, so it is destroyed after it: a built layout's parts point at template
  // objects that live in this scene.
  Scene scene{false};
  AssetStore store{std::filesystem::path(TF_TEST_DATA_DIR) / "assembly"};
  // The shared pointer to void still destroys the record through its real type, and it keeps the
  // reference returned by Load alive.
  std::shared_ptr<void> held;
};

TEST_F(PartsLayoutTest, TheUpdateResolvesParentsIntoTheGraphTheRootAndTheOrder) {
  struct Case {
    const char* what;
    std::vector<PartEntry> parts;
    // Both are indexed by part: parentIds[i] lists the parts that i attaches onto, childsId[i] the
    // parts that attach onto i.
    std::vector<Ids> parentIds, childsId;
    int32_t rootIdx;
    // The offering order leaves out the root, so it has one entry fewer than there are parts.
    Ids order;
  };
  // In the pulled-forward case Hat (1) comes first, its parent Head (3) follows at once, then Body
  // (2), giving {1, 3, 2}. In the named-twice case Wheel's Body, Base, Body becomes {1, 0}: first
  // mentions in order, with the repeat dropped.
  const Case cases[] = {
      {"a stand with a body, a wheel, a head and a hat",
       {{"Base", {}},
        {"Body", {"Base"}},
        {"Wheel", {"Body"}},
        {"Head", {"Body"}},
        {"Hat", {"Head"}}},
       {{}, {0}, {1}, {1}, {3}},
       {{1}, {2, 3}, {}, {4}, {}},
       0,
       {1, 2, 3, 4}},
      {"the wheel listed before the body it attaches onto",
       {{"Wheel", {"Body"}}, {"Base", {}}, {"Body", {"Base"}}},
       {{2}, {}, {1}},
       {{}, {2}, {0}},
       1,
       {0, 2}},
      {"a parent pulled forward to just after its first child",
       {{"Base", {}}, {"Hat", {"Head"}}, {"Body", {"Base"}}, {"Head", {"Body"}}},
       {{}, {3}, {0}, {2}},
       {{2}, {}, {3}, {1}},
       0,
       {1, 3, 2}},
      {"a parent named twice",
       {{"Base", {}}, {"Body", {"Base"}}, {"Wheel", {"Body", "Base", "Body"}}},
       {{}, {0}, {1, 0}},
       {{1, 2}, {2}, {}},
       0,
       {1, 2}},
      {"two parts without parents: the lower index is the root",
       {{"Base", {}}, {"Spare", {}}, {"Body", {"Base"}}},
       {{}, {}, {0}},
       {{2}, {}, {}},
       0,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToyPartsAssembly& layout = Load(LayoutFields(c.parts, R"("update": true)"));
    // Made after the load, so only what OnValidate logs is judged.
    LogCapture log;
    layout.OnValidate();
    // Only errors are ruled out. The layout with a spare parentless part is still resolved, though
    // a second part without parents draws a warning.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(ParentIds(layout), c.parentIds);
    EXPECT_EQ(ChildIds(layout), c.childsId);
    EXPECT_EQ(layout.rootIdx, c.rootIdx);
    EXPECT_EQ(layout.order, c.order);
    EXPECT_FALSE(Saved(layout)["fields"]["update"].get<bool>()) << "the flag is cleared";

    // Asked again on the same record (its name registry now made), it gives the same graph.
    Set(layout, R"({"update": true})");
    // A rerun has to replace the lists rather than add to them; otherwise Base's children {1} in
    // the first case would become {1, 1}.
    layout.OnValidate();
    EXPECT_EQ(ParentIds(layout), c.parentIds);
    EXPECT_EQ(ChildIds(layout), c.childsId);
    EXPECT_EQ(layout.rootIdx, c.rootIdx);
    EXPECT_EQ(layout.order, c.order);
  }
}

// The preset values differ from what an update would give (root 0, order {1}, Body's parents {0}),
// so a run without the flag would show in each check.
TEST_F(PartsLayoutTest, WithoutTheFlagNothingIsUpdated) {
  ToyPartsAssembly& layout =
      Load(LayoutFields({{"Base", {}}, {"Body", {"Base"}}}, R"("rootIdx": 1, "order": [7])"));
  LogCapture log;
  layout.OnValidate();
  EXPECT_EQ(ParentIds(layout), (std::vector<Ids>{{}, {}}));
  EXPECT_EQ(layout.rootIdx, 1);
  EXPECT_EQ(layout.order, Ids{7});
}

// Stale graph results the failing update must leave, or overwrite only as far as it got.
constexpr const char* kStale = R"("rootIdx": 3, "order": [9, 8])";

// The three cases fail at successively later steps: reading the registry, resolving parents part
// by part, then finding the root after the child lists are filled. The order comes last and is
// reached in none of them.
TEST_F(PartsLayoutTest, AnUpdateThatMeetsBadDataStopsAndKeepsWhatItHasNotReached) {
  struct Case {
    const char* what;
    std::vector<PartEntry> parts;
    const char* recs;  // replaces the registry made from the names when set
    const char* error;
    std::vector<Ids> parentIds, childsId;  // after the failed step
    int32_t rootIdx;
    Ids order;
  };
  // What each of the three parts starts with. 5 is no valid index here, so a surviving {5} marks a
  // list the update did not touch.
  const std::vector<Ids> stale = {{5}, {5}, {5}};
  // With "Bodyy", parts 0 and 1 are already resolved to {} and {0} when part 2 fails and keeps
  // {5}; no child list has been started. In the rootless ring both lists are complete, and only
  // rootIdx and order stay stale.
  const Case cases[] = {
      {"a name registered twice",
       {{"Base", {}}, {"Body", {"Base"}}, {"Hat", {"Body"}}},
       R"([{"key": "Base", "value": 0}, {"key": "Body", "value": 1}, {"key": "Body", "value": 2}])",
       "UpdateGraph: the part name \"Body\" is registered twice (recs entry 2)",
       stale,
       stale,
       3,
       {9, 8}},
      {"a parent that is no part",
       {{"Base", {}}, {"Body", {"Base"}}, {"Hat", {"Bodyy"}}},
       nullptr,
       "UpdateGraph: parts[2] (\"Hat\") names the parent \"Bodyy\", which is no part's name",
       {{}, {0}, {5}},
       stale,
       3,
       {9, 8}},
      {"no part without parents",
       {{"Base", {"Hat"}}, {"Body", {"Base"}}, {"Hat", {"Body"}}},
       nullptr,
       "UpdateGraph: every part names a parent, so there is no root (stand)",
       {{2}, {0}, {1}},
       {{1}, {2}, {0}},
       3,
       {9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string extra = std::string(kStale) + R"(, "update": true)";
    if (c.recs) extra += std::string(R"(, "recs": )") + c.recs;
    Json fields = Json::parse(LayoutFields(c.parts, extra));
    // LayoutFields writes only parents, so the stale id lists are put in after parsing.
    for (Json& p : fields["parts"]) {
      p["parentIds"] = Ids{5};
      p["childsId"] = Ids{5};
    }
    ToyPartsAssembly& layout = Load(fields.dump());
    LogCapture log;
    layout.OnValidate();
    // Comparing the whole list also proves that the update stops at its first error instead of
    // reporting follow-on ones.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    EXPECT_EQ(ParentIds(layout), c.parentIds);
    EXPECT_EQ(ChildIds(layout), c.childsId);
    EXPECT_EQ(layout.rootIdx, c.rootIdx);
    EXPECT_EQ(layout.order, c.order);
    EXPECT_FALSE(Saved(layout)["fields"]["update"].get<bool>()) << "cleared before the step ran";
  }
}

TEST_F(PartsLayoutTest, ABadRegistryIsNotKeptSoTheNextUpdateReadsTheFixedOne) {
  Json fields = Json::parse(LayoutFields({{"Base", {}}, {"Body", {"Base"}}}, R"("update": true)"));
  // Body's entry now repeats the key "Base", so the first update fails while reading the registry.
  fields["recs"][1]["key"] = "Base";
  ToyPartsAssembly& layout = Load(fields.dump());
  LogCapture log;
  layout.OnValidate();
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  Set(layout,
      R"({"update": true, "recs": [{"key": "Base", "value": 0}, {"key": "Body", "value": 1}]})");
  layout.OnValidate();
  // The same capture spans both updates, so a count still at 1 means the second one logged no
  // error.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "no new error";
  EXPECT_EQ(ParentIds(layout), (std::vector<Ids>{{}, {0}}));
  EXPECT_EQ(layout.order, Ids{1});
}

// The layout starts with one old part and its registry entry, so the checks show both being
// replaced, not extended.
TEST_F(PartsLayoutTest, TheBuildMakesOnePartPerChildOfTheModelLeavingCamerasOut) {
  // Five part children, then a child with a virtual camera; the hat's own child carries an
  // inactive camera, which is not counted.
  ToyPartsAssembly& layout = Load(R"({"prefab": {"template": "templates/toy.json"},
      "rootIdx": 2, "order": [4, 3], "build": true,
      "parts": [{"parents": ["Old"], "upInGroup": [0, 1, 0]}],
      "recs": [{"key": "Old", "value": 0}]})");
  LogCapture log;
  layout.OnValidate();
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

  const char* names[] = {"Base", "Body", "Wheel", "Head", "Hat"};
  ASSERT_EQ(layout.parts.size(), 5u);
  // Guards the front() below and shows that the model was brought into the scene just once.
  ASSERT_EQ(scene.templateRoot().children().size(), 1u);
  const SceneObject* model = &scene.templateRoot().children().front()->object();
  ASSERT_EQ(model->name(), "Toy");
  const Json saved = Saved(layout)["fields"];
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    const ToyPartsSet::Part& p = layout.parts[i];
    const SceneObject& child = model->transform().children()[i]->object();
    // Compares addresses: the part must refer to the very child object, not to a copy of it.
    EXPECT_EQ(p.prefab.get(), &child) << "the part's template is the model's child";
    EXPECT_EQ(child.name(), names[i]);
    EXPECT_EQ(p.position, child.transform().localPosition());
    EXPECT_EQ(p.rotation, child.transform().localRotation());
    // The old part had {0, 1, 0}, so zero here shows that part 0 was made afresh.
    EXPECT_EQ(p.upInGroup, (Vec3{0, 0, 0}));
    EXPECT_TRUE(p.parents.empty() && p.parentIds.empty() && p.childsId.empty());
    EXPECT_TRUE(p.isValid);
    EXPECT_EQ(saved["recs"][i], (Json{{"key", names[i]}, {"value", static_cast<int>(i)}}));
  }
  // Neither "Old" nor the child with the camera has an entry.
  EXPECT_EQ(saved["recs"].size(), 5u);
  EXPECT_EQ(layout.rootIdx, 2) << "the build leaves the graph results alone";
  EXPECT_EQ(layout.order, (Ids{4, 3}));
  EXPECT_FALSE(saved["build"].get<bool>());
}

// One child less two cameras would leave -1 parts, so the build must refuse before it clears
// anything; the old part and its registry entry both survive.
TEST_F(PartsLayoutTest, ABuildWithMoreCamerasThanChildrenChangesNothing) {
  ToyPartsAssembly& layout = Load(R"({"prefab": {"template": "templates/cameras.json"},
      "build": true, "parts": [{"parents": ["Old"]}], "recs": [{"key": "Old", "value": 0}]})");
  LogCapture log;
  layout.OnValidate();
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"BuildFromPrefab: the model template \"Camera Rig\" has 1 "
                                     "children but 2 virtual cameras"});
  ASSERT_EQ(layout.parts.size(), 1u);
  EXPECT_EQ(layout.parts[0].parents, std::vector<std::string>{"Old"});
  EXPECT_EQ(Saved(layout)["fields"]["recs"], Json::parse(R"([{"key": "Old", "value": 0}])"));
}

TEST_F(PartsLayoutTest, ALayoutWithManyProblemsIsWarnedAboutTwentyAndCounted) {
  // A stand and 29 parts without parents: each is a problem of its own.
  std::vector<PartEntry> plan;
  // P0 has the lowest index and becomes the root, which leaves P1 to P29 as 29 problems.
  for (int i = 0; i < 30; ++i)
    plan.push_back({"P" + std::to_string(i), {}});
  ToyPartsAssembly& layout = Load(LayoutFields(plan, R"("update": true)"));
  LogCapture log;
  layout.OnValidate();
  const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  // Twenty single warnings plus one closing line, which counts the other 29 - 20 = 9.
  ASSERT_EQ(warnings.size(), 21u);
  for (size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(warnings[k], "The assembly stage can never finish this layout: \"P" +
                               std::to_string(k + 1) +
                               "\" has no parents: only the root \"P0\" may have none, so it "
                               "can never be attached");
  }
  EXPECT_EQ(warnings[20], "The assembly stage can never finish this layout: and 9 more problems");
}

// The layout is loaded without parts, so the update can find a root only if the build has run
// before it in the same call.
TEST_F(PartsLayoutTest, BuildThenUpdateInOneStepGraphsTheFreshParts) {
  ToyPartsAssembly& layout =
      Load(R"({"prefab": {"template": "templates/toy.json"}, "build": true, "update": true})");
  LogCapture log;
  layout.OnValidate();
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_EQ(layout.rootIdx, 0);
  // With no parents to pull forward, the order is plain index order after root 0.
  EXPECT_EQ(layout.order, (Ids{1, 2, 3, 4}));
  // Every freshly built part lacks parents, so the stage could not be finished yet.
  for (const char* name : {"Body", "Wheel", "Head", "Hat"}) {
    // Base is not in the list because, as the root, it may lack parents.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + name + "\" has no parents"))
        << name;
  }
}

}  // namespace
}  // namespace tf
