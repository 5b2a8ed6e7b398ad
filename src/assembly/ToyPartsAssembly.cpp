#include "assembly/ToyPartsAssembly.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void ToyPartsSet::Part::Describe(TypeBuilder<Part>& b) {
  b.Field("prefab", &Part::prefab)
      .Field("position", &Part::position)
      .Field("rotation", &Part::rotation)
      .Field("upInGroup", &Part::upInGroup)
      .Field("parents", &Part::parents)
      .Field("parentIds", &Part::parentIds)
      .Field("childsId", &Part::childsId)
      .Field("isValid", &Part::isValid);
}

void ToyPartsAssembly::Describe(TypeBuilder<ToyPartsAssembly>& b) {
  b.Field("parts", &ToyPartsAssembly::parts)
      .Field("rootIdx", &ToyPartsAssembly::rootIdx)
      .Field("order", &ToyPartsAssembly::order)
      .Field("origin", &ToyPartsAssembly::origin)
      .Field("rotation", &ToyPartsAssembly::rotation);
}

}  // namespace tf
