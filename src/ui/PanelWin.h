#pragma once
// PanelWin: the win panel shown when the player declares the painted toy done. It is shown and
// hidden through its scene object's active flag.
#include "engine/scene/Component.h"

namespace tf {

class PanelWin : public Component {};

}  // namespace tf
