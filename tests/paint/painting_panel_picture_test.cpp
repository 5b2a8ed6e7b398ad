// The painting panel of the game's scene as the player sees it on a landscape and a portrait
// screen: a headless run of the game shows the panel, and the frame read back has every palette
// cell in its own colour on the palette's strip, the marker's ring on the first cell, and both
// buttons in their places inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "paint/ColorsManager.h"
#include "paint/PaletteCell.h"
#include "paint/PanelPainting.h"
#include "support/GameStatics.h"
#include "support/ScreenPicture.h"
#include "support/TestDir.h"
#include "ui/GUIManager.h"
#include "vfx/VFXFullscreen.h"
#include "vfx/VFXLight.h"
#include "vfx/VFXLights.h"
#include "vfx/VFXPanel.h"

namespace tf {
namespace {

// Whether a pixel shows colour c shaded by a factor in 0.6..1.05 (the cells' sprites are
// lighter up-left and darker at the rim).
bool Shows(Color pixel, Color c) {
  const float k = (pixel.r + pixel.g + pixel.b) / std::max(c.r + c.g + c.b, 1e-3f);
  if (k < 0.6f || k > 1.05f) return false;
  return std::abs(pixel.r - k * c.r) < 0.08f && std::abs(pixel.g - k * c.g) < 0.08f &&
         std::abs(pixel.b - k * c.b) < 0.08f;
}

class PaintingPanelPictureTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  PaintingPanelPictureTest() {
    RegisterAllComponents();
    Reset();
  }
  ~PaintingPanelPictureTest() override { Reset(); }
  static void Reset() { ResetGameStatics(); }
};

TEST_P(PaintingPanelPictureTest, ShowsThePaletteAndTheButtonsOnScreen) {
  const Vec2 size = GetParam().size;
  const std::string dir = FreshTestDir("tf_painting_panel_").string();
  GameOptions options;
  options.headless = true;
  options.width = static_cast<int>(size.x);
  options.height = static_cast<int>(size.y);
  options.screenshots = dir;
  constexpr int kFrames = 150;
  options.frames = kFrames;
  options.screenshotFrames = {static_cast<uint64_t>(kFrames)};
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  Scene& scene = runner.engine().scene();

  runner.RunFrame();
  PanelPainting* panel = GUIManager::EnablePainting(true);
  ASSERT_NE(panel, nullptr);
  while (Time::frameCount() < kFrames)
    ASSERT_TRUE(runner.RunFrame());

  const std::string shot = dir + "/frame_" + std::to_string(kFrames) + ".png";
  Picture picture;
  ASSERT_TRUE(LoadPicture(shot, picture)) << shot;
  ASSERT_EQ(picture.width, options.width);

  // Every cell shows its own colour at its middle, inside the screen and clear of the others.
  std::vector<PaletteCell*> cells = scene.FindObjectsOfType<PaletteCell>();
  ASSERT_GE(cells.size(), 8u);
  for (PaletteCell* cell : cells) {
    const Vec2 at = ScreenOf(cell->transform());
    EXPECT_TRUE(at.x > 32 && at.x < size.x - 32 && at.y > 32 && at.y < size.y - 32) << cell->name();
    const Color c = cell->imageCell->color;
    EXPECT_TRUE(Shows(picture.At(at), c))
        << cell->name() << " shows " << Describe(picture.At(at)) << ", not " << Describe(c);
  }
  // The marker's ring is on the first cell: a light ring just outside the cell's edge.
  ColorsManager* palette = scene.FindObjectOfType<ColorsManager>();
  ASSERT_NE(palette, nullptr);
  Transform* shadow = palette->CellShadow.get();
  ASSERT_NE(shadow, nullptr);
  const Vec2 ringAt = ScreenOf(*shadow) + Vec2(0, 37);
  const Color ring = picture.At(ringAt);
  EXPECT_GT(ring.r + ring.g + ring.b, 2.4f) << "ring pixel " << Describe(ring);

  // Both buttons are on screen, near the top, in their colour beside their labels.
  for (const ButtonRef* ref : {&panel->reset, &panel->done}) {
    Button* button = ref->button.get();
    ASSERT_NE(button, nullptr);
    const auto corners = button->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0.0f) << button->name();
    EXPECT_LE(corners[2].x, size.x) << button->name();
    EXPECT_LE(corners[2].y, size.y) << button->name();
    EXPECT_GT(corners[0].y, size.y * 0.75f) << button->name();
    const Vec2 beside{corners[0].x + 14, (corners[0].y + corners[1].y) * 0.5f};
    const Color want = button->GetComponent<Image>()->color;
    EXPECT_TRUE(Shows(picture.At(beside), want))
        << button->name() << " shows " << Describe(picture.At(beside));
    EXPECT_NE(button->object().GetComponentInChildren<Text>(), nullptr) << button->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PaintingPanelPictureTest,
                         ::testing::Values(ScreenSize{"Landscape", {1280, 720}},
                                           ScreenSize{"Portrait", {720, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
