#pragma once
// A toy with two paintable parts and the scene's feedback generator, read from the scene-data
// fixture tests/data/paint/two_parts.json after a settings record (tests/data/paint/settings_*)
// has been read and so published itself. The fixture keeps the record alive for the scene.
//
//   PaintScene paint(engine, "paint/settings_half.json");
//   ASSERT_TRUE(paint.ok) << paint.error;
//   paint.buffers->SetSDFGen(generatorOfA);
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Registration.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/Json.h"
#include "paint/PaintablePart.h"
#include "paint/SDFBuffersManager.h"
#include "paint/Settings.h"

namespace tf::test {

// Reads fields the way scene data does, from files under tests/data.
class TestDataContext : public LoadContext {
 public:
  explicit TestDataContext(const AssetStore& store) : LoadContext("test"), store_(store) {}
  const AssetStore* assets() const override { return &store_; }

 private:
  const AssetStore& store_;
};

struct PaintScene {
  AssetStore store{TF_TEST_DATA_DIR};
  RecordRef<Settings> settings;
  PaintablePart* partA = nullptr;
  PaintablePart* partB = nullptr;
  SDFBuffersManager* buffers = nullptr;
  bool ok = false;
  std::string error;

  PaintScene(Engine& engine, const std::string& settingsPath) {
    RegisterAllComponents();
    TestDataContext ctx(store);
    const Json field = Json::object({{"record", settingsPath}});
    if (!FieldKind<RecordRef<Settings>>::Load(field, settings, ctx, "/settings")) {
      error = ctx.error();
      return;
    }
    const LoadResult r = LoadSceneFile(engine.scene(), store, "paint/two_parts.json");
    if (!r) {
      error = r.error;
      return;
    }
    Scene& scene = engine.scene();
    partA = Find<PaintablePart>(scene, "Toy/Part A");
    partB = Find<PaintablePart>(scene, "Toy/Part B");
    buffers = Find<SDFBuffersManager>(scene, "Paint Buffers");
    ok = partA && partB && buffers;
    if (!ok) error = "the fixture lacks its parts or its generator";
  }

  template <typename T>
  static T* Find(Scene& scene, const std::string& path) {
    SceneObject* o = scene.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace tf::test
