/*
 * Binds the single relatedGo field to its name in scene data.
 */
#include "flow/GORelation.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void GORelation::Describe(TypeBuilder<GORelation>& b) {
  b.Field("relatedGo", &GORelation::relatedGo);
}

}  // namespace tf
