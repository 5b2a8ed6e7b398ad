#pragma once
// Effects: the game's sounds, every one synthesised in code (no sound files). Each effect has a
// name scene data uses (SoundCues) and the trace shows; Synthesise makes its samples, mono
// 16-bit at kSampleRate. The loops (the paint stroke and the music) are made to repeat without
// a click where they wrap.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tf {

enum class Effect : uint8_t {
  PinTap,
  PartFree,
  PickUp,
  Attach,
  Refuse,
  PaintLoop,
  Palette,
  Star,
  Button,
  PackOpen,
  Coins,
  Jingle,
  Music,
  Count
};

constexpr int kEffectCount = static_cast<int>(Effect::Count);
constexpr int kSampleRate = 22050;

// "pin", "fall", "pickup", "attach", "refuse", "paint", "palette", "star", "button", "pack",
// "coins", "jingle", "music".
std::string_view EffectName(Effect effect);
std::optional<Effect> EffectNamed(std::string_view name);
// Whether the effect repeats until stopped (the paint stroke, the music).
bool EffectLoops(Effect effect);
// The names of all effects, comma-separated, for messages.
std::string_view EffectNameList();

// The effect's samples; the same every time.
std::vector<int16_t> Synthesise(Effect effect);

}  // namespace tf
