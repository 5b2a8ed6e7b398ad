/*
 * Registers the component with no data fields of its own.
 */
#include "engine/ui/GameInputShield.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void GameInputShield::Describe(TypeBuilder<GameInputShield>&) {}

}  // namespace tf
