/*
 * Registers the filter's single field under its scene data name.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) {
  b.Field("mesh", &MeshFilter::mesh);
}

}  // namespace tf
