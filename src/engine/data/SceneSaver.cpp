// Saving scene trees and data records as canonical text. Sections: the ids things are saved
// under; references to templates and to objects inside them; scene trees; data records.
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/Log.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Layers.h"
#include "engine/types/Json.h"

namespace tf {

namespace {

uint64_t Key(HandleId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// The ids everything is saved under: its data id where it has a free one, else one made from
// its name (objects) or its object's id and type (components).
class SaveIds final : public SaveContext {
 public:
  Json ObjectId(HandleId id) override { return Lookup(objects_, id); }
  Json ComponentId(HandleId id) override { return Lookup(components_, id); }
  Json TemplateOf(HandleId object) override { return SavedTemplateRef(object); }

  const std::string& Assign(const SceneObject& o) {
    const std::string& id = objects_[Key(o.handle())] =
        Claim(o.dataId, o.name().empty() ? std::string("object") : o.name());
    components_[Key(o.transform().handle())] = id;  // a transform is named by its object
    return id;
  }
  const std::string& Assign(const Component& c, const std::string& objectId) {
    return components_[Key(c.handle())] = Claim(c.dataId, objectId + "." + c.type().name);
  }

 private:
  // The id wanted, or the first of "id-2", "id-3", ... not taken. The next number to try is
  // kept per id, so a file of many objects of one name without ids saves in linear time.
  std::string Claim(const std::string& wanted, const std::string& fallback) {
    const std::string& base = wanted.empty() ? fallback : wanted;
    if (used_.insert(base).second) return base;
    int& n = nextSuffix_.try_emplace(base, 2).first->second;
    std::string id;
    do {
      id = base + "-" + std::to_string(n++);
    } while (!used_.insert(id).second);
    return id;
  }
  static Json Lookup(const std::unordered_map<uint64_t, std::string>& map, HandleId id) {
    auto it = map.find(Key(id));
    return it == map.end() ? Json(nullptr) : Json(it->second);
  }

  std::unordered_map<uint64_t, std::string> objects_, components_;
  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, int> nextSuffix_;
};

bool Saveable(const Component& c, const SceneObject& o) {
  return &c != &o.transform() && !c.type().name.empty();
}

// Parents before children, siblings in order: the order objects are written in.
void WalkTree(const SceneObject& o, std::vector<const SceneObject*>& order) {
  order.push_back(&o);
  for (const Transform* t : o.transform().children())
    WalkTree(t->object(), order);
}

// Gives every object and component of the trees its saved id, in saving order; returns the
// objects' ids in that order.
std::vector<std::string> AssignIds(SaveIds& ids, const std::vector<const SceneObject*>& order) {
  std::vector<std::string> objectIds;
  for (const SceneObject* o : order) {
    objectIds.push_back(ids.Assign(*o));
    for (const auto& c : o->components())
      if (Saveable(*c, *o)) ids.Assign(*c, objectIds.back());
  }
  return objectIds;
}

// The root of the loaded template that object belongs to (the template shelf's child above
// it), or null when it is not inside a loaded template.
const SceneObject* LoadedTemplateRootOf(const SceneObject& object) {
  const Scene& scene = object.scene();
  const SceneObject* at = &object;
  while (at->transform().parent() && !scene.IsTemplateRoot(*at->transform().parent()))
    at = &at->transform().parent()->object();
  if (!at->transform().parent() || at->templatePath.empty()) return nullptr;
  return at;
}

// --- Data records ---

// Records hold no scene references; templates are written as everywhere else.
class RecordSaveIds final : public SaveContext {
 public:
  Json ObjectId(HandleId) override { return Json(nullptr); }
  Json ComponentId(HandleId) override { return Json(nullptr); }
  Json TemplateOf(HandleId object) override { return SavedTemplateRef(object); }
};

}  // namespace

// --- References to templates and to objects inside them ---

std::string TemplateObjectId(const SceneObject& templateRoot, const SceneObject& object) {
  std::vector<const SceneObject*> order;
  WalkTree(templateRoot, order);
  SaveIds ids;
  const std::vector<std::string> objectIds = AssignIds(ids, order);
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == &object) return objectIds[i];
  return {};
}

SceneObject* FindTemplateObject(const SceneObject& templateRoot, std::string_view id) {
  std::vector<const SceneObject*> order;
  WalkTree(templateRoot, order);
  SaveIds ids;
  const std::vector<std::string> objectIds = AssignIds(ids, order);
  for (size_t i = 0; i < order.size(); ++i) {
    if (objectIds[i] == id) {
      return static_cast<SceneObject*>(
          HandleTable::Get().Resolve(order[i]->handle(), HandleTable::Kind::Object));
    }
  }
  return nullptr;
}

Json SavedTemplateRef(HandleId object) {
  auto* o =
      static_cast<SceneObject*>(HandleTable::Get().Resolve(object, HandleTable::Kind::Object));
  if (!o) return Json(nullptr);
  const SceneObject* root = LoadedTemplateRootOf(*o);
  if (!root) {
    // A tree made by code may still name the file it was read from.
    if (o->templatePath.empty()) return Json(nullptr);
    Json out = Json::object();
    out["template"] = o->templatePath;
    return out;
  }
  Json out = Json::object();
  out["template"] = root->templatePath;
  if (root != o) out["object"] = TemplateObjectId(*root, *o);
  return out;
}

// --- Scene trees ---

std::string SaveSceneText(const Scene& scene, const std::vector<const SceneObject*>& roots) {
  std::vector<const SceneObject*> order;
  for (const SceneObject* r : roots)
    if (r) WalkTree(*r, order);

  SaveIds ids;
  const std::vector<std::string> objectIds = AssignIds(ids, order);

  std::unordered_set<const SceneObject*> saved(order.begin(), order.end());
  // Declared layers stay declared: a template the scene instances may use one by name.
  std::map<int, std::string> userLayers = scene.declaredLayers;
  Json objects = Json::array();
  for (size_t i = 0; i < order.size(); ++i) {
    const SceneObject& o = *order[i];
    Json oj = Json::object();
    oj["id"] = objectIds[i];
    oj["name"] = o.name();
    const std::string layerName = Layers::LayerToName(o.layer());
    oj["layer"] = layerName.empty() ? Json(o.layer()) : Json(layerName);
    if (!layerName.empty() && o.layer() >= 8) userLayers[o.layer()] = layerName;
    oj["active"] = o.activeSelf();
    const Transform* parent = o.transform().parent();
    if (parent && saved.count(&parent->object()))
      oj["parent"] = ids.ObjectId(parent->object().handle());
    const Transform& t = o.transform();
    FieldKind<Vec3>::Save(t.localPosition(), ids, oj["position"]);
    FieldKind<Quat>::Save(t.localRotation(), ids, oj["rotation"]);
    FieldKind<Vec3>::Save(t.localScale(), ids, oj["scale"]);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
      if (&*c == &o.transform()) continue;
      if (!Saveable(*c, o)) {
        Log::Warning("{0}: a component of an unregistered type is not saved", o.name());
        continue;
      }
      Json cj = Json::object();
      cj["type"] = c->type().name;
      cj["id"] = ids.ComponentId(c->handle());
      cj["enabled"] = c->enabled();
      c->type().desc.SaveFields(dynamic_cast<const void*>(c.get()), ids, cj["fields"]);
      comps.push_back(std::move(cj));
    }
    oj["components"] = std::move(comps);
    objects.push_back(std::move(oj));
  }

  Json doc = Json::object();
  if (!userLayers.empty()) {
    Json layers = Json::object();
    for (const auto& [index, name] : userLayers)
      layers[std::to_string(index)] = name;
    doc["layers"] = std::move(layers);
  }
  doc["objects"] = std::move(objects);
  return WriteCanonicalJson(doc);
}

std::string SaveSceneText(const Scene& scene) {
  std::vector<const SceneObject*> roots;
  for (const Transform* t : scene.roots())
    roots.push_back(&t->object());
  return SaveSceneText(scene, roots);
}

// --- Data records ---

std::string SaveRecordText(const RecordType& type, const void* record) {
  RecordSaveIds ids;
  Json doc = Json::object();
  doc["type"] = type.name;
  doc["fields"] = type.save(record, ids);
  return WriteCanonicalJson(doc);
}

}  // namespace tf
