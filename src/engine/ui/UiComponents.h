#pragma once
// Names the UI toolkit's components for scene data.
namespace tf {
class ComponentRegistry;
// Canvas, RectTransform, CanvasGroup, Image, RawImage, Text, WorldText and Button.
void RegisterUiToolkitComponents(ComponentRegistry& registry);
}  // namespace tf
