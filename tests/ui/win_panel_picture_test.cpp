// The win panel of the game's scene as the player sees it on a landscape and a portrait
// screen: a headless run shows the panel, and the frames read back have the stars filling one
// after another and then all gold, the Replay and Done buttons with their labels and icons in
// place inside the screen, and the screen shaded behind the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameStatics.h"
#include "support/ScreenPicture.h"
#include "support/TestDir.h"
#include "ui/GUIManager.h"
#include "ui/PanelWin.h"
#include "ui/StarControl.h"
#include "ui/StarsManager.h"
#include "vfx/VFXFullscreen.h"

namespace tf {
namespace {

// Gold: a warm, bright colour, red above green well above blue.
bool IsGold(Color c) {
  return c.r > 0.8f && c.g > 0.35f && c.g < c.r && c.b < 0.55f * c.g;
}

float Brightness(Color c) {
  return (c.r + c.g + c.b) / 3.0f;
}

class WinPanelPictureTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  WinPanelPictureTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~WinPanelPictureTest() override { ResetGameStatics(); }
};

// The panel is shown on this frame, once the camera has settled on the unpack stage and its
// frame has had the full-screen effect; the shots are one while the second star fills (1.4 s
// later: 0.5 s wait, 1/3 s slide, then about 0.57 s of filling), one once the intro is over,
// and one a frame later with the effect hidden.
constexpr uint64_t kShowFrame = 400;
constexpr uint64_t kFillingFrame = kShowFrame + 84;
constexpr uint64_t kRestFrame = kShowFrame + 330;
constexpr uint64_t kUnshadedFrame = kRestFrame + 1;

TEST_P(WinPanelPictureTest, ShowsTheStarsFillingAndTheButtonsOnScreen) {
  const Vec2 size = GetParam().size;
  const std::string dir = FreshTestDir("tf_win_panel_").string();
  GameOptions options;
  options.headless = true;
  options.width = static_cast<int>(size.x);
  options.height = static_cast<int>(size.y);
  options.screenshots = dir;
  options.frames = static_cast<int>(kUnshadedFrame);
  options.screenshotFrames = {kFillingFrame, kRestFrame, kUnshadedFrame};
  GameRunner runner(options);
  ASSERT_TRUE(runner.Start());

  while (Time::frameCount() < kShowFrame - 1)
    ASSERT_TRUE(runner.RunFrame());
  ASSERT_NE(VFXFullscreen::material, nullptr) << "the unpack frame has not had the effect yet";
  PanelWin* panel = GUIManager::EnableWin(true);
  ASSERT_NE(panel, nullptr);
  while (Time::frameCount() < kRestFrame)
    ASSERT_TRUE(runner.RunFrame());
  EXPECT_TRUE(VFXFullscreen::image->object().activeSelf());
  EXPECT_EQ(VFXFullscreen::material->shader()->path(), "shaders/vfx_winburst.json");
  VFXFullscreen::SetEnable(false);
  ASSERT_TRUE(runner.RunFrame());

  auto shot = [&](uint64_t frame) { return dir + "/frame_" + std::to_string(frame) + ".png"; };
  Picture filling, rest, unshaded;
  ASSERT_TRUE(LoadPicture(shot(kUnshadedFrame), unshaded)) << shot(kUnshadedFrame);
  ASSERT_TRUE(LoadPicture(shot(kFillingFrame), filling)) << shot(kFillingFrame);
  ASSERT_TRUE(LoadPicture(shot(kRestFrame), rest)) << shot(kRestFrame);
  ASSERT_EQ(rest.width, options.width);

  StarsManager* row = panel->stars.get();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->stars.size(), 4u);
  std::array<Vec2, 4> at{};
  for (size_t i = 0; i < 4; ++i) {
    StarControl* star = row->stars[i].get();
    ASSERT_NE(star, nullptr);
    at[i] = ScreenOf(star->transform());
    EXPECT_TRUE(at[i].x > 60 && at[i].x < size.x - 60 && at[i].y > 60 && at[i].y < size.y - 60)
        << star->name();
  }
  // While the second star fills, the first is gold and the last still empty; at rest all
  // four are gold.
  EXPECT_TRUE(IsGold(filling.At(at[0]))) << Describe(filling.At(at[0]));
  EXPECT_FALSE(IsGold(filling.At(at[3]))) << Describe(filling.At(at[3]));
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(IsGold(rest.At(at[i]))) << "star " << i << " shows " << Describe(rest.At(at[i]));
  // The stars stand in a row, left to right.
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_GT(at[i].x, at[i - 1].x + 100);
    EXPECT_FLOAT_EQ(at[i].y, at[0].y);
  }

  // The effect behind the panel shades the screen's corners.
  for (const Vec2 corner : {Vec2(4, 4), Vec2(size.x - 4, 4), Vec2(4, size.y - 4)}) {
    EXPECT_LT(Brightness(rest.At(corner)), Brightness(unshaded.At(corner)) - 0.1f)
        << "corner " << corner.x << ", " << corner.y;
  }

  // Both buttons at rest are on screen below the stars, in their colour, each with a label
  // and an icon.
  struct Expected {
    const ButtonRef* ref;
    const char* label;
  };
  for (const Expected& e : {Expected{&panel->replay, "Replay"}, Expected{&panel->done, "Done"}}) {
    Button* button = e.ref->button.get();
    ASSERT_NE(button, nullptr);
    const auto corners = button->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0.0f) << e.label;
    EXPECT_LE(corners[2].x, size.x) << e.label;
    EXPECT_GE(corners[0].y, 0.0f) << e.label;
    EXPECT_LT(corners[2].y, at[0].y - 95.0f) << e.label;
    const Vec2 beside{corners[2].x - 12, (corners[0].y + corners[1].y) * 0.5f};
    const Color want = button->GetComponent<Image>()->color;
    const Color got = rest.At(beside);
    EXPECT_NEAR(got.r, want.r, 0.08f) << e.label << " shows " << Describe(got);
    EXPECT_NEAR(got.g, want.g, 0.08f) << e.label << " shows " << Describe(got);
    EXPECT_NEAR(got.b, want.b, 0.08f) << e.label << " shows " << Describe(got);
    const Text* text = button->object().GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr) << e.label;
    EXPECT_EQ(text->text, e.label);
    bool hasIcon = false;
    for (Image* image : button->object().GetComponentsInChildren<Image>())
      hasIcon = hasIcon || (image != button->GetComponent<Image>() && image->sprite);
    EXPECT_TRUE(hasIcon) << e.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WinPanelPictureTest,
                         ::testing::Values(ScreenSize{"Landscape", {1280, 720}},
                                           ScreenSize{"Portrait", {720, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
