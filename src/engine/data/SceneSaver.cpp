// Saving scene trees as canonical scene-file text.
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/Log.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/SceneFile.h"
#include "engine/scene/Layers.h"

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
  Json TemplateOf(HandleId root) override {
    auto* o =
        static_cast<SceneObject*>(HandleTable::Get().Resolve(root, HandleTable::Kind::Object));
    if (!o || o->templatePath.empty()) return Json(nullptr);
    Json out = Json::object();
    out["template"] = o->templatePath;
    return out;
  }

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
  std::string Claim(const std::string& wanted, const std::string& fallback) {
    std::string id = wanted.empty() ? fallback : wanted;
    for (int n = 2; !used_.insert(id).second; ++n)
      id = (wanted.empty() ? fallback : wanted) + "-" + std::to_string(n);
    return id;
  }
  static Json Lookup(const std::unordered_map<uint64_t, std::string>& map, HandleId id) {
    auto it = map.find(Key(id));
    return it == map.end() ? Json(nullptr) : Json(it->second);
  }

  std::unordered_map<uint64_t, std::string> objects_, components_;
  std::unordered_set<std::string> used_;
};

bool Saveable(const Component& c, const SceneObject& o) {
  return &c != &o.transform() && !c.type().name.empty();
}

}  // namespace

std::string SaveSceneText(const Scene& scene, const std::vector<const SceneObject*>& roots) {
  // Parents before children, siblings in order.
  std::vector<const SceneObject*> order;
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    order.push_back(&o);
    for (const Transform* t : o.transform().children())
      walk(t->object());
  };
  for (const SceneObject* r : roots)
    if (r) walk(*r);

  SaveIds ids;
  std::vector<std::string> objectIds;
  for (const SceneObject* o : order) {
    objectIds.push_back(ids.Assign(*o));
    for (const auto& c : o->components())
      if (Saveable(*c, *o)) ids.Assign(*c, objectIds.back());
  }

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
    oj["position"] = FieldKind<Vec3>::Save(t.localPosition(), ids);
    oj["rotation"] = FieldKind<Quat>::Save(t.localRotation(), ids);
    oj["scale"] = FieldKind<Vec3>::Save(t.localScale(), ids);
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
      cj["fields"] = c->type().desc.SaveFields(dynamic_cast<const void*>(c.get()), ids);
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

}  // namespace tf
