#pragma once
// Where the autoplay bot's moves go: into the input system, as a platform's events do, or, with
// an output set, to the output instead, each with the name of the object it aims at (empty for
// a bare point). The web page performs them as real touches, so its test plays what the bot
// plays.
#include <functional>
#include <string_view>

#include "engine/input/InputSystem.h"

namespace tf {

using BotOutput = std::function<void(const PointerEvent& move, std::string_view target)>;

inline void EmitBotMove(InputSystem& in, const BotOutput& output, const PointerEvent& move,
                        std::string_view target = {}) {
  if (output) {
    output(move, target);
  } else {
    in.Feed(move);
  }
}

}  // namespace tf
