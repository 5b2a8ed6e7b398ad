// Feeds arbitrary bytes to the scene-file loader and, when they start like a glTF binary, to the
// model reader, with every game and engine component and the render-asset readers (materials,
// shader declarations, size-limited textures) registered as in the game. Every input must be either
// refused with an error line or loaded; a loaded scene must save, and the saved text must load
// again and save to the same bytes. An input naming a registered record type is also read as a
// record file the way the editing tool reads one: loaded, validated, saved, and the saved text must
// load and save to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/Log.h"
#include "engine/data/AssetRef.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/ModelTemplate.h"
#include "engine/scene/Layers.h"
#include "engine/types/Json.h"

namespace tf {

enum class FuzzMood { Calm, Happy, Angry };
template <>
struct EnumNames<FuzzMood> {
  static constexpr EnumEntry<FuzzMood> entries[] = {
      {FuzzMood::Calm, "Calm"}, {FuzzMood::Happy, "Happy"}, {FuzzMood::Angry, "Angry"}};
};

namespace {

struct FuzzPose {
  Vec3 offset{0.0f};
  Quat turn = kQuatIdentity;
  Ref<SceneObject> anchor;
  std::vector<FuzzPose> children;
  static void Describe(TypeBuilder<FuzzPose>& b) {
    b.Field("offset", &FuzzPose::offset)
        .Field("turn", &FuzzPose::turn)
        .Field("anchor", &FuzzPose::anchor)
        .Field("children", &FuzzPose::children);
  }
};

struct FuzzRecord {
  int coins = 0;
  std::vector<std::string> names;
  RecordRef<FuzzRecord> next;
  static void Describe(TypeBuilder<FuzzRecord>& b) {
    b.Field("coins", &FuzzRecord::coins)
        .Field("names", &FuzzRecord::names)
        .Field("next", &FuzzRecord::next);
  }
};

struct FuzzNote {
  std::string text;
};

struct FuzzTarget : Component {
  int hits = 0;
  void Hit() { ++hits; }
  void Add(int n) { hits += n % 7; }
  void Scale(float) {}
  void Flag(bool) {}
  void Say(const std::string&) {}
  static void Describe(TypeBuilder<FuzzTarget>& b) {
    b.Field("hits", &FuzzTarget::hits)
        .Op("Hit", &FuzzTarget::Hit)
        .Op("Add", &FuzzTarget::Add)
        .Op("Scale", &FuzzTarget::Scale)
        .Op("Flag", &FuzzTarget::Flag)
        .Op("Say", &FuzzTarget::Say);
  }
};

struct FuzzAll : Component {
  int i = 0;
  unsigned char small = 0;
  long long big = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  Vec2 v2{0.0f};
  Vec3 v3{0.0f};
  Vec4 v4{0.0f};
  Quat q = kQuatIdentity;
  Color c;
  FuzzMood mood = FuzzMood::Calm;
  Flags<FuzzMood> moods;
  std::vector<int> ints;
  std::vector<std::vector<Color>> colors;
  FuzzPose pose;
  std::vector<FuzzPose> poses;
  Ref<SceneObject> obj;
  Ref<Transform> xform;
  Ref<FuzzTarget> target;
  Ref<Component> any;
  std::vector<Ref<FuzzTarget>> targets;
  TemplateRef prefab;
  RecordRef<FuzzRecord> record;
  AssetRef<FuzzNote> note;
  SceneEvent<> onFire;
  SceneEvent<int> onCount;
  // Raises its events while waking, so bound calls run on freshly loaded data.
  void Awake() override {
    onFire.Invoke();
    onCount.Invoke(1);
  }
  static void Describe(TypeBuilder<FuzzAll>& b) {
    b.Field("i", &FuzzAll::i)
        .Field("small", &FuzzAll::small)
        .Field("big", &FuzzAll::big)
        .Field("f", &FuzzAll::f)
        .Field("d", &FuzzAll::d)
        .Field("b", &FuzzAll::b)
        .Field("s", &FuzzAll::s)
        .Field("v2", &FuzzAll::v2)
        .Field("v3", &FuzzAll::v3)
        .Field("v4", &FuzzAll::v4)
        .Field("q", &FuzzAll::q)
        .Field("c", &FuzzAll::c)
        .Field("mood", &FuzzAll::mood)
        .Field("moods", &FuzzAll::moods)
        .Field("ints", &FuzzAll::ints)
        .Field("colors", &FuzzAll::colors)
        .Field("pose", &FuzzAll::pose)
        .Field("poses", &FuzzAll::poses)
        .Field("obj", &FuzzAll::obj)
        .Field("xform", &FuzzAll::xform)
        .Field("target", &FuzzAll::target)
        .Field("any", &FuzzAll::any)
        .Field("targets", &FuzzAll::targets)
        .Field("prefab", &FuzzAll::prefab)
        .Field("record", &FuzzAll::record)
        .Field("note", &FuzzAll::note)
        .Field("onFire", &FuzzAll::onFire)
        .Field("onCount", &FuzzAll::onCount);
  }
};

const AssetStore& Store() {
  static const bool registered = [] {
    RegisterAllComponents();
    ComponentRegistry::Get().Register<FuzzAll>("FuzzAll");
    ComponentRegistry::Get().Register<FuzzTarget>("FuzzTarget");
    RecordRegistry::Get().Register<FuzzRecord>("FuzzRecord");
    AssetLoaders::Get().Register<FuzzNote>(
        "note", [](const AssetStore& store, const std::string& path, std::string& error) {
          auto note = std::make_shared<FuzzNote>();
          if (!store.ReadText(path, note->text, error)) return std::shared_ptr<const FuzzNote>();
          return std::shared_ptr<const FuzzNote>(note);
        });
    Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)registered;
  // Templates, records and notes the inputs may name live beside the seed inputs.
  static const std::filesystem::path root =
      std::filesystem::path(__FILE__).parent_path() / "corpus" / "scene_data";
  static const AssetStore store(root);
  return store;
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {
// The editing tool's round of a record file: load, validate, save, load the saved text again.
void RecordRound(const AssetStore& store, std::string_view text) {
  Json doc;
  std::string at, why;
  if (!ParseJson(text, doc, at, why) || !doc.is_object() || !doc.contains("type") ||
      !doc["type"].is_string())
    return;
  const RecordType* type = RecordRegistry::Get().Find(doc["type"].get_ref<const std::string&>());
  if (!type) return;
  std::string saved;
  {
    Scene scene(false);
    RecordLoadResult r = LoadRecordText(scene, store, *type, text, "fuzz.json");
    if (!r.ok) {
      if (r.error.empty() || r.error.find('\n') != std::string::npos) std::abort();
      if (!scene.AllObjects().empty()) std::abort();  // a refused load leaves nothing behind
      return;
    }
    if (type->validate) type->validate(r.record.get());
    saved = SaveRecordText(*type, r.record.get());
  }
  Scene again(false);
  RecordLoadResult r = LoadRecordText(again, store, *type, saved, "saved.json");
  if (!r.ok) {
    std::fprintf(stderr, "saved record does not load: %s\n%s", r.error.c_str(), saved.c_str());
    std::abort();
  }
  const std::string resaved = SaveRecordText(*type, r.record.get());
  if (resaved != saved) {
    std::fprintf(stderr, "saved record changed on a second round:\n%s\n---\n%s", saved.c_str(),
                 resaved.c_str());
    std::abort();
  }
}
}  // namespace
}  // namespace tf

namespace tf {
namespace {
// A model file: refused in one line, or read into meshes whose triangles stay inside their
// vertices, and whose node hierarchy makes template text that loads as a scene file would.
void ModelRound(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "glTF") return;
  std::string error;
  std::shared_ptr<const Model> model = ReadGlbModel(bytes, "models/fuzz.glb", error);
  if (!model) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return;
  }
  for (const ModelMesh& m : model->meshes) {
    for (uint32_t i : m.mesh->triangles())
      if (i >= static_cast<uint32_t>(m.mesh->vertexCount())) std::abort();
  }
  for (const ModelNode& n : model->nodes)
    if (n.parent >= static_cast<int>(model->nodes.size())) std::abort();
  Json doc;
  std::string at, why;
  if (!ParseJson(ModelTemplateText(*model), doc, at, why)) std::abort();
}
}  // namespace
}  // namespace tf

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  const AssetStore& store = Store();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ModelRound(text);
  RecordRound(store, text);
  Layers::ResetUserLayers();
  std::string saved;
  {
    Scene scene;
    LoadResult r = LoadSceneText(scene, store, text, "fuzz.json");
    if (!r.ok) {
      if (std::getenv("TF_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", r.error.c_str());
      if (r.error.empty() || r.error.find('\n') != std::string::npos) std::abort();
      if (!scene.AllObjects().empty()) std::abort();  // a refused load leaves nothing behind
      return 0;
    }
    saved = SaveSceneText(scene);
    for (SceneObject* root : r.roots) {
      for (auto* all : root->GetComponentsInChildren<FuzzAll>(true))
        if (all->prefab) scene.Instantiate(*all->prefab.get());
      scene.Instantiate(*root);
    }
    scene.FlushDestroyed();
  }
  Layers::ResetUserLayers();
  Scene again(false);
  LoadResult r = LoadSceneText(again, store, saved, "saved.json");
  if (!r.ok) {
    std::fprintf(stderr, "saved text does not load: %s\n%s", r.error.c_str(), saved.c_str());
    std::abort();
  }
  const std::string resaved = SaveSceneText(again);
  if (resaved != saved) {
    std::fprintf(stderr, "saved text changed on a second round:\n%s\n---\n%s", saved.c_str(),
                 resaved.c_str());
    std::abort();
  }
  return 0;
}
