/*
 * Describes a level record's fields for scene data and converts its stage set in both directions.
 * Load and Save share one table of flag names, so a set written by name can be read back by the
 * same names.
 */
#include "levels/LevelData.h"

#include <iterator>
#include <string>

#include "assembly/ToyPartsAssembly.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderAssets.h"

namespace tf {

namespace {
using Stage = LevelData::Stage;

// These strings are the spelling used in scene data, so changing one stops existing records that
// use it from matching.
constexpr detail::MaskBitName kStageNames[] = {{static_cast<uint32_t>(Stage::Unpack), "Unpack"},
                                               {static_cast<uint32_t>(Stage::Assemble), "Assemble"},
                                               {static_cast<uint32_t>(Stage::Paint), "Paint"}};
}  // namespace

void LevelData::Describe(TypeBuilder<LevelData>& b) {
  b.Field("partsAssembly", &LevelData::partsAssembly)
      .Field("frames", &LevelData::frames)
      .Field("paintable", &LevelData::paintable)
      .Field("noPaint", &LevelData::noPaint)
      .Field("blueprint", &LevelData::blueprint)
      .Field("paintingDonePos", &LevelData::paintingDonePos)
      .Field("moneyAdd", &LevelData::moneyAdd)
      .Field("incomePerSec", &LevelData::incomePerSec)
      .Field("stages", &LevelData::stages);
}

bool FieldKind<Stage>::Load(const Json& j, Stage& v, LoadContext& ctx, const std::string& p) {
  // Read into a local first, so a failed load leaves v as it was, which for a new record is every
  // stage.
  int32_t mask = 0;
  if (!detail::LoadNamedMask(j, kStageNames, std::size(kStageNames), "stage", mask, ctx, p)) {
    return false;
  }
  v = static_cast<Stage>(mask);
  return true;
}

void FieldKind<Stage>::Save(Stage v, SaveContext&, Json& out) {
  detail::SaveNamedMask(static_cast<int32_t>(v), kStageNames, std::size(kStageNames), out);
}

}  // namespace tf
