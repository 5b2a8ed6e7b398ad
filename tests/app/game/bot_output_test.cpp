// The bot's moves through an output, as the web page takes them to perform as real touches: a
// headless run of the game whose bot hands every move to the test, which feeds it back in the
// way the page's touches arrive. The robot is unpacked and assembled that way, every press names
// what it aims at, and the slides to the stand are bare points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/Autoplay.h"
#include "app/game/GameRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Context.h"
#include "engine/scene/Scene.h"
#include "support/GameStatics.h"

namespace tf {
namespace {

TEST(BotOutput, TheRobotIsUnpackedAndAssembledByMovesRelayedFromTheOutput) {
  RegisterAllComponents();
  ResetGameStatics();
  {
    GameOptions options;
    options.headless = true;
    // The unpacking ends near 10 s, the assembly near 30 s; the bot's first painting move comes
    // near 32.4 s.
    options.frames = 1920;
    options.width = 320;
    options.height = 180;
    options.autoplay = true;
    struct Move {
      PointerEvent::Kind kind;
      std::string target;
      bool targetIsActive;
    };
    std::vector<Move> moves;
    GameRunner runner(options);
    runner.SetAutoplayOutput([&](const PointerEvent& move, std::string_view target) {
      const Scene* scene = CurrentContext().scene;
      moves.push_back({move.kind, std::string(target),
                       !target.empty() && scene && scene->Find(target) != nullptr});
      InputSystem::Of(runner.engine()).Feed(move);
    });
    ASSERT_TRUE(runner.Start());
    ASSERT_EQ(runner.Run(), 0);
    ASSERT_NE(runner.autoplay(), nullptr);
    EXPECT_EQ(runner.autoplay()->finishedStages(),
              (std::vector<std::string>{"Unpack", "Assemble"}));
    EXPECT_GT(runner.autoplay()->assembly().drags(), 0);

    int pinPresses = 0, partPresses = 0, slides = 0;
    for (const Move& m : moves) {
      if (m.kind == PointerEvent::Kind::Down) {
        EXPECT_TRUE(m.targetIsActive) << "a press aims at an object on screen: " << m.target;
        ++(m.target.rfind("Pin ", 0) == 0 ? pinPresses : partPresses);
      } else if (m.kind == PointerEvent::Kind::Move && m.target.empty()) {
        ++slides;
      }
    }
    EXPECT_GE(pinPresses, 10) << "one press per pin of the robot frame";
    EXPECT_EQ(partPresses, runner.autoplay()->assembly().drags());
    EXPECT_GT(slides, partPresses) << "each drag slides over several frames";
  }
  ResetGameStatics();
}

}  // namespace
}  // namespace tf
