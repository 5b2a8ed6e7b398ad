/*
 * Binds the keepProgress switch to its name in scene data.
 */
#include "flow/SaveProgress.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void SaveProgress::Describe(TypeBuilder<SaveProgress>& b) {
  b.Field("keepProgress", &SaveProgress::keepProgress);
}

}  // namespace tf
