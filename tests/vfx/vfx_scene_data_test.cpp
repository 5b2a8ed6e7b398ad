// The effects as scene data names them: component names, the bundle record with its shader
// asset, field defaults, and the panel playing its first element from a loaded scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Registration.h"
#include "engine/data/RecordRef.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeBuilder.h"
#include "engine/loop/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "vfx/VFXFullscreen.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf {
namespace {

// Fields refer to other components by id. The panel names tap.vfx before that object appears in
// the text, so references can point forward. The light's 2 sits on the Light component, and
// VFXLight gets no value of its own.
constexpr const char* kScene = R"({
  "objects": [
    {"id": "canvas", "name": "Canvas", "components": [
      {"type": "RectTransform", "id": "canvas.rt"},
      {"type": "Canvas", "id": "canvas.c"}]},
    {"id": "fs", "name": "Fullscreen", "parent": "canvas", "components": [
      {"type": "RectTransform", "id": "fs.rt"},
      {"type": "RawImage", "id": "fs.img"},
      {"type": "VFXFullscreen", "id": "fs.vfx",
       "fields": {"testPos": [10, 20], "defaultShader": {"asset": "shaders/vfx_wave.json"}}}]},
    {"id": "panel", "name": "VFX Panel", "parent": "canvas", "components": [
      {"type": "RectTransform", "id": "panel.rt"},
      {"type": "VFXPanel", "id": "panel.vfx",
       "fields": {"elements": ["tap.vfx"], "testPos": [30, 40]}}]},
    {"id": "tap", "name": "Tap", "parent": "panel", "components": [
      {"type": "RectTransform", "id": "tap.rt"},
      {"type": "Image", "id": "tap.img"},
      {"type": "VFXElement", "id": "tap.vfx", "fields": {"image": "tap.img"}}]},
    {"id": "light", "name": "FX Light", "components": [
      {"type": "Light", "id": "light.l", "fields": {"intensity": 2}},
      {"type": "VFXLight", "id": "light.vfx"}]}
  ]
})";

class VFXSceneDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // The scene text names components by type, so those names have to be registered before
    // anything is loaded.
    RegisterAllComponents();
    AttachUi(engine);
  }
  void TearDown() override { Reset(); }
  // Loading fills these statics, so they are emptied on both sides of a test; the count of one
  // light below depends on it.
  static void Reset() {
    VFXPanel::self.Reset();
    VFXFullscreen::image.Reset();
    VFXFullscreen::material.reset();
    VFXLights::Lights().clear();
  }

  Engine engine;
  // Opened on the project's real asset folder, because the scene refers to the wave shader by its
  // path.
  AssetStore assets{std::filesystem::path(TF_ASSETS_DIR)};
};

TEST_F(VFXSceneDataTest, DefaultsAreThoseTheDesignersExpect) {
  EXPECT_EQ(VFXElement().paramName, "Progress");
  EXPECT_FALSE(VFXLight::blocked);
  // Built without any scene data, so this shows what a record holds when its fields are left out.
  const VFXFullscreen::PropNamesSet names;
  EXPECT_TRUE(names.position.empty() && names.progress.empty() && names.ranges.empty());
}

TEST_F(VFXSceneDataTest, RecordsAreRegisteredUnderTheirNestedNames) {
  // Looked up by C++ type, then checked for the name scene data uses, with a dot between the outer
  // and the nested type.
  const RecordType* bundle = RecordRegistry::Get().Find(typeid(VFXFullscreen::ShaderBundle));
  const RecordType* names = RecordRegistry::Get().Find(typeid(VFXFullscreen::PropNamesSet));
  ASSERT_NE(bundle, nullptr);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(bundle->name, "VFXFullscreen.ShaderBundle");
  EXPECT_EQ(names->name, "VFXFullscreen.PropNamesSet");
  const TypeDesc& d = ValueRecordDesc<VFXFullscreen::PropNamesSet>();
  // Stops the test on a wrong count, because the loop below indexes five fields.
  ASSERT_EQ(d.fields.size(), 5u);
  // The order is checked as well as the names, so moving a field in the description fails here.
  const char* order[] = {"position", "progress", "mainColor", "ranges", "colors"};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(d.fields[i].name, order[i]);
}

TEST_F(VFXSceneDataTest, LoadedSceneWiresTheEffects) {
  const LoadResult r = LoadSceneText(engine.scene(), assets, kScene, "scenes/vfx.json");
  // Stops with the loader's own message, since the checks below would use components that are not
  // there.
  ASSERT_TRUE(r.ok) << r.error;
  // The image and the list of lights are filled by loading alone, before any frame has run.
  ASSERT_TRUE(VFXFullscreen::image);
  EXPECT_EQ(VFXFullscreen::image->object().name(), "Fullscreen");
  ASSERT_EQ(VFXLights::Lights().size(), 1u);

  // The panel publishes itself and the light takes over its intensity on the first frame, so both
  // are checked after it.
  engine.Step();
  ASSERT_TRUE(VFXPanel::self);
  ASSERT_EQ(VFXPanel::self->elements.size(), 1u);
  EXPECT_EQ(VFXPanel::self->elements[0]->object().name(), "Tap");
  // Comes from the panel's testPos of [30, 40], which shows that the first frame placed the
  // element the scene text refers to.
  EXPECT_EQ(VFXPanel::self->elements[0]->transform().position(), Vec3(30.0f, 40.0f, 0.0f));
  VFXLight* light = VFXLights::Lights()[0].get();
  // Taken from the Light component's field; the object is then switched off until something lights
  // it.
  EXPECT_EQ(light->intensity, 2.0f);
  EXPECT_FALSE(light->object().activeSelf());
}

}  // namespace
}  // namespace tf
