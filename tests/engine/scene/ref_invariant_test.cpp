// A component-handle invariant a checked build stops on: a handle read as a component of
// another type.
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "support/InvariantDeathTest.h"

namespace tf {
namespace {

using EngineInvariantDeathTest = InvariantDeathTest;

struct Apple : Component {};
struct Pear : Component {};

TEST_F(EngineInvariantDeathTest, RefToAComponentOfAnotherTypeStops) {
  Engine engine;
  SceneObject* o = engine.scene().CreateObject("Fruit");
  Apple* apple = o->AddComponent<Apple>();
  EXPECT_EQ(Ref<Apple>::FromId(apple->handle()).get(), apple);
  const Ref<Pear> wrong = Ref<Pear>::FromId(apple->handle());
  EXPECT_DEATH(static_cast<void>(wrong.get()), "Ref resolved to a component of another type");
}

}  // namespace
}  // namespace tf
