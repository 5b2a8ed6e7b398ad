// Bad scene data is refused with one line naming the file, the JSON path and the fault, and
// the scene is left exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderTextureData.h"
#include "engine/scene/Layers.h"

namespace tf {
namespace {

// Feeds faulty scene texts and paths to the loader and compares the exact error line, then checks
// that the scene, its handles, the hooks and the layer names show no trace of the attempt. The
// types declared first give the loader one field for each kind of value it can reject. Small
// helpers build the texts, including very deep, very wide and very long ones. The main test runs
// its table of texts against a single scene, so anything left behind by one case is still there to
// be noticed in the next. The last test shows that a good text still loads and wakes after a
// refused one.
struct ErrTarget : Component {
  void Ping() {}
  void Count(int) {}
  static void Describe(TypeBuilder<ErrTarget>& b) {
    // Ping takes no argument and Count takes an int, which gives the event cases both faults: any
    // "arg" is refused for Ping, and a string "arg" is refused for Count.
    b.Op("Ping", &ErrTarget::Ping).Op("Count", &ErrTarget::Count);
  }
};
// Has an id but is not an ErrTarget, so a reference to "a.o" finds a component of the wrong type.
// It describes no fields, yet a repeated key inside its "fields" is reported as a duplicate, so
// that check comes before fields are matched.
struct ErrOther : Component {};

// A row of targets that must hold at least one, every one set: the type's own check, which runs
// whether or not the file gives the component any fields.
struct ErrRow : Component {
  std::vector<Ref<ErrTarget>> row;
  static void Describe(TypeBuilder<ErrRow>& b) {
    b.Field("row", &ErrRow::row)
        .CheckWhole([](const ErrRow& r, LoadContext& ctx, const std::string& p) {
          // The path p ends in "fields" even when the file gives the component none, so the
          // message reads ".../components/1/fields/row: the row is empty".
          if (r.row.empty()) return ctx.Fail(JsonChild(p, "row"), "the row is empty");
          // References are already resolved when this check runs. For ["a.t", null] entry 0 is set
          // and passes, and entry 1 gives ".../fields/row/1: not set".
          for (size_t i = 0; i < r.row.size(); ++i)
            if (!r.row[i]) return ctx.Fail(JsonChild(JsonChild(p, "row"), i), "not set");
          return true;
        });
  }
};

// Carries no data: the cases are about whether the asset can be found and loaded, not about what
// is in it.
struct ErrNote {};

// Used as a single value, so the file gives one name as a string; a number is refused even if it
// matches an enumerator.
enum class ErrMood { Calm, Happy };
// Used through Flags, so the file gives an array of names, and a bad one is reported with its
// index: ["Paint", "Pain"] fails at stages/1.
enum class ErrStage { Unpack, Paint };
}  // namespace

// A specialisation has to be declared in a namespace that encloses the primary template, so the
// unnamed namespace is closed before these two and reopened after. They must also come before
// ErrMover, whose description uses them.
template <>
struct EnumNames<ErrMood> {
  // The order here is the order in which the names are listed in the message: "one of: Calm,
  // Happy".
  static constexpr EnumEntry<ErrMood> entries[] = {{ErrMood::Calm, "Calm"},
                                                   {ErrMood::Happy, "Happy"}};
};
template <>
struct EnumNames<ErrStage> {
  static constexpr EnumEntry<ErrStage> entries[] = {{ErrStage::Unpack, "Unpack"},
                                                    {ErrStage::Paint, "Paint"}};
};

namespace {

// The record type the field below expects. A readable record file of another type is refused under
// that file's own name, at its /type.
struct ErrRecord {
  int value = 0;
  static void Describe(TypeBuilder<ErrRecord>& b) { b.Field("value", &ErrRecord::value); }
};

// Counts hooks so a refused load can be shown to have woken nothing.
int gAwakes = 0;

struct ErrMover : Component {
  // A value of 1e300 fits a double but not this float, so it is out of range here. 1e400, tried in
  // an object's position, does not fit a double either and already stops the parser, which reports
  // line and column instead of a JSON path.
  float speed = 0.0f;
  // Three faults are told apart: 1.5 is a fraction, 99999999999 is whole but above the int limit
  // of 2147483647, and 18446744073709551616 is too big even for 64 unsigned bits yet still gets
  // the same range message.
  int steps = 0;
  // A wrong length is reported at the array, as for [1, 2]; a wrong element is reported at its
  // index, so [1, true, 2] fails at goal/1.
  Vec3 goal{0.0f};
  // Objects and components share one set of ids. That is why "a.t" is found but refused as a
  // component, and why a component may not reuse its object's id "a".
  Ref<SceneObject> anchor;
  Ref<ErrTarget> target;
  // Checked entry by entry: the operation must be one the target's type describes, and the
  // argument must suit that operation. The path carries the entry's index, such as onDone/0/op.
  SceneEvent<> onDone;
  // Templates are read while the scene loads. A missing file or a bad path is blamed on the scene,
  // but a fault inside the template is reported under the template's own name, and a template that
  // leads back to itself through another is refused.
  TemplateRef prefab;
  RecordRef<ErrRecord> record;
  // The file must give an object with an "asset" key, or null; a bare path string is refused.
  AssetRef<ErrNote> note;
  ErrMood mood = ErrMood::Calm;
  Flags<ErrStage> stages;
  std::vector<int> counts;
  // Given as a nested descriptor whose own limits are checked at load: a width from 1 to 4096, a
  // sample count from a fixed set, and a colour format that can be drawn into.
  std::shared_ptr<RenderTexture> buffer;
  int samples = 1;
  // Counts instead of failing outright, because the last test needs to see exactly one wake-up.
  void Awake() override { ++gAwakes; }
  static void Describe(TypeBuilder<ErrMover>& b) {
    // OneOf at the end of the chain applies to the field described just before it, samples, so 3
    // is refused there.
    b.Field("speed", &ErrMover::speed)
        .Field("steps", &ErrMover::steps)
        .Field("goal", &ErrMover::goal)
        .Field("anchor", &ErrMover::anchor)
        .Field("target", &ErrMover::target)
        .Field("onDone", &ErrMover::onDone)
        .Field("prefab", &ErrMover::prefab)
        .Field("record", &ErrMover::record)
        .Field("note", &ErrMover::note)
        .Field("mood", &ErrMover::mood)
        .Field("stages", &ErrMover::stages)
        .Field("counts", &ErrMover::counts)
        .Field("buffer", &ErrMover::buffer)
        .Field("samples", &ErrMover::samples)
        .OneOf({1, 2, 4, 8});
  }
};

class SceneErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Get().Register<ErrMover>("ErrMover");
    ComponentRegistry::Get().Register<ErrTarget>("ErrTarget");
    ComponentRegistry::Get().Register<ErrOther>("ErrOther");
    ComponentRegistry::Get().Register<ErrRow>("ErrRow");
    RecordRegistry::Get().Register<ErrRecord>("ErrRecord");
    // The loader's error text becomes the tail of the scene's message: "cannot load note
    // "notes/missing.txt": file not found".
    AssetLoaders::Get().Register<ErrNote>(
        "note", [](const AssetStore& store, const std::string& path, std::string& error) {
          std::string text;
          // The empty pointer is spelled out with its full type because both returns of the lambda
          // must have the same type. It tells the caller to use the error that ReadText filled in.
          if (!store.ReadText(path, text, error)) return std::shared_ptr<const ErrNote>();
          return std::make_shared<const ErrNote>();
        });
    Layers::ResetUserLayers();
    // A plain global, so a count left by an earlier test would upset the exact numbers expected
    // later.
    gAwakes = 0;
  }
  void TearDown() override { Layers::ResetUserLayers(); }

  AssetStore store{std::filesystem::path(TF_TEST_DATA_DIR) / "scene_data"};
  Engine engine;
  // Bound to the engine's scene, so it has to be declared after engine: members are initialised in
  // the order they are declared.
  Scene& scene = engine.scene();
};

// One object with a mover and a target, with the mover's fields (or the whole object list) as
// given.
std::string WithFields(const std::string& fields) {
  // The mover is component 0, so its faults start with /objects/0/components/0/fields. The text
  // before the given fields is 84 characters long and opens 5 levels. With {"counts": [[[..., the
  // fields object is level 6 at column 85, the first bracket is level 7 at column 96, and the
  // 251st is level 257 at column 346, where the parser must stop.
  return R"({"objects": [{"id": "a", "components": [{"type": "ErrMover", "id": "a.m", "fields": )" +
         fields + R"(}, {"type": "ErrTarget", "id": "a.t"}, {"type": "ErrOther", "id": "a.o"}]}]})";
}

std::string Repeat(const std::string& piece, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += piece;
  return out;
}

// {"k0": 0, "k1": 1, ...} with n keys, then again (a repeated key) if given.
std::string WideObject(size_t n, const std::string& again) {
  std::string out = "{";
  for (size_t i = 0; i < n; ++i)
    out += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
  // With 40 keys and "k7" this ends in "k39": 39, "k7": 0. None of these is a field of ErrMover,
  // but the repeated key is the fault reported, so duplicates are looked for before names are
  // matched.
  if (!again.empty()) out += ", \"" + again + "\": 0";
  return out + "}";
}

// n objects listed flat, each the parent of the next.
std::string Chain(size_t n) {
  // The first object is written whatever n is, and object i names object i - 1 as its parent. The
  // JSON itself is only three levels deep, so the parser's limit does not apply. Counted by
  // parents, o0 is level 1 and o256 is level 257, hence the error at /objects/256/parent.
  std::string out = R"({"objects": [{"id": "o0"})";
  for (size_t i = 1; i < n; ++i)
    out +=
        R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
  return out + "]}";
}

// The expected lines are compared in full, so a change to the wording, the path or the column of a
// message has to be made here too. A text holds one fault as a rule, and the message points to the
// deepest place that can be blamed, such as an array index or a key.
TEST_F(SceneErrorsTest, EachFaultGetsItsOwnMessageAndTheSceneStaysAsItWas) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"{\"objects\": [}",
       "scenes/bad.json: parse error at line 1, column 14: syntax error while "
       "parsing value - unexpected '}'; expected '[', '{', or a literal"},
      {"{\"objects\": [\n  {\"id\": \"a\",\n   \"name\": }\n]}",
       "scenes/bad.json: parse error at line 3, column 12: syntax error while parsing value - "
       "unexpected '}'; expected '[', '{', or a literal"},
      {"[]", "scenes/bad.json: /: expected an object, got an array"},
      {"{}", "scenes/bad.json: /: missing \"objects\""},
      {R"({"objects": [], "extra": 1})", "scenes/bad.json: /extra: unknown key"},
      // A key with a line break still gives a one-line message.
      {"{\"objects\": [], \"ex\\ntra\": 1}", "scenes/bad.json: /ex\\ntra: unknown key"},
      {R"({"objects": [{"id": "a", "colour": 1}]})",
       "scenes/bad.json: /objects/0/colour: unknown key"},
      {R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
       "scenes/bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"id": "a", "components": [{"id": "x"}]}]})",
       "scenes/bad.json: /objects/0/components/0: missing \"type\""},
      {WithFields(R"({"sped": 1})"),
       "scenes/bad.json: /objects/0/components/0/fields/sped: unknown field of ErrMover"},
      {WithFields(R"({"speed": "fast"})"),
       "scenes/bad.json: /objects/0/components/0/fields/speed: expected a number, got a string"},
      {WithFields(R"({"steps": 1.5})"),
       "scenes/bad.json: /objects/0/components/0/fields/steps: expected a whole number, got a "
       "fraction"},
      {WithFields(R"({"steps": 99999999999})"),
       "scenes/bad.json: /objects/0/components/0/fields/steps: integer out of range"},
      {WithFields(R"({"speed": 1e300})"),
       "scenes/bad.json: /objects/0/components/0/fields/speed: number out of range"},
      {WithFields(R"({"goal": [1, 2]})"),
       "scenes/bad.json: /objects/0/components/0/fields/goal: expected an array of 3 numbers, got "
       "2"},
      {WithFields(R"({"goal": [1, true, 2]})"),
       "scenes/bad.json: /objects/0/components/0/fields/goal/1: expected a number, got a boolean"},
      {WithFields(R"({"anchor": "ghost"})"),
       "scenes/bad.json: /objects/0/components/0/fields/anchor: no object with id \"ghost\""},
      {WithFields(R"({"anchor": "a.t"})"),
       "scenes/bad.json: /objects/0/components/0/fields/anchor: \"a.t\" is a component, but the "
       "field needs an object"},
      {WithFields(R"({"target": "ghost"})"),
       "scenes/bad.json: /objects/0/components/0/fields/target: no component with id \"ghost\""},
      {WithFields(R"({"target": "a.o"})"),
       "scenes/bad.json: /objects/0/components/0/fields/target: \"a.o\" is a ErrOther, not a "
       "ErrTarget"},
      {WithFields(R"({"onDone": [{"target": "a.t", "op": "Pong"}]})"),
       "scenes/bad.json: /objects/0/components/0/fields/onDone/0/op: ErrTarget has no operation "
       "\"Pong\""},
      {WithFields(R"({"onDone": [{"target": "a.t", "op": "Count", "arg": "x"}]})"),
       "scenes/bad.json: /objects/0/components/0/fields/onDone/0/arg: expected a whole number, "
       "got a string"},
      {WithFields(R"({"onDone": [{"target": "a.t", "op": "Ping", "arg": 1}]})"),
       "scenes/bad.json: /objects/0/components/0/fields/onDone/0/arg: this operation takes no "
       "argument"},
      {WithFields(R"({"prefab": {"template": "templates/missing.json"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/prefab/template: cannot read template "
       "\"templates/missing.json\": file not found"},
      {WithFields(R"({"prefab": {"template": "../secret.json"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/prefab/template: bad template path "
       "\"../secret.json\": \"..\" is not allowed"},
      {WithFields(R"({"prefab": {"template": "templates/broken.json"}})"),
       "templates/broken.json: /objects/0/components/0/fields/speed: expected a number, got a "
       "boolean"},
      {WithFields(R"({"prefab": {"template": "templates/loop_a.json"}})"),
       "templates/loop_b.json: /objects/0/components/0/fields/prefab/template: template "
       "\"templates/loop_a.json\" contains itself"},
      {WithFields(R"({"prefab": {"template": "templates/two_roots.json"}})"),
       "templates/two_roots.json: /objects: a template needs exactly one root object, found 2"},
      {WithFields(R"({"record": {"record": "/etc/passwd"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/record/record: bad record path "
       "\"/etc/passwd\": absolute paths are not allowed"},
      {WithFields(R"({"record": {"record": "records/missing.json"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/record/record: cannot read record "
       "\"records/missing.json\": file not found"},
      {WithFields(R"({"record": {"record": "records/level2.json"}})"),
       "records/level2.json: /type: expected a ErrRecord record, got \"TestLevelInfo\""},
      {WithFields(R"({"note": {"asset": "notes/missing.txt"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/note/asset: cannot load note "
       "\"notes/missing.txt\": file not found"},
      {WithFields(R"({"note": {"asset": "notes//hello.txt"}})"),
       "scenes/bad.json: /objects/0/components/0/fields/note/asset: bad asset path "
       "\"notes//hello.txt\": empty path components are not allowed"},
      {WithFields(R"({"note": "notes/hello.txt"})"),
       "scenes/bad.json: /objects/0/components/0/fields/note: expected {\"asset\": \"<path>\"} "
       "or null"},
      {WithFields(R"({"mood": 1})"),
       "scenes/bad.json: /objects/0/components/0/fields/mood: expected a name, got a number"},
      {WithFields(R"({"mood": "Grumpy"})"),
       "scenes/bad.json: /objects/0/components/0/fields/mood: unknown name \"Grumpy\" (one of: "
       "Calm, Happy)"},
      {WithFields(R"({"stages": "Paint"})"),
       "scenes/bad.json: /objects/0/components/0/fields/stages: expected an array of names, got a "
       "string"},
      {WithFields(R"({"stages": ["Paint", "Pain"]})"),
       "scenes/bad.json: /objects/0/components/0/fields/stages/1: unknown name \"Pain\" (one "
       "of: Unpack, Paint)"},
      {WithFields(R"({"counts": {"a": 1}})"),
       "scenes/bad.json: /objects/0/components/0/fields/counts: expected an array, got an "
       "object"},
      {WithFields(R"({"counts": [1, 2, "3"]})"),
       "scenes/bad.json: /objects/0/components/0/fields/counts/2: expected a whole number, got a "
       "string"},
      {WithFields(R"({"samples": 3})"),
       "scenes/bad.json: /objects/0/components/0/fields/samples: expected one of 1, 2, 4, 8, got "
       "3"},
      {WithFields(R"({"buffer": {"descriptor": {"width": 100000000}}})"),
       "scenes/bad.json: /objects/0/components/0/fields/buffer/descriptor/width: out of range: "
       "expected 1 to 4096, got 100000000"},
      {WithFields(R"({"buffer": {"descriptor": {"msaaSamples": 0}}})"),
       "scenes/bad.json: /objects/0/components/0/fields/buffer/descriptor/msaaSamples: expected "
       "one of 1, 2, 4, 8, got 0"},
      {WithFields(R"({"buffer": {"descriptor": {"colorFormat": "Shadowmap"}}})"),
       "scenes/bad.json: /objects/0/components/0/fields/buffer/descriptor/colorFormat: Shadowmap "
       "is a depth or integer format the render device cannot draw colour into (use ARGB32, "
       "ARGBHalf or another colour format)"},
      {R"({"objects": [{"id": "a", "components": [{"type": "ErrTarget", "id": "a.t"}, {"type": "ErrRow"}]}]})",
       "scenes/bad.json: /objects/0/components/1/fields/row: the row is empty"},
      {R"({"objects": [{"id": "a", "components": [{"type": "ErrTarget", "id": "a.t"}, {"type": "ErrRow", "fields": {"row": ["a.t", null]}}]}]})",
       "scenes/bad.json: /objects/0/components/1/fields/row/1: not set"},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})",
       "scenes/bad.json: /objects/1/id: duplicate id \"a\""},
      {R"({"objects": [{"id": "a", "components": [{"type": "ErrOther", "id": "a"}]}]})",
       "scenes/bad.json: /objects/0/components/0/id: duplicate id \"a\""},
      {R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "c"}, {"id": "c", "parent": "a"}]})",
       "scenes/bad.json: /objects/0/parent: hierarchy cycle: a -> b -> c -> a"},
      {R"({"objects": [{"id": "a", "parent": "a"}]})",
       "scenes/bad.json: /objects/0/parent: hierarchy cycle: a -> a"},
      {R"({"objects": [{"id": "a", "parent": "nobody"}]})",
       "scenes/bad.json: /objects/0/parent: parent \"nobody\" not found"},
      {R"({"objects": [{"id": "a", "layer": "Nowhere"}]})",
       "scenes/bad.json: /objects/0/layer: unknown layer \"Nowhere\""},
      {R"({"objects": [{"id": "a", "layer": 40}]})",
       "scenes/bad.json: /objects/0/layer: integer out of range"},
      {R"({"layers": {"08": "Mine"}, "objects": []})",
       "scenes/bad.json: /layers/08: user layers are numbered 8 to 31"},
      {R"({"objects": [], "objects": []})", "scenes/bad.json: /objects: duplicate key"},
      {R"({"objects": [{"id": "a"}, {"id": "b", "name": "x", "name": "y"}]})",
       "scenes/bad.json: /objects/1/name: duplicate key"},
      {WithFields(R"({"goal": [1, 2, 3], "speed": 1, "speed": 2})"),
       "scenes/bad.json: /objects/0/components/0/fields/speed: duplicate key"},
      {WithFields(R"({"steps": 18446744073709551616})"),
       "scenes/bad.json: /objects/0/components/0/fields/steps: integer out of range"},
      {WithFields(R"({"steps": -1e30})"),
       "scenes/bad.json: /objects/0/components/0/fields/steps: integer out of range"},
      {"{\"objects\": [\n  {\"id\": \"a\", \"position\": [0, 1e400, 0]}]}",
       "scenes/bad.json: parse error at line 2, column 31: the number 1e400 is too large"},
      // Bytes that are no UTF-8 are escaped; real UTF-8 is kept.
      {"{\"objects\": [], \"\xff\xfe\": 1}",
       "scenes/bad.json: parse error at line 1, column 18: syntax error while parsing object key - "
       "invalid string: ill-formed UTF-8 byte; last read: '\"\\xff'; expected string literal"},
      {"{\"objects\": [], \"gr\xc3\xbc\xc3\x9f"
       "e\": 1}",
       "scenes/bad.json: /gr\xc3\xbc\xc3\x9f"
       "e: unknown key"},
      {R"({"layers": {"3": "Mine"}, "objects": []})",
       "scenes/bad.json: /layers/3: user layers are numbered 8 to 31"},
      {R"({"layers": {"8": "UI"}, "objects": []})",
       "scenes/bad.json: /layers/8: layer name \"UI\" is already layer 5"},
      {R"({"objects": [{"id": "a", "rotation": [0, 0]}]})",
       "scenes/bad.json: /objects/0/rotation: expected an array of 3 numbers, got 2"},
      {R"({"objects": [{"id": "a", "rotation": {"x": 0, "q": 1}}]})",
       "scenes/bad.json: /objects/0/rotation/q: unknown key (use x, y, z, w)"},
      // Nesting past the limit is refused where it passes it, before the rest is read.
      {WithFields(R"({"counts": )" + std::string(300, '[') + std::string(300, ']') + "}"),
       "scenes/bad.json: parse error at line 1, column 346: nested more than 256 levels deep"},
      {"{\"objects\": [],\n \"x\": " + Repeat("{\"a\": ", 300) + "1" + std::string(300, '}') + "}",
       "scenes/bad.json: parse error at line 2, column 1537: nested more than 256 levels deep"},
      {std::string(100000, '['),
       "scenes/bad.json: parse error at line 1, column 257: nested more than 256 levels deep"},
      // So is a chain of parents past the limit, however flat the file.
      {Chain(100000),
       "scenes/bad.json: /objects/256/parent: the hierarchy is nested more than 256 "
       "levels deep"},
      // A repeated key is found in a wide object and named through arrays and objects.
      {WithFields(WideObject(40, "k7")),
       "scenes/bad.json: /objects/0/components/0/fields/k7: duplicate key"},
      {R"({"objects": [{"id": "a"}, {"id": "b", "components": [{"type": "ErrOther"},
          {"type": "ErrOther", "fields": {"x": [1, [2, {"y": 1, "y": 2}]]}}]}]})",
       "scenes/bad.json: /objects/1/components/1/fields/x/1/1/y: duplicate key"},
  };
  // Gives the scene something to lose; an empty scene could not show that existing objects survive
  // a refused load.
  SceneObject* existing = scene.CreateObject("Existing");
  const std::string before = SaveSceneText(scene);
  // Measured once, before the loop. The allowance of 2 below is therefore for the whole run, and a
  // load that left one handle behind each time would exceed it at the third case.
  const size_t handlesBefore = HandleTable::Get().LiveCount();
  for (const Case& c : cases) {
    // The text is passed in directly; the name is what the messages begin with, unless the fault
    // lies in a template or record file.
    LoadResult r = LoadSceneText(scene, store, c.text, "scenes/bad.json");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_TRUE(r.roots.empty());
    EXPECT_EQ(SaveSceneText(scene), before) << c.text;
    // The saved text could match even if the object had been deleted and made again; comparing
    // pointers shows it is the same one.
    EXPECT_EQ(scene.AllObjects(), std::vector<SceneObject*>{existing}) << c.text;
    // The template shelf may have been made; nothing else stays behind.
    EXPECT_LE(HandleTable::Get().LiveCount(), handlesBefore + 2) << c.text;
  }
  EXPECT_EQ(gAwakes, 0) << "no hook runs for a refused file";
  // Two cases declare "Mine" under a refused number, "08" and "3". The name must still be unknown
  // afterwards, since layer names outlive the scene.
  EXPECT_EQ(Layers::NameToLayer("Mine"), -1);
}

// Paths are judged by their text. "../scene_data/scenes/kinds.json" would lead back into the
// store's own folder but is refused for its "..". The message is the path, a colon and the reason,
// so an empty path gives ": empty path".
TEST_F(SceneErrorsTest, MissingAndUnsafeScenePathsAreRefused) {
  struct Case {
    const char* path;
    const char* error;
  } cases[] = {
      {"scenes/none.json", "scenes/none.json: file not found"},
      {"../scene_data/scenes/kinds.json", "../scene_data/scenes/kinds.json: \"..\" is not allowed"},
      {"/tmp/x.json", "/tmp/x.json: absolute paths are not allowed"},
      {"scenes\\kinds.json", "scenes\\kinds.json: backslashes are not allowed"},
      {"scenes//kinds.json", "scenes//kinds.json: empty path components are not allowed"},
      {"", ": empty path"},
  };
  for (const Case& c : cases) {
    LoadResult r = LoadSceneFile(scene, store, c.path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
  // Nothing was created beforehand here, so the scene must still be empty.
  EXPECT_TRUE(scene.AllObjects().empty());
}

TEST_F(SceneErrorsTest, AGoodFileAfterBadOnesLoadsAndWakes) {
  // Both texts go into the same scene and use the same ids, so the second load succeeds only if
  // the refused one left none of them taken.
  LoadResult bad = LoadSceneText(scene, store, WithFields(R"({"speed": "x"})"), "scenes/bad.json");
  ASSERT_FALSE(bad.ok);
  LoadResult good = LoadSceneText(scene, store, WithFields(R"({"speed": 2, "target": "a.t"})"),
                                  "scenes/good.json");
  // Must stop the test on failure, because the lines below read roots[0], which a refused load
  // does not provide.
  ASSERT_TRUE(good.ok) << good.error;
  // The hook has run by the time the load returns, with no frame stepped, and the refused text
  // added nothing to the count.
  EXPECT_EQ(gAwakes, 1);
  auto* m = good.roots[0]->GetComponent<ErrMover>();
  EXPECT_EQ(m->speed, 2.0f);
  // The file lists "a.t" after the mover that refers to it, so references have to be resolved once
  // the components exist, not while they are being read.
  EXPECT_EQ(m->target.get(), good.roots[0]->GetComponent<ErrTarget>());
}

}  // namespace
}  // namespace tf
