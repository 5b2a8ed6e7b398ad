// Loading scene and template files. Sections: the load of one call (what it made, for undoing);
// reading one file (ids, then hierarchy, then values); the entry points.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/data/AssetRef.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Layers.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

// --- The load of one call ---

struct Session {
  Scene& scene;
  const AssetStore& store;
  // Creation order, with the objects of nested templates mixed in where they were read. Handles
  // rather than pointers, so Finish can skip an object that no longer exists.
  std::vector<HandleId> made;           // every object created, for undoing a failure
  // A template is added once its own reading is done, so one it names that this load also reads
  // comes before it, and Finish activates them in that order.
  std::vector<HandleId> templates;      // template roots loaded by this call
  // Only templates are listed, each from just before its LoadDocument call until just after it.
  std::vector<std::string> openFiles;   // templates being read, to refuse cycles
  // Kept here until Finish succeeds, so a refused file leaves the names in Layers untouched. Until
  // then ReadLayers and ReadLayer must look here as well as in Layers.
  std::map<int, std::string> layers;    // user layer names the files give
  // Finish copies these to the scene's declaredLayers, which saving writes back even when no
  // object uses the layer. Names that come from templates go into layers alone.
  std::map<int, std::string> declared;  // those the scene file itself gives
  // Filled through RecordRead. After a failure Finish forgets these slots at once; after a success
  // it hands the list to the scene's teardown.
  std::vector<std::pair<std::type_index, std::string>> records;  // cached by this load
};

// What an id in the file stands for. Objects and components share one set of ids, so isObject
// tells which kind the handle resolves to; index stays -1 for components.
struct IdTarget {
  bool isObject = false;
  HandleId handle;
  int index = -1;  // an object's place in the file's object list
};

// Declared ahead because reading a template leads back into it: LoadTemplateFor calls
// LoadDocument, whose field values may ask for further templates.
bool LoadDocument(class FileContext& ctx, std::string_view text, bool isTemplate,
                  std::vector<SceneObject*>& roots);

// The ids and the error of a single file. Each template is read through a FileContext of its own,
// so its ids cannot collide with those of the file that names it, while all of them share one
// Session and are undone or activated together.
class FileContext final : public LoadContext {
 public:
  FileContext(std::string file, Session& s) : LoadContext(std::move(file)), session(s) {}

  bool HasSceneIds() const override { return true; }
  // An id that belongs to a component counts as not found, and out is then left as it was.
  bool FindObject(std::string_view id, HandleId& out) const override {
    auto it = ids.find(std::string(id));
    if (it == ids.end() || !it->second.isObject) return false;
    out = it->second.handle;
    return true;
  }
  // Gives the component saved under id, or null for an unknown id. The component's type is not
  // compared with anything here, so a caller that needs a certain type has to check it.
  Component* FindComponent(std::string_view id, bool allowTransform) const override {
    auto it = ids.find(std::string(id));
    if (it == ids.end()) return nullptr;
    HandleTable& table = HandleTable::Get();
    if (!it->second.isObject) {
      return static_cast<Component*>(
          table.Resolve(it->second.handle, HandleTable::Kind::Component));
    }
    // An object's id also stands for its transform, matching SaveIds::Assign in the saver, which
    // files the transform under its object's id. Callers that do not accept a transform get null.
    if (!allowTransform) return nullptr;
    auto* o =
        static_cast<SceneObject*>(table.Resolve(it->second.handle, HandleTable::Kind::Object));
    return o ? &o->transform() : nullptr;
  }
  const AssetStore* assets() const override { return &session.store; }
  HandleId LoadTemplateFor(LoadContext& reporter, std::string_view relPath,
                           const std::string& pointer) override;
  uint64_t sceneSerial() const override { return session.scene.serial(); }
  void RecordRead(std::type_index type, const std::string& key) override {
    session.records.emplace_back(type, key);
  }

  Session& session;
  std::unordered_map<std::string, IdTarget> ids;
};

// Returns the root of the template at relPath, reading it only when the scene does not hold it
// yet. Failures are reported to reporter, at the place that named the template, and give an empty
// handle. Objects made before a failure stay in session.made for Finish to remove.
HandleId FileContext::LoadTemplateFor(LoadContext& reporter, std::string_view relPath,
                                      const std::string& pointer) {
  const std::string path(relPath);
  if (std::string why = AssetStore::CheckRelativePath(path); !why.empty()) {
    reporter.Fail(pointer, "bad template path \"" + path + "\": " + why);
    return {};
  }
  Transform& shelf = session.scene.templateRoot();
  // Each path is loaded once per scene: a template left on the shelf by this load or an earlier
  // one is shared, so two references to one path give the same root.
  for (Transform* t : shelf.children()) {
    if (t->object().templatePath == path) return t->object().handle();
  }
  // A template reaches the shelf only after its reading ends, so the search above cannot find one
  // that is still open. Without this test a template naming itself would recurse without end. If a
  // names b and b names a, openFiles is [a, b] when a is asked for again, and that is refused.
  if (std::find(session.openFiles.begin(), session.openFiles.end(), path) !=
      session.openFiles.end()) {
    reporter.Fail(pointer, "template \"" + path + "\" contains itself");
    return {};
  }
  std::string text, error;
  // A registered source may supply the text for this path in place of the asset store; the text is
  // then read by the same rules either way.
  const AssetLoaders::TemplateTextFn* source = AssetLoaders::Get().FindTemplateSource(path);
  if (source ? !(*source)(session.store, path, text, error)
             : !session.store.ReadText(path, text, error)) {
    reporter.Fail(pointer, "cannot read template \"" + path + "\": " + error);
    return {};
  }
  session.openFiles.push_back(path);
  FileContext sub(path, session);
  std::vector<SceneObject*> roots;
  const bool ok = LoadDocument(sub, text, true, roots);
  session.openFiles.pop_back();
  if (!ok) {
    // The error of sub is passed on whole, since it already names the template's file and the
    // place inside it, which says more than the pointer of the reference.
    reporter.FailWith(sub.error());
    return {};
  }
  // LoadDocument refuses a template with any other number of roots than one, so front() exists
  // here.
  SceneObject* root = roots.front();
  // The shelf search above and SavedTemplateRef both recognise a loaded template by this path.
  root->templatePath = path;
  root->transform().SetParent(&shelf, false);
  session.templates.push_back(root->handle());
  return root->handle();
}

// --- Reading one file ---

// How many levels of parents and children a file's objects may form. Scenes nest a dozen
// levels; walks over the hierarchy (waking, saving, world matrices) recurse once per level.
constexpr size_t kMaxHierarchyDepth = 256;

// An object made by CreateObjects whose values are still to be read. The Json pointers lead into
// the document held by LoadDocument, so these must not outlive that call. parent is an index into
// the same list, or -1 for a root.
struct PendingObject {
  SceneObject* object;
  const Json* json;
  std::string pointer;
  std::vector<std::pair<Component*, const Json*>> components;
  int parent = -1;
};

// Fails on the first key outside allowed, so a misspelt key stops the load instead of being
// silently ignored.
bool CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, FileContext& ctx,
               const std::string& pointer) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      return ctx.Fail(JsonChild(pointer, it.key()), "unknown key");
  }
  return true;
}

// Stores the id in id (the dataId of the object or component) and enters it in ctx.ids. emplace
// leaves an existing entry alone, so its result shows a duplicate, also between an object and a
// component.
bool ClaimId(const Json& j, bool isObject, HandleId handle, FileContext& ctx,
             const std::string& pointer, std::string& id, int index = -1) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
    return ctx.Fail(pointer, std::string("expected a non-empty id string, got ") +
                                 (j.is_string() ? "an empty string" : JsonKindName(j)));
  }
  id = j.get<std::string>();
  if (!ctx.ids.emplace(id, IdTarget{isObject, handle, index}).second)
    return ctx.Fail(pointer, "duplicate id \"" + id + "\"");
  return true;
}

// Collects the file's layer names in the session without touching Layers. One name may not stand
// for two numbers: {"8": "Painting"} is refused when Painting is already layer 9, but accepted
// when it is already layer 8.
bool ReadLayers(const Json& j, FileContext& ctx) {
  if (!j.is_object())
    return ctx.Fail("/layers", std::string("expected an object, got ") + JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string p = JsonChild("/layers", it.key());
    const std::string& key = it.key();
    // Stays -1 for a malformed key such as "08", "x" or "100", so the range test below refuses it
    // too. With at most two digits, stoi cannot overflow.
    int index = -1;
    // Written as saving writes them: "8" to "31", never "08".
    if (!key.empty() && key.size() <= 2 && key[0] != '0' &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
      index = std::stoi(key);
    if (index < 8 || index >= Layers::kCount)
      return ctx.Fail(p, "user layers are numbered 8 to 31");
    if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty())
      return ctx.Fail(p, "expected a layer name");
    const std::string& name = it.value().get_ref<const std::string&>();
    const int existing = Layers::NameToLayer(name);
    if (existing >= 0 && existing != index) {
      return ctx.Fail(p,
                      "layer name \"" + name + "\" is already layer " + std::to_string(existing));
    }
    // Names gathered earlier in this load, from this file or another, are not in Layers yet and
    // need their own search.
    for (const auto& [i, n] : ctx.session.layers) {
      if (n == name && i != index) {
        return ctx.Fail(p, "layer name \"" + name + "\" is already layer " + std::to_string(i));
      }
    }
    // A file read later in the same load may rename a layer number; the last name read is the one
    // Finish applies.
    ctx.session.layers[index] = name;
  }
  return true;
}

// Accepts a name or a number, because saving writes the number for a layer that has no name. Names
// from this load are tried before those already in Layers.
bool ReadLayer(const Json& j, SceneObject& o, FileContext& ctx, const std::string& p) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (const auto& [i, n] : ctx.session.layers) {
      if (n == name) return o.SetLayer(i), true;
    }
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) return ctx.Fail(p, "unknown layer \"" + name + "\"");
    o.SetLayer(layer);
    return true;
  }
  long long index = 0;
  if (!j.is_number()) {
    return ctx.Fail(p, std::string("expected a layer name or number, got ") + JsonKindName(j));
  }
  // The bounds keep index within 0 to kCount - 1, so the cast to int below loses nothing.
  if (!detail::LoadInteger(j, 0, Layers::kCount - 1, index, ctx, p)) return false;
  o.SetLayer(static_cast<int>(index));
  return true;
}

// Ids and components of every object, before any value is read, so references may point
// forwards.
bool CreateObjects(const Json& list, FileContext& ctx, std::vector<PendingObject>& out) {
  // Each list entry adds exactly one element to out or ends the load, so an object's place in out
  // equals its place in the file. BuildHierarchy relies on this when it uses IdTarget::index on
  // the pending objects.
  Session& s = ctx.session;
  ctx.ids.reserve(list.size());
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& oj = list[i];
    const std::string p = JsonChild("/objects", i);
    if (!oj.is_object())
      return ctx.Fail(p, std::string("expected an object, got ") + JsonKindName(oj));
    if (!CheckKeys(oj,
                   {"id", "name", "layer", "active", "parent", "position", "rotation", "scale",
                    "components"},
                   ctx, p))
      return false;
    std::string name = "Object";
    if (oj.contains("name") && !detail::LoadString(oj["name"], name, ctx, JsonChild(p, "name")))
      return false;
    SceneObject* o = s.scene.CreateObjectUnactivated(name);
    // Noted straight after creation, so that any failure further down still finds the object in
    // the list to undo.
    s.made.push_back(o->handle());
    if (oj.contains("id") && !ClaimId(oj["id"], true, o->handle(), ctx, JsonChild(p, "id"),
                                      o->dataId, static_cast<int>(i)))
      return false;
    // Without a "name" the id serves as one: {"id": "cam"} is named cam, and an object with
    // neither is named Object. The id is known only after the object exists, because ClaimId needs
    // its handle. An explicit empty name is kept.
    if (!oj.contains("name")) o->SetName(o->dataId.empty() ? name : o->dataId);
    PendingObject pending{o, &oj, p, {}, -1};
    if (oj.contains("components")) {
      const Json& cl = oj["components"];
      const std::string cp = JsonChild(p, "components");
      if (!cl.is_array())
        return ctx.Fail(cp, std::string("expected an array, got ") + JsonKindName(cl));
      for (size_t k = 0; k < cl.size(); ++k) {
        const Json& cj = cl[k];
        const std::string kp = JsonChild(cp, k);
        if (!cj.is_object())
          return ctx.Fail(kp, std::string("expected an object, got ") + JsonKindName(cj));
        if (!CheckKeys(cj, {"type", "id", "enabled", "fields"}, ctx, kp)) return false;
        if (!cj.contains("type")) return ctx.Fail(kp, "missing \"type\"");
        std::string typeName;
        if (!detail::LoadString(cj["type"], typeName, ctx, JsonChild(kp, "type"))) return false;
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        if (!type)
          return ctx.Fail(JsonChild(kp, "type"), "unknown component type \"" + typeName + "\"");
        if (type->type == typeid(Transform))
          return ctx.Fail(JsonChild(kp, "type"),
                          "the transform is given by position, rotation and scale");
        if (!type->create)
          return ctx.Fail(JsonChild(kp, "type"),
                          "component type \"" + typeName + "\" cannot be made from data");
        Component* c = o->AddComponent(*type);
        if (!c) return ctx.Fail(JsonChild(kp, "type"), "cannot add \"" + typeName + "\"");
        if (cj.contains("id") &&
            !ClaimId(cj["id"], false, c->handle(), ctx, JsonChild(kp, "id"), c->dataId))
          return false;
        if (cj.contains("enabled")) {
          bool enabled = true;
          if (!detail::LoadBool(cj["enabled"], enabled, ctx, JsonChild(kp, "enabled")))
            return false;
          c->SetEnabled(enabled);
        }
        // A refused entry ends the load, so this list has no gaps and its index k in ReadValues is
        // also the component's place in the file, which keeps error pointers right.
        pending.components.emplace_back(c, &cj);
      }
    }
    out.push_back(std::move(pending));
  }
  return true;
}

// Parents by id, refusing missing parents and chains that loop; children keep file order.
bool BuildHierarchy(FileContext& ctx, std::vector<PendingObject>& objects) {
  // Parents are only looked up at first. No object is linked until the cycle and depth checks have
  // passed, so ParentUnactivated receives proper trees.
  for (PendingObject& o : objects) {
    if (!o.json->contains("parent")) continue;
    const Json& pj = (*o.json)["parent"];
    const std::string p = JsonChild(o.pointer, "parent");
    if (!pj.is_string())
      return ctx.Fail(p, std::string("expected an object id, got ") + JsonKindName(pj));
    const std::string& id = pj.get_ref<const std::string&>();
    auto it = ctx.ids.find(id);
    if (it == ctx.ids.end()) return ctx.Fail(p, "parent \"" + id + "\" not found");
    if (!it->second.isObject) return ctx.Fail(p, "\"" + id + "\" is a component, not an object");
    o.parent = it->second.index;
  }
  // Each chain of parents is followed once: a walk stops at an object already cleared, and one
  // that meets an object of its own walk has found a cycle. The cycle named is the one whose
  // first object in the file comes first, and it is named from that object.
  enum : char { kUnseen, kOnWalk, kCleared };
  // Example: A(0) has parent B(1), B has parent C(2) and C has parent B. The walk from 0 marks 0,
  // 1, 2 and comes back to 1, still on the walk. Going round from 1 gives the smallest index, 1,
  // so the error reads "B -> C -> B" and leaves out A, which only leads to the cycle.
  std::vector<char> state(objects.size(), kUnseen);
  std::vector<size_t> walk;
  std::vector<size_t> depth(objects.size(), 0);  // 0 for a root
  // The list's size means that no cycle was found.
  size_t cycleStart = objects.size();
  for (size_t start = 0; start < objects.size(); ++start) {
    walk.clear();
    size_t at = start;
    while (state[at] == kUnseen) {
      state[at] = kOnWalk;
      walk.push_back(at);
      if (objects[at].parent < 0) break;
      at = static_cast<size_t>(objects[at].parent);
    }
    // A walk that ended at a root also leaves at marked kOnWalk, since the loop breaks there; the
    // parent test tells that case from a cycle.
    if (state[at] == kOnWalk && objects[at].parent >= 0) {
      // at is on the cycle: go round it once for its first object in the file.
      size_t first = at;
      for (size_t q = static_cast<size_t>(objects[at].parent); q != at;
           q = static_cast<size_t>(objects[q].parent))
        first = std::min(first, q);
      cycleStart = std::min(cycleStart, first);
    }
    for (size_t q : walk)
      state[q] = kCleared;
    // Depths from the top of the walk down: its top is a root or an object already measured.
    for (auto q = walk.rbegin(); q != walk.rend(); ++q) {
      // A walk of leaf, middle, root is measured backwards as root 0, middle 1, leaf 2, so a
      // parent's depth is ready before its child needs it. On a cycle the numbers mean nothing,
      // but the cycle error returns before they are read.
      const int parent = objects[*q].parent;
      depth[*q] = parent < 0 ? 0 : depth[static_cast<size_t>(parent)] + 1;
    }
  }
  if (cycleStart < objects.size()) {
    const PendingObject& start = objects[cycleStart];
    // Every object on a cycle is some other object's parent, or its own, and parents are found by
    // id, so no dataId in the chain is empty.
    std::string chain = start.object->dataId;
    const PendingObject* at = &start;
    do {
      at = &objects[static_cast<size_t>(at->parent)];
      chain += " -> " + at->object->dataId;
    } while (at != &start);
    return ctx.Fail(JsonChild(start.pointer, "parent"), "hierarchy cycle: " + chain);
  }
  // Depth counts from 0, so depths 0 to 255 make the 256 levels allowed and an object at depth 256
  // is refused. Such an object has a parent, so the pointer in the error exists in the file. The
  // count covers one file and does not add the depth of templates it names.
  for (size_t i = 0; i < objects.size(); ++i) {
    if (depth[i] >= kMaxHierarchyDepth) {
      return ctx.Fail(JsonChild(objects[i].pointer, "parent"),
                      "the hierarchy is nested more than " + std::to_string(kMaxHierarchyDepth) +
                          " levels deep");
    }
  }
  // Pairs of child and parent, listed in file order so that siblings keep that order.
  std::vector<std::pair<SceneObject*, SceneObject*>> links;
  for (const PendingObject& o : objects)
    if (o.parent >= 0) links.emplace_back(o.object, objects[static_cast<size_t>(o.parent)].object);
  ctx.session.scene.ParentUnactivated(links);
  return true;
}

// Reads what CreateObjects left out: layer, active, transform and component fields. It must run
// after every id is claimed, since fields may refer to objects later in the file. An absent key
// leaves the object's present value. A failure can leave an object half filled, which does no harm
// as Finish removes it.
bool ReadValues(FileContext& ctx, const PendingObject& po) {
  const Json& oj = *po.json;
  SceneObject& o = *po.object;
  const std::string& p = po.pointer;
  if (oj.contains("layer") && !ReadLayer(oj["layer"], o, ctx, JsonChild(p, "layer"))) return false;
  if (oj.contains("active")) {
    bool active = true;
    if (!detail::LoadBool(oj["active"], active, ctx, JsonChild(p, "active"))) return false;
    o.SetActive(active);
  }
  Transform& t = o.transform();
  if (oj.contains("position")) {
    Vec3 v = t.localPosition();
    if (!FieldKind<Vec3>::Load(oj["position"], v, ctx, JsonChild(p, "position"))) return false;
    t.SetLocalPosition(v);
  }
  if (oj.contains("rotation")) {
    Quat q = t.localRotation();
    if (!detail::LoadQuat(oj["rotation"], q, ctx, JsonChild(p, "rotation"), false)) return false;
    t.SetLocalRotation(q);
  }
  if (oj.contains("scale")) {
    Vec3 v = t.localScale();
    if (!FieldKind<Vec3>::Load(oj["scale"], v, ctx, JsonChild(p, "scale"))) return false;
    t.SetLocalScale(v);
  }
  for (size_t k = 0; k < po.components.size(); ++k) {
    const auto& [c, cj] = po.components[k];
    const TypeDesc& desc = c->type().desc;
    // For the second component of the first object this is /objects/0/components/1/fields.
    const std::string fp = JsonChild(JsonChild(JsonChild(p, "components"), k), "fields");
    if (!cj->contains("fields")) {
      // Defaults the type's check may still refuse (a list that must not stay empty).
      if (desc.check && !desc.check(dynamic_cast<void*>(c), ctx, fp)) return false;
      continue;
    }
    // dynamic_cast to void* gives the address of the complete component, which may differ from
    // that of its Component base. Field access through the type description starts from that
    // address, and saving passes the same one to SaveFields.
    if (!desc.LoadFields(dynamic_cast<void*>(c), (*cj)["fields"], ctx, fp)) return false;
  }
  return true;
}

// Reads one file in a fixed order: layers, objects and ids, hierarchy, then values. Each step uses
// what the ones before it collected. On false the error is in ctx, and the objects made so far
// remain until Finish undoes them.
bool LoadDocument(FileContext& ctx, std::string_view text, bool isTemplate,
                  std::vector<SceneObject*>& roots) {
  Json doc;
  std::string at, why;
  if (!ParseJson(text, doc, at, why)) return at.empty() ? ctx.FailFile(why) : ctx.Fail(at, why);
  if (!doc.is_object())
    return ctx.Fail("", std::string("expected an object, got ") + JsonKindName(doc));
  if (!CheckKeys(doc, {"layers", "objects"}, ctx, "")) return false;
  // Layers come before the objects, because ReadLayer has to find the names this file gives.
  if (doc.contains("layers")) {
    if (!ReadLayers(doc["layers"], ctx)) return false;
    // ReadLayers has accepted every key and name by now, so stoi and the string conversion cannot
    // fail here.
    if (!isTemplate)
      for (const auto& [key, name] : doc["layers"].items())
        ctx.session.declared[std::stoi(key)] = name.get<std::string>();
  }
  if (!doc.contains("objects")) return ctx.Fail("", "missing \"objects\"");
  const Json& list = doc["objects"];
  if (!list.is_array())
    return ctx.Fail("/objects", std::string("expected an array, got ") + JsonKindName(list));

  // Points into doc, which is declared first and so outlives it.
  std::vector<PendingObject> objects;
  if (!CreateObjects(list, ctx, objects) || !BuildHierarchy(ctx, objects)) return false;
  roots.clear();
  for (const PendingObject& o : objects)
    if (o.parent < 0) roots.push_back(o.object);
  // A scene file may have any number of roots, even none; a template with an empty object list is
  // refused with "found 0".
  if (isTemplate && roots.size() != 1) {
    return ctx.Fail("/objects", "a template needs exactly one root object, found " +
                                    std::to_string(roots.size()));
  }
  // Reading a field may load a template, which enters LoadDocument again with its own context and
  // the same session.
  for (const PendingObject& o : objects)
    if (!ReadValues(ctx, o)) return false;
  return true;
}

// --- Entry points ---

LoadResult Finish(Session& s, FileContext& ctx, bool ok, std::vector<SceneObject*> roots) {
  // Ends every load, whether of a scene or a record. A failure forgets the records, destroys the
  // objects made and returns the error; a success publishes the layer names and then activates
  // templates and roots. Only here does the load wake anything, so a refused file never runs an
  // Awake hook.
  LoadResult result;
  HandleTable& table = HandleTable::Get();
  if (!ok) {
    // Records read by this load may hold its templates, which go now.
    for (const auto& [type, key] : s.records)
      s.store.ForgetSlot(type, key);
    // Newest first, all in one go: a refused file of many objects is undone in linear time.
    std::vector<SceneObject*> undo;
    undo.reserve(s.made.size());
    for (auto it = s.made.rbegin(); it != s.made.rend(); ++it) {
      // An object that is already gone resolves to null and is left out.
      if (auto* o = static_cast<SceneObject*>(table.Resolve(*it, HandleTable::Kind::Object)))
        undo.push_back(o);
    }
    s.scene.DestroyImmediateUnchecked(undo);
    result.error = ctx.error();
    return result;
  }
  // Records read for this scene (they may hold its templates) go when the scene goes; a record
  // another holder still points at lives on with that holder.
  if (!s.records.empty()) s.scene.OnTeardown(s.store.Forgetter(std::move(s.records)));
  // Done before any activation, so code that runs on waking can already look these layers up by
  // name.
  for (const auto& [index, name] : s.layers)
    Layers::SetUserLayerName(index, name);
  for (const auto& [index, name] : s.declared)
    s.scene.declaredLayers[index] = name;
  std::vector<HandleId> rootIds;
  for (SceneObject* r : roots)
    rootIds.push_back(r->handle());
  // Templates go before the file's own roots, so the objects that refer to them wake later.
  for (HandleId id : s.templates) {
    if (auto* o = static_cast<SceneObject*>(table.Resolve(id, HandleTable::Kind::Object)))
      s.scene.Activate(*o);
  }
  // Awake hooks may destroy or add objects; only what still exists is activated.
  for (HandleId id : rootIds) {
    if (auto* o = static_cast<SceneObject*>(table.Resolve(id, HandleTable::Kind::Object))) {
      s.scene.Activate(*o);
      result.roots.push_back(o);
    }
  }
  result.ok = true;
  return result;
}

}  // namespace

// An exception thrown while reading becomes an ordinary failure, so Finish still runs and removes
// whatever had been made.
LoadResult LoadSceneText(Scene& scene, const AssetStore& assets, std::string_view text,
                         std::string_view fileName) {
  Session session{scene, assets, {}, {}, {}, {}, {}, {}};
  FileContext ctx(std::string(fileName), session);
  std::vector<SceneObject*> roots;
  bool ok = false;
  try {
    ok = LoadDocument(ctx, text, false, roots);
  } catch (const std::exception& e) {
    ok = ctx.FailFile(std::string("cannot be read: ") + e.what());
  }
  return Finish(session, ctx, ok, std::move(roots));
}

// The record has no objects of its own, but templates it names are made in the scene under this
// session. They are activated or removed by the same Finish as a scene's.
RecordLoadResult LoadRecordText(Scene& scene, const AssetStore& assets, const RecordType& type,
                                std::string_view text, std::string_view fileName) {
  Session session{scene, assets, {}, {}, {}, {}, {}, {}};
  // Templates the record names load into the scene through a file context of this session.
  FileContext ctx(std::string(fileName), session);
  RecordLoadResult result;
  try {
    std::string error;
    result.record =
        detail::ReadRecordFile(type, std::string(fileName), std::string(text), ctx, error);
    // The error line from ReadRecordFile goes into ctx, because Finish takes the result's error
    // from there.
    if (!result.record) ctx.FailWith(error);
  } catch (const std::exception& e) {
    result.record.reset();
    ctx.FailFile(std::string("cannot be read: ") + e.what());
  }
  // The root list is empty because any objects made here belong to templates, which Finish tracks
  // through the session.
  const LoadResult loaded = Finish(session, ctx, result.record != nullptr, {});
  result.ok = loaded.ok;
  result.error = loaded.error;
  if (!result.ok) result.record.reset();
  return result;
}

LoadResult LoadSceneFile(Scene& scene, const AssetStore& assets, std::string_view relativePath) {
  std::string text, error;
  // Nothing has been made in the scene yet, so a file that cannot be read needs no undoing. Its
  // error has no JSON pointer, only the file and the reason.
  if (!assets.ReadText(relativePath, text, error)) {
    LoadResult r;
    r.error = std::string(relativePath) + ": " + error;
    return r;
  }
  return LoadSceneText(scene, assets, text, relativePath);
}

}  // namespace tf
