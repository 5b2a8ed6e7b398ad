#include "unpack/ToyPack.h"

#include "core/Log.h"
#include "engine/scene/SceneObject.h"
#include "unpack/ToyPartsFrame.h"

namespace tf {

void ToyPack::Describe(TypeBuilder<ToyPack>& b) {
  b.Field("frame", &ToyPack::frame);
}

void ToyPack::Initialize(Ref<ToyPartsFrame> newFrame) {
  if (!newFrame) {
    Log::Error("ToyPack: no frame to unpack (Initialize)");
    return;
  }
  frame = newFrame;
  frame->object().SetActive(false);
  // The intro routine that plays the pack and switches the frame on starts here.
}

}  // namespace tf
