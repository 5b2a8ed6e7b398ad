#include "paint/PanelPainting.h"

#include "engine/data/TypeBuilder.h"

namespace tf {

void PanelPainting::Describe(TypeBuilder<PanelPainting>& b) {
  b.Field("doneMode", &PanelPainting::doneMode);
}

}  // namespace tf
