#include "unpack/ToyPartsFrame.h"

namespace tf {

void ToyPartsFrame::Describe(TypeBuilder<ToyPartsFrame>& b) {
  b.Field("onComplete", &ToyPartsFrame::onComplete);
}

}  // namespace tf
