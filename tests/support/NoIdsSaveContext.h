#pragma once
// NoIdsSaveContext: the save context for saving a field that refers to no scene object, as an
// asset field does: every object, component and template id saves as null.
#include "engine/types/DataContext.h"

namespace tf {

struct NoIdsSaveContext : SaveContext {
  Json ObjectId(HandleId) override { return nullptr; }
  Json ComponentId(HandleId) override { return nullptr; }
  Json TemplateOf(HandleId) override { return nullptr; }
};

}  // namespace tf
