// Layers by name and index, as scene data and ray masks use them.
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"

namespace tf {
namespace {

// Names one user layer and checks lookups both ways, then the masks and the reset. The name table
// is static, so resetting at both ends keeps names from passing between tests.
TEST(Layers, BuiltInAndUserLayersByNameAndIndex) {
  Layers::ResetUserLayers();
  EXPECT_TRUE(Layers::SetUserLayerName(8, "Painting"));
  EXPECT_FALSE(Layers::SetUserLayerName(2, "Mine")) << "built-in layers keep their names";
  EXPECT_FALSE(Layers::SetUserLayerName(32, "Far"));
  // The lookup is case-sensitive, so "default" misses, and "Mine" is absent because naming layer 2
  // was refused above.
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}, {"Painting", 8}, {"Mine", -1},
               {"", -1},       {"default", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Layers::NameToLayer(c.name), c.index) << c.name;
    if (c.index >= 0) {
      EXPECT_EQ(Layers::LayerToName(c.index), c.name);
    }
  }
  EXPECT_EQ(Layers::LayerToName(40), "");
  EXPECT_EQ(Layers::kDefaultRaycast & Layers::Mask(2), 0u);
  EXPECT_NE(Layers::kDefaultRaycast & Layers::Mask(8), 0u);
  Layers::ResetUserLayers();
  EXPECT_EQ(Layers::NameToLayer("Painting"), -1);
}

}  // namespace
}  // namespace tf
