/*
 * Lets headers name these types in pointers, references and signatures without including their
 * definitions. The enums use the default underlying type, int, so they can be passed by value from
 * here on.
 */
#pragma once
// Forward declarations of the user-interface layer.
namespace tf {
struct Rect;
class RectTransform;
enum class RectAxis;
class Canvas;
enum class RenderMode;
class CanvasGroup;
class Graphic;
class Image;
class RawImage;
struct TextSettings;
class Text;
class WorldText;
enum class TextAlignment;
class Button;
class GridLayout;
enum class ButtonTransition;
struct ColorBlock;
struct PointerEventData;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;
class EventSystem;
struct UiHit;
class UiBatchBuilder;
class UiFrame;
struct UiRegistryAccess;
}  // namespace tf
