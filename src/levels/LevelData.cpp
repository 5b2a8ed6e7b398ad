#include "levels/LevelData.h"

#include <string>

#include "assembly/ToyPartsAssembly.h"
#include "engine/data/Json.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderAssets.h"

namespace tf {

namespace {
using Stage = LevelData::Stage;

struct StageName {
  Stage flag;
  const char* name;
};
constexpr StageName kStageNames[] = {
    {Stage::Unpack, "Unpack"}, {Stage::Assemble, "Assemble"}, {Stage::Paint, "Paint"}};
constexpr int32_t kNamedBits = 1 | 2 | 4;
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
  if (j.is_number_integer()) {
    int32_t mask = 0;
    if (!FieldKind<int32_t>::Load(j, mask, ctx, p)) return false;
    v = static_cast<Stage>(mask);
    return true;
  }
  if (!j.is_array()) {
    return ctx.Fail(
        p, std::string("expected an array of stage names or an integer, got ") + JsonKindName(j));
  }
  int32_t mask = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const StageName* found = nullptr;
    if (e.is_string()) {
      for (const StageName& s : kStageNames)
        if (e.get_ref<const std::string&>() == s.name) found = &s;
    }
    if (!found) {
      return ctx.Fail(
          JsonChild(p, i),
          "expected one of the stage names Unpack, Assemble, Paint, got " +
              (e.is_string() ? "\"" + e.get<std::string>() + "\"" : std::string(JsonKindName(e))));
    }
    mask |= static_cast<int32_t>(found->flag);
  }
  v = static_cast<Stage>(mask);
  return true;
}

void FieldKind<Stage>::Save(Stage v, SaveContext&, Json& out) {
  const int32_t mask = static_cast<int32_t>(v);
  if ((mask & ~kNamedBits) != 0) {
    out = mask;  // -1 and other masks stay numbers
    return;
  }
  out = Json::array();
  for (const StageName& s : kStageNames)
    if (LevelData::HasStage(v, s.flag)) out.push_back(std::string(s.name));
}

}  // namespace tf
