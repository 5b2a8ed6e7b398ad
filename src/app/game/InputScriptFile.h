#pragma once
// Scripted pointer input for QA runs (`toyforge --input FILE`):
//
//   {"steps": [
//     {"frame": 30, "action": "press", "object": "Pin 1"},
//     {"frame": 32, "action": "move", "at": [640, 300]},
//     {"frame": 34, "action": "release", "at": [640, 300], "device": "touch", "finger": 0}
//   ]}
//
// action: press, move, release or cancel. A step aims at "at" (pixels, origin bottom-left) or
// at the object named by "object" (a name or a path "a/b"; where the main camera sees it).
// device: "mouse" (default) or "touch"; finger: the touch id (default 0).
//
// action "cover" with "frames": N has the social SDK cover the game for N frames (see
// SdkCoverScript); it takes no "at" or "object".
#include <string>
#include <string_view>

#include "app/game/SdkCoverScript.h"
#include "engine/input/InputScript.h"

namespace tf {

// Fills script (pointer steps) and covers (cover steps) from JSON text; on bad input returns
// false with a one-line error naming the file and the JSON path.
bool ParseInputScript(std::string_view text, std::string_view fileName, InputScript& script,
                      SdkCoverScript& covers, std::string& error);
bool LoadInputScriptFile(const std::string& path, InputScript& script, SdkCoverScript& covers,
                         std::string& error);

}  // namespace tf
