#pragma once
// Haptics: short vibrations at game events, one service per engine next to the audio system.
// Which events buzz and for how long is scene data (a SoundCues cue's "vibrate", in
// milliseconds); the device does the buzzing. The web page's device asks the browser
// (navigator.vibrate, where it offers it); the null device of headless runs, the desktop and
// tests feels nothing and records what it was asked. The switch (the settings panel's Haptics
// toggle) silences it: a buzz asked for while it is off reaches no device.
//
//   HapticsSystem::Of(engine).SetDevice(MakePlatformHapticsDevice());   the app
//   HapticsSystem::Current()->Buzz("assembly.attach", 25);              SoundCues, at a cue
// Nothing here allocates once the device is set.
#include <array>
#include <memory>
#include <string_view>

namespace tf {

class Engine;

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  // A vibration of milliseconds for the named event; never waits.
  virtual void Vibrate(std::string_view event, int milliseconds) = 0;
};

// Feels nothing; keeps the first kKept buzzes it was asked for (and counts every one).
class NullHapticsDevice final : public HapticsDevice {
 public:
  static constexpr size_t kKept = 512;
  static constexpr size_t kEventChars = 31;  // longer event names are cut
  struct Buzz {
    std::array<char, kEventChars + 1> event{};
    int milliseconds = 0;
    std::string_view name() const { return event.data(); }
  };

  void Vibrate(std::string_view event, int milliseconds) override;

  // Every buzz asked for so far.
  size_t total() const { return total_; }
  // The kept ones, oldest first.
  const Buzz& buzz(size_t i) const { return kept_[i]; }
  size_t kept() const { return total_ < kKept ? total_ : kKept; }
  // Kept buzzes of event.
  int count(std::string_view event) const;

 private:
  std::array<Buzz, kKept> kept_{};
  size_t total_ = 0;
};

// The platform's device: the browser's vibration on the web page, the null device elsewhere.
std::unique_ptr<HapticsDevice> MakePlatformHapticsDevice();

class HapticsSystem {
 public:
  static HapticsSystem& Of(Engine& engine);
  // The current context's engine's, or null when it has none.
  static HapticsSystem* Current();

  // Where buzzes go; none until one is set.
  void SetDevice(std::unique_ptr<HapticsDevice> device) { device_ = std::move(device); }
  HapticsDevice* device() { return device_.get(); }

  void SetOn(bool on) { on_ = on; }
  bool on() const { return on_; }

  // A vibration of milliseconds (1 or more) for event, when the switch is on.
  void Buzz(std::string_view event, int milliseconds);

 private:
  std::unique_ptr<HapticsDevice> device_;
  bool on_ = true;
};

}  // namespace tf
