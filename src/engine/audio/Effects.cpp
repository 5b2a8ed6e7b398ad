#include "engine/audio/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/random/RandomStream.h"

namespace tf {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

constexpr std::array<std::string_view, kEffectCount> kNames = {
    "pin",  "fall",   "pickup", "attach", "refuse", "paint", "palette",
    "star", "button", "pack",   "coins",  "jingle", "music"};

size_t Samples(float seconds) {
  return static_cast<size_t>(seconds * static_cast<float>(kSampleRate));
}

// A buffer of floats in [-1, 1] that effects add voices into.
struct Mix {
  std::vector<float> s;
  explicit Mix(float seconds) : s(Samples(seconds), 0.0f) {}

  // A tone from `at` for `length` seconds whose frequency glides from f0 to f1, with a quick
  // attack and an exponential decay (decay: the time constant in seconds), plus `overtone` of
  // its octave for brightness.
  void Tone(float at, float length, float f0, float f1, float gain, float decay,
            float overtone = 0.0f, float attack = 0.004f) {
    const size_t start = Samples(at);
    const size_t n = std::min(Samples(length), s.size() > start ? s.size() - start : 0);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      const float k = static_cast<float>(i) / static_cast<float>(n);
      const float f = f0 + (f1 - f0) * k;
      phase += kTwoPi * f / kSampleRate;
      if (phase > kTwoPi) phase -= kTwoPi;
      const float env =
          std::min(1.0f, t / attack) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.005f);
      s[start + i] += gain * env * (std::sin(phase) + overtone * std::sin(2.0f * phase));
    }
  }

  // Low-passed noise (a one-pole filter at `cutoff` Hz) under an envelope shaped by `shape`
  // (0 to 1 over the burst).
  template <typename Shape>
  void Noise(float at, float length, float cutoff, float gain, uint64_t seed, Shape shape) {
    RandomStream random(seed);
    const size_t start = Samples(at);
    const size_t n = std::min(Samples(length), s.size() > start ? s.size() - start : 0);
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate);
    float y = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      y += a * (random.Range(-1.0f, 1.0f) - y);
      s[start + i] += gain * shape(static_cast<float>(i) / static_cast<float>(n)) * y;
    }
  }

  // Folds the last `fade` seconds over the start, so the buffer repeats without a seam, and
  // drops them.
  void MakeLoop(float fade) {
    const size_t n = std::min(Samples(fade), s.size() / 2);
    const size_t keep = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(n);
      s[i] = s[i] * k + s[keep + i] * (1.0f - k);
    }
    s.resize(keep);
  }

  std::vector<int16_t> ToPcm() const {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
      out[i] = static_cast<int16_t>(std::clamp(s[i], -1.0f, 1.0f) * 32000.0f);
    return out;
  }
};

float Note(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// The background loop: four bars of soft chords with a plucked line over them, 16 s at 60
// beats a minute, quiet enough to sit under the effects.
Mix Music() {
  constexpr float kBar = 4.0f;
  constexpr float kFade = 0.5f;
  Mix m(4 * kBar + kFade);
  // C major 7, A minor 7, F major 7, G 6 (semitones from A4).
  constexpr int kChords[4][4] = {
      {-9, -5, -2, 2}, {-12, -9, -5, -2}, {-16, -12, -9, -5}, {-14, -10, -7, -3}};
  constexpr int kLine[4][4] = {{3, 7, 10, 7}, {3, 0, 7, 3}, {0, 3, 8, 7}, {2, 5, 10, 2}};
  for (int bar = 0; bar < 4; ++bar) {
    const float at = static_cast<float>(bar) * kBar;
    for (int note : kChords[bar])
      m.Tone(at, kBar + kFade, Note(note), Note(note), 0.045f, 3.0f, 0.15f, 0.6f);
    for (int beat = 0; beat < 4; ++beat) {
      const float f = Note(kLine[bar][beat]);
      m.Tone(at + static_cast<float>(beat), 0.9f, f, f, 0.05f, 0.25f, 0.3f);
    }
  }
  m.MakeLoop(kFade);
  return m;
}

}  // namespace

std::string_view EffectName(Effect effect) {
  const auto i = static_cast<size_t>(effect);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<Effect> EffectNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Effect>(i);
  return std::nullopt;
}

bool EffectLoops(Effect effect) {
  return effect == Effect::PaintLoop || effect == Effect::Music;
}

std::string_view EffectNameList() {
  return "pin, fall, pickup, attach, refuse, paint, palette, star, button, pack, coins, jingle, "
         "music";
}

std::vector<int16_t> Synthesise(Effect effect) {
  switch (effect) {
    case Effect::PinTap: {  // a short wooden pop
      Mix m(0.12f);
      m.Tone(0.0f, 0.12f, 1500.0f, 800.0f, 0.55f, 0.03f, 0.3f, 0.001f);
      m.Noise(0.0f, 0.02f, 4000.0f, 0.25f, 1, [](float k) { return 1.0f - k; });
      return m.ToPcm();
    }
    case Effect::PartFree: {  // a falling whistle
      Mix m(0.45f);
      m.Tone(0.0f, 0.45f, 900.0f, 280.0f, 0.35f, 0.2f, 0.2f, 0.01f);
      return m.ToPcm();
    }
    case Effect::PickUp: {  // a rising blip
      Mix m(0.1f);
      m.Tone(0.0f, 0.1f, 480.0f, 820.0f, 0.4f, 0.05f, 0.25f);
      return m.ToPcm();
    }
    case Effect::Attach: {  // a snap and a bright double tone
      Mix m(0.25f);
      m.Noise(0.0f, 0.015f, 6000.0f, 0.5f, 2, [](float k) { return 1.0f - k; });
      m.Tone(0.005f, 0.24f, 660.0f, 660.0f, 0.3f, 0.07f, 0.2f, 0.001f);
      m.Tone(0.05f, 0.2f, 990.0f, 990.0f, 0.25f, 0.06f, 0.1f, 0.001f);
      return m.ToPcm();
    }
    case Effect::Refuse: {  // two low, dull pulses
      Mix m(0.3f);
      m.Tone(0.0f, 0.12f, 200.0f, 170.0f, 0.45f, 0.06f, 0.6f);
      m.Tone(0.14f, 0.15f, 180.0f, 150.0f, 0.45f, 0.07f, 0.6f);
      return m.ToPcm();
    }
    case Effect::PaintLoop: {  // soft brushing noise that swells and settles twice a second
      constexpr float kFade = 0.1f;
      Mix m(1.0f + kFade);
      m.Noise(0.0f, 1.0f + kFade, 1800.0f, 0.35f, 3,
              [](float k) { return 0.7f + 0.3f * std::sin(kTwoPi * 2.2f * k); });
      m.MakeLoop(kFade);
      return m.ToPcm();
    }
    case Effect::Palette: {  // a bubbly plip
      Mix m(0.12f);
      m.Tone(0.0f, 0.12f, 700.0f, 1150.0f, 0.4f, 0.04f, 0.1f);
      return m.ToPcm();
    }
    case Effect::Star: {  // a bell-like chime
      Mix m(0.7f);
      m.Tone(0.0f, 0.7f, 1318.5f, 1318.5f, 0.3f, 0.25f, 0.2f, 0.002f);
      m.Tone(0.0f, 0.7f, 1975.5f, 1975.5f, 0.15f, 0.15f, 0.0f, 0.002f);
      m.Tone(0.0f, 0.4f, 3951.0f, 3951.0f, 0.06f, 0.06f, 0.0f, 0.002f);
      return m.ToPcm();
    }
    case Effect::Button: {  // a light click
      Mix m(0.05f);
      m.Tone(0.0f, 0.05f, 1100.0f, 900.0f, 0.4f, 0.012f, 0.2f, 0.0005f);
      return m.ToPcm();
    }
    case Effect::PackOpen: {  // a whoosh that ends in a pop
      Mix m(0.5f);
      m.Noise(0.0f, 0.4f, 1200.0f, 0.5f, 4, [](float k) { return std::sin(kPi * k) * k; });
      m.Tone(0.36f, 0.14f, 700.0f, 1200.0f, 0.35f, 0.04f, 0.2f, 0.001f);
      return m.ToPcm();
    }
    case Effect::Coins: {  // two quick metallic pings
      Mix m(0.4f);
      for (float at : {0.0f, 0.08f}) {
        m.Tone(at, 0.3f, 1975.5f, 1975.5f, 0.2f, 0.08f, 0.0f, 0.001f);
        m.Tone(at, 0.3f, 2637.0f, 2637.0f, 0.15f, 0.06f, 0.0f, 0.001f);
      }
      return m.ToPcm();
    }
    case Effect::Jingle: {  // a rising arpeggio, C E G C, the last note held
      Mix m(1.1f);
      constexpr int kNotes[4] = {3, 7, 10, 15};
      for (int i = 0; i < 4; ++i) {
        const float f = Note(kNotes[i]);
        const float at = 0.12f * static_cast<float>(i);
        m.Tone(at, i == 3 ? 0.75f : 0.2f, f, f, 0.3f, i == 3 ? 0.3f : 0.1f, 0.3f);
        m.Tone(at, i == 3 ? 0.75f : 0.2f, 2.0f * f, 2.0f * f, 0.06f, 0.08f);
      }
      return m.ToPcm();
    }
    case Effect::Music:
      return Music().ToPcm();
    case Effect::Count:
      break;
  }
  return {};
}

}  // namespace tf
