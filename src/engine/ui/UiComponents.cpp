/*
 * Ties UI component classes to string names in the registry the caller passes in, keeping no state
 * of its own.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GameInputShield.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tf {

void RegisterUiToolkitComponents(ComponentRegistry& registry) {
  // These strings are independent of the C++ identifiers: renaming a class leaves scene data
  // valid, but changing a string breaks data that uses the old name.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<Image>("Image");
  registry.Register<RawImage>("RawImage");
  registry.Register<Text>("Text");
  registry.Register<WorldText>("WorldText");
  registry.Register<Button>("Button");
  registry.Register<GridLayout>("GridLayout");
  registry.Register<GameInputShield>("GameInputShield");
}

}  // namespace tf
