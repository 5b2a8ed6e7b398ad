// The assembly stage as the game's scene sets it up: the manager is wired to its effects and
// part material, the effects name properties that the part shader declares, and the attach
// burst is a short one that stops, so each instance is cleaned up.
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "assembly/AssemblyManager.h"
#include "assembly/AssemblyVFX.h"
#include "core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/loop/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace tf {
namespace {

TEST(AssemblyAssetsTest, TheGameScenesManagerDrivesPropertiesItsPartShaderDeclares) {
  RegisterAllComponents();
  const AssetStore assets(DefaultAssetsRoot());
  LogCapture log;
  Engine engine;
  const LoadResult r = LoadSceneFile(engine.scene(), assets, "scenes/game.json");
  ASSERT_TRUE(r.ok) << r.error;
  AssemblyManager* manager = engine.scene().FindObjectOfType<AssemblyManager>(true);
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->enabled()) << "the level flow enables it for the assembly stage";
  EXPECT_GE(manager->groupSize, 2);
  ASSERT_TRUE(manager->assemblyVFX);
  const AssemblyVFX& vfx = *manager->assemblyVFX;

  ASSERT_TRUE(manager->material);
  const Material& part = *manager->material;
  EXPECT_TRUE(part.HasProperty("_Color"));
  EXPECT_TRUE(part.HasProperty(vfx.highlightColorName)) << vfx.highlightColorName;
  EXPECT_TRUE(part.HasProperty(vfx.highlightPropName)) << vfx.highlightPropName;
  EXPECT_EQ(part.GetFloat(vfx.highlightPropName), 0.0f) << "no glow until an effect writes it";
  EXPECT_GE(vfx.highlightColors.size(), 2u) << "the move's and the wobble's";

  ASSERT_TRUE(vfx.attachPartctls);
  const ParticleSystem* burst = vfx.attachPartctls.get()->GetComponent<ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->loop) << "a looping burst would never be cleaned up";
  EXPECT_FALSE(burst->playOnAwake) << "each burst starts when its turn comes";
  EXPECT_FALSE(burst->bursts.empty());
  EXPECT_LE(burst->duration, 2.0f);
  ASSERT_TRUE(burst->material);
  EXPECT_EQ(burst->material->shader()->name(), "Toyforge/Particles");
}

}  // namespace
}  // namespace tf
