#include "paint/Settings.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

std::weak_ptr<const Settings> Settings::self;

void Settings::Describe(TypeBuilder<Settings>&) {}

}  // namespace tf
