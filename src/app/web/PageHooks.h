#pragma once
// What the web page can ask the running game, for its tests and for anyone at the browser's
// console: the objects a name starts with, where each is on the canvas, and whether it can be
// tapped. The page calls these through Module.ccall (see assets of the page, index.html);
// answers are JSON text, valid until the next call.
#include <string>

#include "app/game/Autoplay.h"

namespace tf {

class GameRunner;

// The runner the hooks read; null stops them answering.
void SetPageHookRunner(GameRunner* runner);

// A JSON array, one entry per active object whose name starts with prefix and that the main
// camera sees in front of it:
//   [{"name": "Pin Body 1", "x": 312.5, "y": 140.25, "tappable": true}, ...]
// x and y are CSS pixels from the canvas's top-left corner, where the main camera sees the
// object (its collider's middle); tappable: it has an enabled collider. Scene order.
std::string DescribeObjectsForPage(const std::string& prefix);

// The bot's output for a page that performs its moves as touches: each move goes to
// Module.onBotMove as JSON,
//   {"kind": "down", "x": 310.5, "y": 141, "frame": 250, "target": "Pin Body 1",
//    "targetX": 312.5, "targetY": 140.25}
// kind: down, move, up or cancel; x, y: CSS pixels from the canvas's top-left; target, targetX,
// targetY: the object aimed at and where the camera saw it in that frame (absent when none),
// so the page can follow the object if it moves before the touch arrives.
Autoplay::Output BotMovesToPage();

}  // namespace tf
