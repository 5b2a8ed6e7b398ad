#pragma once
// LevelData: one level's record, prepared with the scene and only read by the game. Its stage
// flags name which of the first three stages the level has; the shop always follows painting.
//
// In scene data `stages` is an array of flag names (["Unpack", "Paint"]) or the integer mask
// (-1, every bit set, is every stage; 0 is none). A record that does not set it plays every
// stage.
#include <cstdint>
#include <memory>
#include <vector>

#include "assembly/Fwd.h"
#include "core/Vec.h"
#include "engine/data/RecordRef.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Fwd.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct LevelData {
  // A set of flags over a 32-bit signed integer.
  enum class Stage : int32_t { Unpack = 1, Assemble = 2, Paint = 4 };

  RecordRef<ToyPartsAssembly> partsAssembly;  // the toy's parts layout
  std::vector<TemplateRef> frames;            // ToyPartsFrame templates, played in order
  TemplateRef paintable;                      // the model the player paints
  std::vector<TemplateRef> noPaint;           // not read by the game
  std::shared_ptr<Texture> blueprint;         // main texture of the flow's blueprint material
  Vec3 paintingDonePos{0, 0, 0};              // where the model stands when painting is done
  int32_t moneyAdd = 0;                       // added once when the toy is placed in the shop
  int32_t incomePerSec = 0;                   // what the toy adds to the shop's income
  Stage stages = static_cast<Stage>(-1);      // every stage unless set

  static void Describe(TypeBuilder<LevelData>& b);

  bool Has(Stage flag) const { return HasStage(stages, flag); }
  static constexpr bool HasStage(Stage set, Stage flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
  }
};

constexpr LevelData::Stage operator|(LevelData::Stage a, LevelData::Stage b) {
  return static_cast<LevelData::Stage>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// `stages` in scene data: an array of flag names or the integer mask.
template <>
struct FieldKind<LevelData::Stage> {
  static bool Load(const Json& j, LevelData::Stage& v, LoadContext& ctx, const std::string& p);
  static void Save(LevelData::Stage v, SaveContext& ctx, Json& out);
};

}  // namespace tf
