#pragma once
// ScreenshotUtils: a marker placed in the scene for screenshot tooling; it has no fields and
// no behaviour of its own.
#include "engine/scene/Component.h"

namespace tf {

class ScreenshotUtils : public Component {};

}  // namespace tf
