/*
 * Runs one full update on a temporary UiFrame, whose lists are dropped on return.
 */
#include "engine/ui/UiLayout.h"

#include "engine/ui/UiFrame.h"

namespace tf {

void LayoutUi(Scene& scene, bool raiseSizeEvents) {
  UiFrame frame;
  frame.Update(scene, raiseSizeEvents);
}

}  // namespace tf
