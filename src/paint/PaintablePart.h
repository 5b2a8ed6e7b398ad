#pragma once
// PaintablePart: sits on each paintable sub-part of a painted model (the object that also
// carries the part's mesh renderer and mesh collider).
#include "engine/scene/Component.h"

namespace tf {

class PaintablePart : public Component {};

}  // namespace tf
