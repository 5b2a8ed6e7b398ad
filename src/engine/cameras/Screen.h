#pragma once
// Screen: the size of the game's drawable area in pixels and its pixel density, kept by the
// current scene (CurrentContext(), Context.h), so every engine starts from 1280 x 720 at 96 dpi.
// The app sets it when the window (or the offscreen surface of a headless run) is made and whenever
// it changes size. Game code reads it statically; with no scene at all it reads the defaults and
// refuses changes.
//
// The safe area is the part of the screen that no notch, rounded corner or system bar covers:
// insets in pixels from each edge (all 0 unless the platform reports some). The pixel ratio is
// pixels per density-independent unit (a CSS pixel on the web): dpi / 96.
namespace tf {

struct ScreenInsets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 96.0f;

  static int width();
  static int height();
  static float dpi();
  static float pixelRatio() { return dpi() / kDefaultDpi; }
  static ScreenInsets safeInsets();

  // Sizes below one pixel are refused with an error; the previous size stays.
  static void SetResolution(int width, int height);
  // A non-positive density is refused with an error.
  static void SetDpi(float dpi);
  // Negative insets, or insets that leave no screen between them, are refused with an error.
  static void SetSafeInsets(ScreenInsets insets);
};

}  // namespace tf
