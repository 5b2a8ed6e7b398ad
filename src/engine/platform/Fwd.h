#pragma once
// Forward declarations of the platform backends.
namespace tf {

enum class Key;
enum class GraphicsApi;
class KeyState;
struct WindowConfig;
class PlatformWindow;
class SdlWindow;
class HeadlessWindow;
class SdlInputTranslator;
class WebWindow;
class WebInputTranslator;
class FramePacer;

}  // namespace tf
