// A handle names the scene it was issued in: a scene refuses handles of another one. A checked
// build stops on such a use (it is a bug in the caller); an unchecked build refuses it with a
// logged line and leaves both scenes as they were.
#include <gtest/gtest.h>

#include "core/Assert.h"
#include "core/Log.h"
#include "engine/loop/Engine.h"

namespace tf {
namespace {

struct Marker : Component {};

TEST(CrossSceneHandles, EachHandleCarriesItsScene) {
  Engine a;
  Engine b;
  SceneObject* inA = a.scene().CreateObject("In A");
  Marker* marker = inA->AddComponent<Marker>();
  EXPECT_TRUE(a.scene().Owns(inA->handle()));
  EXPECT_TRUE(a.scene().Owns(marker->handle()));
  EXPECT_TRUE(a.scene().Owns(inA->transform().handle()));
  EXPECT_FALSE(b.scene().Owns(inA->handle()));
  EXPECT_FALSE(b.scene().Owns(HandleId{})) << "an empty handle is nobody's";
  EXPECT_EQ(a.scene().Resolve(Ref<Marker>(marker)), marker);
  EXPECT_EQ(a.scene().Resolve(Ref<Marker>()), nullptr);
}

class CrossSceneHandleUse : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    inA = a.scene().CreateObject("In A");
    marker = inA->AddComponent<Marker>();
  }
  Engine a;
  Engine b;
  SceneObject* inA = nullptr;
  Marker* marker = nullptr;
};

TEST_F(CrossSceneHandleUse, IsRefused) {
  const Ref<SceneObject> ref(inA);
  if constexpr (kInvariantChecksOn) {
    EXPECT_DEATH(static_cast<void>(b.scene().Resolve(ref)), "a handle of another scene");
    EXPECT_DEATH(b.scene().Destroy(inA), "a handle of another scene");
    EXPECT_DEATH(b.scene().Destroy(marker), "a handle of another scene");
    EXPECT_DEATH(b.scene().CreateObject("child", &inA->transform()), "a handle of another scene");
  } else {
    LogCapture log;
    EXPECT_EQ(b.scene().Resolve(ref), nullptr);
    b.scene().Destroy(inA);
    b.scene().Destroy(marker);
    EXPECT_EQ(b.scene().CreateObject("child", &inA->transform()), nullptr);
    a.Step();
    b.Step();
    EXPECT_TRUE(ref) << "b's refusals leave a's object in place";
    EXPECT_EQ(inA->GetComponent<Marker>(), marker);
    EXPECT_EQ(b.scene().objectCount(), 0u);
    EXPECT_TRUE(log.Contains("Refused In A: it belongs to another scene"));
  }
}

}  // namespace
}  // namespace tf
