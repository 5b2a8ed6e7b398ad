// A saved game with all six toys on display, every part of each painted with a few strokes of
// different colours (52 parts of 256x256): the time the save's text takes to make (the first
// save of a run encodes every part's paint, later ones reuse it), to write atomically and to
// read back (as the game does at start), and its size (counter "bytes"). Saves are written
// when a level ends and when the window closes, and read once at start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game/SaveGame.h"
#include "core/Vec.h"

namespace tf {
namespace {

constexpr int kSide = 256;

// Paint as the generator leaves it after strokes: cover (the signed distance to the paint's
// edge, 0.5 on it, over a band of 4 texels each side) and the colour of the paint on top, or of
// the nearest paint just outside it.
SaveRecord::Image Painted(uint32_t seed) {
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  auto unit = [&] { return static_cast<float>(next() % 10000) / 10000.0f; };
  struct Stroke {
    Vec2 a, b;
    float radius;
    uint8_t colour[3];
  };
  std::vector<Stroke> strokes(3 + next() % 5);
  for (Stroke& s : strokes) {
    s.a = {unit(), unit()};
    s.b = {unit(), unit()};
    s.radius = 0.04f + 0.08f * unit();
    for (uint8_t& c : s.colour)
      c = static_cast<uint8_t>(next() % 8 * 36);
  }
  const float band = 4.0f / kSide;
  SaveRecord::Image image{kSide, kSide, {}, std::make_shared<std::string>()};
  image.rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const Vec2 p{(x + 0.5f) / kSide, (y + 0.5f) / kSide};
      float cover = 0.0f;
      const uint8_t* colour = nullptr;
      for (const Stroke& s : strokes) {
        const Vec2 ab = s.b - s.a;
        const float t =
            std::clamp(glm::dot(p - s.a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        const float d = glm::length(p - s.a - ab * t) - s.radius;
        const float c = std::clamp(0.5f - 0.5f * d / band, 0.0f, 1.0f);
        if (c >= 0.5f || (cover < 0.5f && c > cover)) colour = s.colour;
        cover = std::max(cover, c);
      }
      uint8_t* px = &image.rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      px[0] = static_cast<uint8_t>(std::lround(cover * 255.0f));
      for (int i = 0; i < 3; ++i)
        px[i + 1] = colour ? colour[i] : 0;
    }
  }
  return image;
}

struct SixToys {
  SaveGameFacts facts;
  SaveRecord record;
};

const SixToys& Game() {
  static const SixToys game = [] {
    SixToys g;
    g.facts.levelCount = 6;
    g.facts.paintWidth = g.facts.paintHeight = kSide;
    g.record.level = 6;
    g.record.money = 123456;
    g.record.income = 30;
    const std::pair<const char*, int> toys[] = {{"Robot", 8}, {"Duck", 8},   {"Rocket", 7},
                                                {"Car", 10},  {"Train", 12}, {"Boat", 7}};
    uint32_t seed = 1;
    for (const auto& [toy, parts] : toys) {
      g.facts.toys.insert(toy);
      g.record.shelves.push_back(toy);
      for (int i = 0; i < parts; ++i) {
        const std::string part = "Part " + std::to_string(i);
        g.facts.parts[toy].insert(part);
        g.record.paint[toy][part] = Painted(seed++);
      }
    }
    return g;
  }();
  return game;
}

// The first save of a run, every part's paint encoded (its PNG is kept with it after).
void BM_FirstSaveTextSixPaintedToys(benchmark::State& state) {
  const SixToys& game = Game();
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [toy, parts] : game.record.paint)
      for (const auto& [part, image] : parts)
        image.png->clear();
    state.ResumeTiming();
    const std::string text = SaveRecordText(game.record);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstSaveTextSixPaintedToys)->Unit(benchmark::kMillisecond);

// Later saves: the paint of the toys on display is encoded already.
void BM_SaveTextSixPaintedToys(benchmark::State& state) {
  const SixToys& game = Game();
  size_t bytes = SaveRecordText(game.record).size();
  for (auto _ : state) {
    const std::string text = SaveRecordText(game.record);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveTextSixPaintedToys)->Unit(benchmark::kMillisecond);

void BM_WriteSaveSixPaintedToys(benchmark::State& state) {
  const SixToys& game = Game();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "tf_bench_save" / "save.json";
  std::string error;
  for (auto _ : state)
    if (!WriteSaveFile(path, game.record, error)) state.SkipWithError(error.c_str());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_WriteSaveSixPaintedToys)->Unit(benchmark::kMillisecond);

void BM_ReadSaveSixPaintedToys(benchmark::State& state) {
  const SixToys& game = Game();
  const std::string text = SaveRecordText(game.record);
  for (auto _ : state) {
    SaveRecord read;
    std::string reason;
    if (!ParseSaveRecord(text, game.facts, read, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(read.paint.size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSaveSixPaintedToys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
