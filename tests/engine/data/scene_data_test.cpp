// Scene data as designers write it: every field kind read from a file, references and bound
// events resolved, templates instanced, and saved text that reads back to the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/data/AssetRef.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/types/Json.h"

namespace tf {

enum class Mood { Calm, Happy, Angry };
// The name tables sit above the unnamed namespace because an explicit specialization cannot be
// declared in a namespace nested inside the template's own. Each entry pairs a value with the text
// that stands for it in scene data, so renaming one here means changing the data files too.
template <>
struct EnumNames<Mood> {
  static constexpr EnumEntry<Mood> entries[] = {
      {Mood::Calm, "Calm"}, {Mood::Happy, "Happy"}, {Mood::Angry, "Angry"}};
};
// Used as a set through Flags, where an enumerator's value is its bit position: Unpack is bit 0,
// Assemble bit 1 and Paint bit 2. Reordering these would change the mask that the kinds test
// expects.
enum class Stage { Unpack, Assemble, Paint };
template <>
struct EnumNames<Stage> {
  static constexpr EnumEntry<Stage> entries[] = {
      {Stage::Unpack, "Unpack"}, {Stage::Assemble, "Assemble"}, {Stage::Paint, "Paint"}};
};

namespace {

// A plain described struct, not a component. Kitchen holds it both singly and in a vector, so the
// reader has to recurse into it in both places, including for the object reference inside.
struct Pose {
  Vec3 offset{0.0f};
  // The default is not zero on purpose of the kinds test: an entry that leaves weight out must
  // come back as 1, which a zero-filled element would fail.
  float weight = 1.0f;
  Ref<SceneObject> anchor;
  static void Describe(TypeBuilder<Pose>& b) {
    b.Field("offset", &Pose::offset).Field("weight", &Pose::weight).Field("anchor", &Pose::anchor);
  }
};

struct LevelInfo {
  int coins = 0;
  std::string title;
  std::vector<int> stars;
  // A record may name another of its own type, so reading one record can pull in a chain. The
  // scene file's level leads to a second one this way.
  RecordRef<LevelInfo> next;
  static void Describe(TypeBuilder<LevelInfo>& b) {
    b.Field("coins", &LevelInfo::coins)
        .Field("title", &LevelInfo::title)
        .Field("stars", &LevelInfo::stars)
        .Field("next", &LevelInfo::next);
  }
};

// A stand-in asset kind: the text of a file.
struct NoteAsset {
  std::string text;
};

// Target for events bound in data. The four operations cover the argument shapes none, int, float
// and string. Only operations are described, no fields, so the counters start from the defaults
// here and not from the file.
struct Receiver : Component {
  int hits = 0;
  int total = 0;
  // Starts at 1 because Scale multiplies; from 0 the product would stay 0 and hide whether the
  // call happened.
  float factor = 1.0f;
  std::string label;
  int awakes = 0;
  void Hit() { ++hits; }
  void Add(int n) { total += n; }
  void Scale(float f) { factor *= f; }
  void Rename(const std::string& s) { label = s; }
  void Awake() override { ++awakes; }
  static void Describe(TypeBuilder<Receiver>& b) {
    b.Op("Hit", &Receiver::Hit)
        .Op("Add", &Receiver::Add)
        .Op("Scale", &Receiver::Scale)
        .Op("Rename", &Receiver::Rename);
  }
};

// Holds one member for each kind of field the tests read. Defaults such as count 0, flag false and
// mood Calm differ from what kinds.json gives, so a field the loader skipped shows up as a failed
// comparison.
struct Kitchen : Component {
  int count = 0;
  float speed = 0.0f;
  double precise = 0.0;
  bool flag = false;
  std::string label;
  Vec2 v2{0.0f};
  Vec3 v3{0.0f};
  Vec4 v4{0.0f};
  Quat rot = kQuatIdentity;
  Color tint;
  Mood mood = Mood::Calm;
  Flags<Stage> stages;
  std::vector<float> weights;
  Pose pose;
  std::vector<Pose> poses;
  Ref<SceneObject> target;
  Ref<Receiver> receiver;
  TemplateRef prefab;
  RecordRef<LevelInfo> level;
  AssetRef<NoteAsset> asset;
  SceneEvent<> onFire;
  // Left out of Describe, so it is a result of the run and not data. It stays false both when
  // Awake finds something unresolved and when Awake does not run at all.
  bool awakeSawEverything = false;
  void Awake() override {
    // Takes a snapshot at waking time: references, record, template and the four bound calls must
    // already be in place. Checking them after the load would not catch a loader that woke
    // components too early.
    awakeSawEverything = receiver && level && prefab && onFire.persistent.size() == 4;
  }
  static void Describe(TypeBuilder<Kitchen>& b) {
    b.Field("count", &Kitchen::count)
        .Field("speed", &Kitchen::speed)
        .Field("precise", &Kitchen::precise)
        .Field("flag", &Kitchen::flag)
        .Field("label", &Kitchen::label)
        .Field("v2", &Kitchen::v2)
        .Field("v3", &Kitchen::v3)
        .Field("v4", &Kitchen::v4)
        .Field("rot", &Kitchen::rot)
        .Field("tint", &Kitchen::tint)
        .Field("mood", &Kitchen::mood)
        .Field("stages", &Kitchen::stages)
        .Field("weights", &Kitchen::weights)
        .Field("pose", &Kitchen::pose)
        .Field("poses", &Kitchen::poses)
        .Field("target", &Kitchen::target)
        .Field("receiver", &Kitchen::receiver)
        .Field("prefab", &Kitchen::prefab)
        .Field("level", &Kitchen::level)
        .Field("asset", &Kitchen::asset)
        .Field("onFire", &Kitchen::onFire);
  }
};

// Runs from SetUp, so a run of several tests registers the same names again each time in
// registries that outlive the fixture. Registration therefore has to tolerate repeats.
void RegisterTypes() {
  ComponentRegistry::Get().Register<Kitchen>("DataKitchen");
  ComponentRegistry::Get().Register<Receiver>("DataReceiver");
  RecordRegistry::Get().Register<LevelInfo>("TestLevelInfo");
  AssetLoaders::Get().Register<NoteAsset>(
      "note", [](const AssetStore& store, const std::string& path, std::string& error) {
        auto note = std::make_shared<NoteAsset>();
        // On failure the reader has filled in error and the loader returns a null pointer. Both
        // returns spell out the same pointer type because the lambda's return type is deduced and
        // must agree.
        if (!store.ReadText(path, note->text, error)) return std::shared_ptr<const NoteAsset>();
        return std::shared_ptr<const NoteAsset>(note);
      });
}

class SceneDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    // The layer table is static state, and loading kinds.json names layer 9 in it. Clearing before
    // and after keeps that name from leaking between tests.
    Layers::ResetUserLayers();
  }
  void TearDown() override { Layers::ResetUserLayers(); }

  LoadResult Load(std::string_view path) {
    // Uses EXPECT because the fatal ASSERT macros only work in functions returning void. A failed
    // load is reported here but still returned, so callers must check ok or the roots before using
    // them.
    LoadResult r = LoadSceneFile(engine.scene(), store, path);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
  }

  // Declared before engine so that it is destroyed after it: the engine's scene goes away while
  // the store it loaded from still exists.
  AssetStore store{std::filesystem::path(TF_TEST_DATA_DIR) / "scene_data"};
  Engine engine;
  // Bound to the engine's own scene, so it has to follow engine in declaration order.
  Scene& scene = engine.scene();
};

TEST_F(SceneDataTest, EveryFieldKindReadsTheValueTheFileGives) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_EQ(r.roots.size(), 1u);
  SceneObject& maker = *r.roots[0];
  auto* k = maker.GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->count, -7);
  // Exact comparison is right here: the text 0.1 must narrow to the same float as the literal
  // 0.1f.
  EXPECT_EQ(k->speed, 0.1f);
  EXPECT_EQ(k->precise, 0.125);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->label, "hello");
  EXPECT_EQ(k->v2, Vec2(1, 2));
  EXPECT_EQ(k->v3, Vec3(1.5f, 2.5f, 3.5f));
  EXPECT_EQ(k->v4, Vec4(1, 2, 3, 4));
  // Compared by the angle between the two rotations, since converting from angles rounds the
  // components.
  EXPECT_NEAR(Angle(k->rot, AngleAxis(90, vec3::forward)), 0.0f, 0.01f);
  EXPECT_EQ(k->tint, Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(k->mood, Mood::Happy);
  EXPECT_EQ(k->stages, (Flags<Stage>{Stage::Unpack, Stage::Paint}));
  // Unpack gives 1 << 0 and Paint gives 1 << 2, so the mask is 1 + 4 = 5, with Assemble's bit
  // clear.
  EXPECT_EQ(k->stages.mask, 0b101u);
  EXPECT_EQ(k->weights, (std::vector<float>{0.5f, 1, 2}));
  EXPECT_EQ(k->pose.offset, Vec3(0, 1, 0));
  EXPECT_EQ(k->pose.weight, 3.0f);
  ASSERT_EQ(k->poses.size(), 2u);
  EXPECT_EQ(k->poses[0].weight, 4.0f);
  EXPECT_EQ(k->poses[1].weight, 1.0f) << "a field the file leaves out keeps its default";
  // The reference points back at the object that holds it, from inside a vector element.
  EXPECT_EQ(k->poses[1].anchor.get(), &maker);

  ASSERT_NE(k->level, nullptr);
  EXPECT_EQ(k->level->coins, 120);
  EXPECT_EQ(k->level->title, "Wooden Train");
  EXPECT_EQ(k->level->stars, (std::vector<int>{1, 2, 3}));
  ASSERT_NE(k->level->next, nullptr);
  EXPECT_EQ(k->level->next->title, "Rocket");
  ASSERT_TRUE(k->asset);
  EXPECT_EQ(k->asset->text, "lit shader source\n");
  EXPECT_EQ(k->asset.path(), "notes/hello.txt");

  // The object's own values.
  EXPECT_EQ(maker.name(), "Maker");
  EXPECT_EQ(maker.layer(), 9);
  EXPECT_EQ(Layers::LayerToName(9), "DataTestLayer");
  EXPECT_EQ(maker.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(Angle(maker.transform().localRotation(), Euler(0, 90, 0)), 0.0f, 0.01f);
  EXPECT_EQ(maker.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(maker.dataId, "maker");
  EXPECT_EQ(k->dataId, "maker.kitchen");
}

TEST_F(SceneDataTest, HierarchyFollowsFileOrderAndFlagsAreKept) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_TRUE(r.ok);
  Transform& maker = r.roots[0]->transform();
  ASSERT_EQ(maker.childCount(), 2);
  EXPECT_EQ(maker.GetChild(0)->object().name(), "Helper");
  EXPECT_EQ(maker.GetChild(1)->object().name(), "Second");
  SceneObject& helper = maker.GetChild(0)->object();
  EXPECT_FALSE(helper.activeSelf());
  EXPECT_EQ(helper.layer(), 4);
  auto* receiver = helper.GetComponent<Receiver>();
  ASSERT_NE(receiver, nullptr);
  // The object's active flag and the component's enabled flag are separate, and both are off for
  // this helper.
  EXPECT_FALSE(receiver->enabled());
  EXPECT_EQ(receiver->awakes, 0) << "an inactive object is never created";
}

TEST_F(SceneDataTest, ChildrenListedBeforeOrAmongTheirParentsKeepFileOrderAndTheirPoses) {
  // Already in the scene, to show that loaded roots are added after what is there.
  SceneObject* existing = scene.CreateObject("Existing");
  // The parents appear later than some of their children: c1 and c2 precede b. Linking therefore
  // cannot happen in a single pass that expects the parent to exist, yet siblings must still end
  // up in listing order.
  const LoadResult r = LoadSceneText(scene, store, R"({"objects": [
      {"id": "c1", "parent": "b", "position": [0, 0, 1]},
      {"id": "a", "position": [10, 0, 0]},
      {"id": "c2", "parent": "b", "position": [0, 0, 2]},
      {"id": "b", "parent": "a", "position": [0, 5, 0]},
      {"id": "z"},
      {"id": "c3", "parent": "a"}]})",
                                     "scenes/order.json");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.roots.size(), 2u);
  // No names are given, so the id serves as the name.
  EXPECT_EQ(r.roots[0]->name(), "a");
  EXPECT_EQ(r.roots[1]->name(), "z");
  std::vector<std::string> roots;
  for (const Transform* t : scene.roots())
    roots.push_back(t->object().name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Existing", "a", "z"}));
  const Transform& a = r.roots[0]->transform();
  ASSERT_EQ(a.childCount(), 2);
  EXPECT_EQ(a.GetChild(0)->object().name(), "b");
  EXPECT_EQ(a.GetChild(1)->object().name(), "c3");
  const Transform& b = *a.GetChild(0);
  ASSERT_EQ(b.childCount(), 2);
  EXPECT_EQ(b.GetChild(0)->object().name(), "c1");
  EXPECT_EQ(b.GetChild(1)->object().name(), "c2");
  // Positions are local to the parent, so the offsets add up: a (10, 0, 0) + b (0, 5, 0) + c2 (0,
  // 0, 2) = (10, 5, 2). Linking c2 late must not reinterpret its position as a world one.
  EXPECT_EQ(b.GetChild(1)->position(), Vec3(10, 5, 2));
  EXPECT_EQ(&b.GetChild(1)->parent()->object(), &b.object());
  scene.Destroy(existing);
}

TEST_F(SceneDataTest, SavingNamesObjectsWithoutIdsByNameAndTheFirstFreeNumber) {
  const LoadResult r = LoadSceneText(scene, store, R"({"objects": [
      {"name": "Crate"}, {"name": "Crate"}, {"id": "Crate-3", "name": "Lid"}, {"name": "Crate"},
      {"id": "Crate-2", "name": "Box"}, {"name": "Crate"}, {"name": "Lid"}]})",
                                     "scenes/ids.json");
  ASSERT_TRUE(r.ok) << r.error;
  const Json saved = Json::parse(SaveSceneText(scene, {r.roots.begin(), r.roots.end()}));
  std::vector<std::string> ids;
  for (const Json& o : saved["objects"])
    ids.push_back(o["id"].get<std::string>());
  // Ids are given out in listing order. The second Crate takes Crate-2; the Lid keeps its own
  // Crate-3; the next Crate finds 2 and 3 taken and gets Crate-4. Box asks for Crate-2, which an
  // earlier object now has, so it becomes Crate-2-2. An object's own id is thus not reserved ahead
  // of its turn.
  EXPECT_EQ(ids, (std::vector<std::string>{"Crate", "Crate-2", "Crate-3", "Crate-4", "Crate-2-2",
                                           "Crate-5", "Lid"}));
}

TEST_F(SceneDataTest, AChainOfParentsAsDeepAsTheLimitLoads) {
  // The array is left open here; the closing brackets are added at the load call, after the loop
  // has appended o1 to o255.
  std::string text = R"({"objects": [{"id": "o0", "position": [0, 1, 0]})";
  for (int i = 1; i < 256; ++i)
    text += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) +
            R"(", "position": [0, 1, 0]})";
  const LoadResult r = LoadSceneText(scene, store, text + "]}", "scenes/deep.json");
  ASSERT_TRUE(r.ok) << r.error;
  const Transform* t = &r.roots[0]->transform();
  while (t->childCount() > 0)
    t = t->GetChild(0);
  EXPECT_EQ(t->object().name(), "o255");
  // Depth counts from 0 at the root, so 256 objects end at depth 255. Each is one unit above its
  // parent, the root included, which gives a height of 256.
  EXPECT_EQ(t->depth(), 255);
  EXPECT_EQ(t->position(), Vec3(0, 256, 0));
}

TEST_F(SceneDataTest, ReferencesResolveAndARaisedEventCallsTheBoundOperations) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_TRUE(r.ok);
  auto* k = r.roots[0]->GetComponent<Kitchen>();
  SceneObject* helper = &r.roots[0]->transform().GetChild(0)->object();
  EXPECT_EQ(k->target.get(), helper);
  EXPECT_EQ(k->pose.anchor.get(), helper);
  EXPECT_EQ(k->receiver.get(), helper->GetComponent<Receiver>());

  // The helper is inactive and its receiver disabled in this file, yet the bound calls still reach
  // it.
  k->onFire.Invoke();
  k->onFire.Invoke();
  const Receiver& rec = *k->receiver;
  EXPECT_EQ(rec.hits, 2);
  // Two raises with the same stored arguments: 5 + 5 = 10 here, and 1 * 2 * 2 = 4 for the factor.
  EXPECT_EQ(rec.total, 10);
  EXPECT_EQ(rec.factor, 4.0f);
  EXPECT_EQ(rec.label, "pip");
}

TEST_F(SceneDataTest, TemplatesLoadOnceAndWaitInactive) {
  LoadResult a = Load("scenes/kinds.json");
  // Loading the same file into the same scene adds a second set of objects, while the template and
  // the record are found again and not rebuilt.
  LoadResult b = Load("scenes/kinds.json");
  ASSERT_TRUE(a.ok && b.ok);
  auto* ka = a.roots[0]->GetComponent<Kitchen>();
  auto* kb = b.roots[0]->GetComponent<Kitchen>();
  ASSERT_TRUE(ka->prefab);
  EXPECT_EQ(ka->prefab.get(), kb->prefab.get()) << "one copy per path per scene";
  EXPECT_EQ(ka->level, kb->level) << "records are shared";
  SceneObject& crate = *ka->prefab.get();
  EXPECT_EQ(crate.transform().parent(), &scene.templateRoot());
  EXPECT_EQ(crate.templatePath, "templates/crate.json");
  EXPECT_FALSE(crate.activeInHierarchy());
  EXPECT_EQ(crate.transform().GetChild(0)->object().GetComponent<Receiver>()->awakes, 0);
  // Lookup by name skips templates, so a waiting template cannot be mistaken for an object in
  // play.
  EXPECT_EQ(scene.Find("Crate"), nullptr);
}

TEST_F(SceneDataTest, RecordsAreReleasedWithTheSceneThatReadThem) {
  // A live scene keeps its records: loading into it again finds the same ones.
  LoadResult live = Load("scenes/kinds.json");
  ASSERT_TRUE(live.ok);
  const RecordRef<LevelInfo> kept = live.roots[0]->GetComponent<Kitchen>()->level;
  ASSERT_TRUE(kept && kept->next);
  const size_t liveEntries = store.Cached(typeid(LevelInfo)).size();
  EXPECT_EQ(liveEntries, 2u) << "level1 and the level2 it names";

  // Weak pointers observe the records without keeping them alive, so expiry depends on the scenes
  // alone.
  std::vector<std::weak_ptr<const LevelInfo>> gone;
  for (int i = 0; i < 40; ++i) {
    Scene other(false);
    const LoadResult r = LoadSceneFile(other, store, "scenes/kinds.json");
    ASSERT_TRUE(r.ok) << r.error;
    const RecordRef<LevelInfo>& level = r.roots[0]->GetComponent<Kitchen>()->level;
    ASSERT_TRUE(level);
    // The record from the live scene is still cached for the same path at this point, so the cache
    // has to tell scenes apart and not just paths.
    EXPECT_NE(level, kept) << "each scene reads its own";
    gone.push_back(level);
    gone.push_back(level->next);
  }
  for (const auto& record : gone)
    EXPECT_TRUE(record.expired()) << "nothing holds a destroyed scene's records";
  // The store must drop its entries as well as the records; after 40 scenes the count is back to
  // the live scene's two.
  EXPECT_EQ(store.Cached(typeid(LevelInfo)).size(), liveEntries);

  EXPECT_EQ(kept.use_count(), 3) << "this test, the live component and the store";
  LoadResult again = Load("scenes/kinds.json");
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.roots[0]->GetComponent<Kitchen>()->level, kept);
}

TEST_F(SceneDataTest, AStoreGoneBeforeItsScenesLeavesTheirEndHarmless) {
  std::weak_ptr<const LevelInfo> level;
  {
    // Hides the fixture's scene. The inner block ends the store first, so the scene's later
    // teardown must not reach back into it.
    Scene scene(false);
    {
      AssetStore shortLived(store.root());
      const LoadResult r = LoadSceneFile(scene, shortLived, "scenes/kinds.json");
      ASSERT_TRUE(r.ok) << r.error;
      level = r.roots[0]->GetComponent<Kitchen>()->level;
    }
    EXPECT_FALSE(level.expired()) << "the scene's component still holds it";
  }
  // With the store already gone, the scene's own references were the last ones.
  EXPECT_TRUE(level.expired());
}

TEST_F(SceneDataTest, InstancingATemplateRemapsItsReferencesToTheCopy) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_TRUE(r.ok);
  SceneObject& crate = *r.roots[0]->GetComponent<Kitchen>()->prefab.get();
  SceneObject* copy = scene.Instantiate(crate);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  // The template is inactive only because of where it waits; the copy is placed outside that root
  // and is active at once.
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform().position(), Vec3(0, 2, 0));
  SceneObject& lid = copy->transform().GetChild(0)->object();
  auto* k = copy->GetComponent<Kitchen>();
  auto* rec = lid.GetComponent<Receiver>();
  // The copy's components wake during Instantiate itself, before it returns.
  EXPECT_EQ(rec->awakes, 1);
  EXPECT_EQ(k->target.get(), &lid);
  EXPECT_EQ(k->receiver.get(), rec);

  // The copy's event calls the copy's receiver; the template's stays untouched.
  k->onFire.AddListener([] {});
  k->onFire.Invoke();
  EXPECT_EQ(rec->hits, 1);
  auto* original = crate.transform().GetChild(0)->object().GetComponent<Receiver>();
  EXPECT_EQ(original->hits, 0);
  SceneObject* second = scene.Instantiate(*copy);
  EXPECT_EQ(second->GetComponent<Kitchen>()->onFire.ListenerCount(), 0u)
      << "listeners added by code are not copied";
}

TEST_F(SceneDataTest, SavedTextReadsBackToTheSameBytes) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_TRUE(r.ok);
  const std::string first = SaveSceneText(scene);
  EXPECT_EQ(first.back(), '\n');
  // The float must be written as 0.1 and not as the longer digits of its value widened to double.
  EXPECT_NE(first.find("\"speed\": 0.1,"), std::string::npos) << first;
  EXPECT_NE(first.find("\"v4\": [1, 2, 3, 4]"), std::string::npos);
  EXPECT_NE(first.find("\"prefab\": {\n"), std::string::npos);
  EXPECT_NE(first.find("\"template\": \"templates/crate.json\""), std::string::npos);

  Engine other;
  LoadResult again = LoadSceneText(other.scene(), store, first, "scenes/saved.json");
  ASSERT_TRUE(again.ok) << again.error;
  // Compares two saves, not the save with kinds.json, whose layout need not match the writer's.
  EXPECT_EQ(SaveSceneText(other.scene()), first);
}

TEST_F(SceneDataTest, CanonicalFileRoundTripsByteForByte) {
  std::string text, error;
  ASSERT_TRUE(store.ReadText("scenes/canonical.json", text, error)) << error;
  Scene edit(false);
  LoadResult r = LoadSceneText(edit, store, text, "scenes/canonical.json");
  ASSERT_TRUE(r.ok) << r.error;
  // Here the file itself is the expected output, so canonical.json has to be kept in exactly the
  // form the writer produces, whitespace and field order included.
  EXPECT_EQ(SaveSceneText(edit), text);
}

TEST_F(SceneDataTest, RotationsSettleOnAnglesThatSaveAgainUnchanged) {
  // Near x = 90 the other two angles are ill-conditioned; every rotation must still come back
  // to the same text after its first save.
  const char* rotations[] = {
      "[0, 0, 0]",        "[30, 45, 60]",
      "[91, 20, 30]",     "[89.99, 10, 20]",
      "[-90, 5, 5]",      "[270.0001, 1, 2]",
      "[359.9999, 0, 0]", "[0.1, 0.2, 0.3]",
      "[180, 180, 180]",  "{\"x\": 0.5, \"y\": 0.5, \"z\": 0.5, \"w\": 0.5}"};
  for (const char* rot : rotations) {
    // The same rotation goes into the object's transform and into a component field, so both ways
    // of writing it are covered by the text comparison.
    const std::string text = std::string(R"({"objects": [{"id": "a", "rotation": )") + rot +
                             R"(, "components": [{"type": "DataKitchen", "fields": {"rot": )" +
                             rot + "}}]}]}";
    Scene first(false), second(false);
    LoadResult r = LoadSceneText(first, store, text, "scenes/rot.json");
    ASSERT_TRUE(r.ok) << r.error;
    const Quat given = r.roots[0]->transform().localRotation();
    const std::string saved = SaveSceneText(first);
    ASSERT_TRUE(LoadSceneText(second, store, saved, "scenes/rot.json").ok);
    // The first save may choose other angles than the input. What must hold is that loading those
    // and saving again changes nothing.
    EXPECT_EQ(SaveSceneText(second), saved) << rot;
    const Quat back = second.roots()[0]->localRotation();
    // Guards against settling on stable text for the wrong rotation: the result must stay within
    // 0.05 of the one first loaded.
    EXPECT_LT(Angle(given, back), 0.05f) << rot;
  }
}

TEST_F(SceneDataTest, FloatsAreWrittenAsTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"},
               {1.0f, "1"},
               {-2.5f, "-2.5"},
               {1e-7f, "1e-07"},
               {0.3f, "0.3"},
               {123456.78f, "123456.78"},
               {3.4028235e38f, "3.4028235e+38"}};
  // Each case is checked in both directions: the float gives the expected text, and that text,
  // parsed as a double and narrowed, gives the same float. The last case is the largest finite
  // float.
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToJson(c.value).dump(), c.text) << c.value;
    EXPECT_EQ(static_cast<float>(Json::parse(c.text).get<double>()), c.value);
  }
}

TEST_F(SceneDataTest, WakingHooksSeeTheWholeLoadedScene) {
  LoadResult r = Load("scenes/kinds.json");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.roots[0]->GetComponent<Kitchen>()->awakeSawEverything);
  SceneObject& helper = r.roots[0]->transform().GetChild(0)->object();
  EXPECT_EQ(helper.GetComponent<Receiver>()->awakes, 0);
  // First activation runs the Awake that loading held back, exactly once, even though the
  // component itself is disabled.
  helper.SetActive(true);
  EXPECT_EQ(helper.GetComponent<Receiver>()->awakes, 1);
}

TEST_F(SceneDataTest, EditModeLoadRunsNoHooks) {
  // The false argument makes a scene that runs no hooks, as an editor needs.
  Scene edit(false);
  LoadResult r = LoadSceneFile(edit, store, "scenes/kinds.json");
  ASSERT_TRUE(r.ok) << r.error;
  // The same file sets this to true in a running scene, so false here means that Awake was not
  // called, not that a reference was missing.
  EXPECT_FALSE(r.roots[0]->GetComponent<Kitchen>()->awakeSawEverything);
}

}  // namespace
}  // namespace tf
