// The settings panel of the game scene, as a player uses it: the gear opens it, game time stands
// still while it is open (the clock, the shop's income, an SDK cover ending meanwhile), presses
// on it never reach the toy behind it, each toggle switches the engine's own switch and shows
// it, and closing lets time run and presses reach the game again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/Registration.h"
#include "app/game/GameRunner.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Haptics.h"
#include "engine/cameras/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/OfflineSocialSdk.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "shop/ToyShop.h"
#include "support/GameStatics.h"
#include "ui/SettingsPanel.h"
#include "unpack/ToyPin.h"

namespace tf {
namespace {

class SettingsPanelTest : public ::testing::Test {
 protected:
  SettingsPanelTest() {
    RegisterAllComponents();
    ResetGameStatics();
  }
  ~SettingsPanelTest() override { ResetGameStatics(); }

  static GameOptions Options(bool autoplay) {
    GameOptions options;  // the game's own scene
    options.headless = true;
    options.autoplay = autoplay;
    options.width = 640;
    options.height = 360;
    return options;
  }

  // The centre of an interface element on screen, in pixels.
  static Vec2 CentreOf(SceneObject& o) {
    const auto c = o.GetComponent<RectTransform>()->GetWorldCorners();
    return Vec2{(c[0] + c[2]) * 0.5f};
  }
  static Vec2 CentreOf(Scene& scene, const char* name) {
    SceneObject* o = scene.Find(name);
    EXPECT_NE(o, nullptr) << name << " is not shown";
    return o ? CentreOf(*o) : Vec2{-1.0f};
  }

  // A press at `at`, held for a frame, released where it began; checks is run on the frame the
  // press is held.
  template <typename Held>
  static void Tap(GameRunner& runner, Vec2 at, Held held) {
    InputSystem& in = InputSystem::Of(runner.engine());
    in.Feed({PointerEvent::Kind::Move, PointerEvent::Source::Mouse, 0, at});
    in.Feed({PointerEvent::Kind::Down, PointerEvent::Source::Mouse, 0, at});
    ASSERT_TRUE(runner.RunFrame());
    ASSERT_TRUE(runner.RunFrame());
    held();
    in.Feed({PointerEvent::Kind::Up, PointerEvent::Source::Mouse, 0, at});
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(runner.RunFrame());
  }
  static void Tap(GameRunner& runner, Vec2 at) {
    Tap(runner, at, [] {});
  }

  static void RunFrames(GameRunner& runner, int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(runner.RunFrame());
  }

  // Where a pin of the unpacking frame can be tapped, and the pin; null when none is ready.
  static ToyPin* TappablePin(Scene& scene, Vec2& at) {
    const Camera* cam = Camera::main();
    if (!cam) return nullptr;
    for (ToyPin* pin : scene.FindObjectsOfType<ToyPin>()) {
      const Collider* c = pin->GetComponent<Collider>();
      if (!pin->started() || !c || !c->enabled()) continue;
      const Vec3 p = cam->WorldToScreenPoint(c->bounds().center);
      if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > 640 || p.y > 360) continue;
      at = Vec2{p.x, p.y};
      return pin;
    }
    return nullptr;
  }
};

TEST_F(SettingsPanelTest, TheGearOpensItTimeStandsStillAndItsPressesStayOffTheToy) {
  GameRunner runner(Options(false));
  ASSERT_TRUE(runner.Start());
  Scene& scene = runner.engine().scene();
  auto* sound = dynamic_cast<NullAudioDevice*>(runner.audio().device());
  ASSERT_NE(sound, nullptr);
  SettingsPanel* settings = scene.FindObjectOfType<SettingsPanel>(true);
  ASSERT_NE(settings, nullptr);
  SceneObject* panel = settings->panel.get();
  ASSERT_NE(panel, nullptr);
  const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  ASSERT_NE(flow, nullptr);
  Vec2 pinAt{0.0f};
  for (int i = 0; i < 600 && !(flow->flowState() == GameManager::FlowState::Unpack &&
                               TappablePin(scene, pinAt));
       ++i)
    ASSERT_TRUE(runner.RunFrame());
  ToyPin* pin = TappablePin(scene, pinAt);
  ASSERT_NE(pin, nullptr) << "the unpacking frame shows a pin";
  EXPECT_FALSE(panel->activeSelf()) << "the panel starts closed";

  Tap(runner, CentreOf(scene, "Settings Button"));
  ASSERT_TRUE(panel->activeInHierarchy()) << "the gear opens the panel";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double before = Time::timeAsDouble();
  RunFrames(runner, 60);
  EXPECT_EQ(Time::timeAsDouble(), before) << "game time stands still while the panel is open";

  // The social SDK covering and uncovering the game meanwhile does not restart time.
  auto* sdk = dynamic_cast<OfflineSocialSdk*>(&Sdk::Social());
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(sdk->hasHideCallback());
  sdk->CoverGame();
  sdk->UncoverGame();
  RunFrames(runner, 10);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Time::timeAsDouble(), before);

  // A press over the pin lands on the panel: the game reads no pointer and the pin stays.
  const int pinTaps = sound->started(Effect::PinTap);
  Tap(runner, pinAt, [] {
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the game reads no press while the panel is open";
    EXPECT_TRUE(Input::touches().empty());
  });
  EXPECT_TRUE(pin->GetComponent<Collider>()->enabled()) << "the pin behind the panel was tapped";
  EXPECT_EQ(sound->started(Effect::PinTap), pinTaps);

  // Each toggle switches its engine switch, shows it, and switches back.
  AudioSystem& audio = runner.audio();
  HapticsSystem& haptics = runner.haptics();
  struct Row {
    const char* toggle;
    const char* label;
    bool (*on)(AudioSystem&, HapticsSystem&);
  };
  const Row rows[] = {
      {"Sound Toggle", "Sound", [](AudioSystem& a, HapticsSystem&) { return a.soundOn(); }},
      {"Music Toggle", "Music", [](AudioSystem& a, HapticsSystem&) { return a.musicOn(); }},
      {"Haptics Toggle", "Haptics", [](AudioSystem&, HapticsSystem& h) { return h.on(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.toggle);
    SceneObject* toggle = scene.Find(row.toggle);
    ASSERT_NE(toggle, nullptr);
    const Text* text = toggle->GetComponentInChildren<Text>();
    const Graphic* look = toggle->GetComponent<Graphic>();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(row.on(audio, haptics));
    EXPECT_EQ(text->text, std::string(row.label) + " on");
    EXPECT_EQ(look->color, settings->onColor);
    Tap(runner, CentreOf(*toggle));
    EXPECT_FALSE(row.on(audio, haptics));
    EXPECT_EQ(text->text, std::string(row.label) + " off");
    EXPECT_EQ(look->color, settings->offColor);
    EXPECT_TRUE(panel->activeInHierarchy()) << "a toggle leaves the panel open";
  }
  EXPECT_FALSE(audio.muted()) << "the toggles are not the mute key";
  // Sound and music off: the null device hears nothing, a button's click included, and the
  // music loop has stopped.
  const int heard = sound->totalStarted();
  EXPECT_FALSE(sound->looping(kMusicVoice));
  Tap(runner, CentreOf(scene, "Haptics Toggle"));
  EXPECT_TRUE(haptics.on());
  EXPECT_EQ(sound->totalStarted(), heard) << "a click with the sound off is silent";
  Tap(runner, CentreOf(scene, "Music Toggle"));
  EXPECT_TRUE(audio.musicOn());
  Effect loop{};
  EXPECT_TRUE(sound->looping(kMusicVoice, &loop)) << "the music comes back with its toggle";
  EXPECT_EQ(loop, Effect::Music);
  Tap(runner, CentreOf(scene, "Sound Toggle"));
  EXPECT_TRUE(audio.soundOn());
  const int clicks = sound->started(Effect::Button);
  Tap(runner, CentreOf(scene, "Sound Toggle"));
  EXPECT_EQ(sound->started(Effect::Button), clicks + 1) << "with the sound on a click is heard";
  Tap(runner, CentreOf(scene, "Sound Toggle"));
  EXPECT_TRUE(audio.soundOn());
  EXPECT_EQ(Time::timeAsDouble(), before) << "no toggle lets time run";

  // Closing lets time run again and presses reach the game.
  Tap(runner, CentreOf(scene, "Settings Close"));
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  const double closedAt = Time::timeAsDouble();
  RunFrames(runner, 30);
  EXPECT_NEAR(Time::timeAsDouble() - closedAt, 0.5, 1e-6);
  ASSERT_EQ(TappablePin(scene, pinAt), pin) << "the pin has not moved";
  Tap(runner, pinAt);
  EXPECT_FALSE(pin->GetComponent<Collider>()->enabled())
      << "with the panel closed the pin is tapped";
  EXPECT_EQ(sound->started(Effect::PinTap), pinTaps + 1);
}

// The bot plays the first level; in the shop, before it taps to go on, the panel is opened: the
// shop's income stands still and the bot waits, and once it is closed both go on.
TEST_F(SettingsPanelTest, TheShopsIncomeStandsStillWhileThePanelIsOpen) {
  GameRunner runner(Options(true));
  ASSERT_TRUE(runner.Start());
  Scene& scene = runner.engine().scene();
  const GameManager* flow = scene.FindObjectOfType<GameManager>(true);
  const ToyShop* shop = scene.FindObjectOfType<ToyShop>(true);
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(shop, nullptr);
  for (int i = 0; i < 6000 && flow->flowState() != GameManager::FlowState::Shop; ++i)
    ASSERT_TRUE(runner.RunFrame());
  ASSERT_EQ(flow->flowState(), GameManager::FlowState::Shop);
  ASSERT_FALSE(InputSystem::Of(runner.engine()).pointerHeld()) << "the bot is not pressing";
  Tap(runner, CentreOf(scene, "Settings Button"));
  ASSERT_NE(scene.Find("Panel Settings"), nullptr) << "the gear opens the panel";
  ASSERT_GT(shop->totalIncome, 0);
  const int money = shop->totalMoney;
  RunFrames(runner, 300);
  EXPECT_EQ(shop->totalMoney, money) << "income was paid while the panel was open";
  EXPECT_EQ(flow->flowState(), GameManager::FlowState::Shop);
  EXPECT_EQ(flow->lvlIdx, 0) << "the bot waited";

  Tap(runner, CentreOf(scene, "Settings Close"));
  for (int i = 0; i < 600 && flow->lvlIdx == 0; ++i)
    ASSERT_TRUE(runner.RunFrame());
  EXPECT_GT(shop->totalMoney, money) << "the shop earns again";
  EXPECT_EQ(flow->lvlIdx, 1) << "the bot went on to the next level";
}

}  // namespace
}  // namespace tf
