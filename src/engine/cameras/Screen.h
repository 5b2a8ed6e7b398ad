#pragma once
// Screen: the size of the game's drawable area in pixels and its pixel density, kept by the
// current scene (CurrentContext(), Context.h), so every engine starts from 1280 x 720 at 96 dpi.
// The app sets it when the window (or the offscreen surface of a headless run) is made and whenever
// it changes size. Game code reads it statically; with no scene at all it reads the defaults and
// refuses changes.
namespace tf {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 96.0f;

  static int width();
  static int height();
  static float dpi();

  // Sizes below one pixel are refused with an error; the previous size stays.
  static void SetResolution(int width, int height);
  // A non-positive density is refused with an error.
  static void SetDpi(float dpi);
};

}  // namespace tf
