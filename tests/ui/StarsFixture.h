#pragma once
// A row of stars for the win panel's tests: each star a raw image drawing its own material of a
// shader that declares the four star properties, under one stars manager.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/StarControl.h"
#include "ui/StarsManager.h"

namespace tf {

inline std::shared_ptr<Shader> StarShader() {
  std::vector<ShaderProperty> props;
  for (const char* name : {"_Completness", "_LightDir", "_LightDist", "_RaysPow"}) {
    ShaderProperty p;
    p.name = name;
    p.type = ShaderPropertyType::Float;
    props.push_back(p);
  }
  return Shader::Create("Test/Star", props, Shader::kQueueTransparent);
}

struct StarsRow {
  StarsManager* manager = nullptr;
  std::vector<StarControl*> stars;

  float Completness(size_t i) const { return Get(i, "_Completness"); }
  float LightDist(size_t i) const { return Get(i, "_LightDist"); }
  float RaysPow(size_t i) const { return Get(i, "_RaysPow"); }
  float LightDir(size_t i) const { return Get(i, "_LightDir"); }
  float Get(size_t i, const char* property) const {
    return stars[i]->image->material->GetFloat(property);
  }
};

// `count` stars under a manager on a new object under `parent`.
inline StarsRow MakeStarsRow(Scene& scene, Transform* parent, int count) {
  StarsRow row;
  SceneObject* o = CreateUiObject(scene, "Stars", parent);
  row.manager = o->AddComponent<StarsManager>();
  const std::shared_ptr<Shader> shader = StarShader();
  for (int i = 0; i < count; ++i) {
    SceneObject* s = CreateUiObject(scene, "Star " + std::to_string(i + 1), &o->transform());
    auto* raw = s->AddComponent<RawImage>();
    raw->material = Material::Create(shader);
    auto* star = s->AddComponent<StarControl>();
    star->star = shader;
    star->image = raw;
    row.stars.push_back(star);
    row.manager->stars.push_back(star);
  }
  return row;
}

}  // namespace tf
