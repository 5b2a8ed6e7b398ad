#include "paint/PaintablePart.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneObject.h"
#include "paint/Settings.h"

namespace tf {

void PaintablePart::Describe(TypeBuilder<PaintablePart>& b) {
  b.Field("brushScale", &PaintablePart::brushScale)
      .Field("virtualCamera", &PaintablePart::virtualCamera);
}

void PaintablePart::Awake() {
  const std::optional<RenderTextureDescriptor> format = Settings::GetSDFBufferSettings();
  if (!format) {
    Log::Error("PaintablePart \"{}\": no paint buffer format, so the part cannot be painted",
               name());
    return;
  }
  MeshRenderer* renderer = GetComponent<MeshRenderer>();

  auto buffer = std::make_shared<RenderTexture>(*format);
  buffer->name = name() + " paint buffer";
  // The field is read between texels, and paint never runs over the edge of the texture.
  buffer->filterMode = FilterMode::Bilinear;
  buffer->wrapMode = TextureWrapMode::Clamp;
  // Storage now, so the first painting frame does not pay for it. Without a device (tools,
  // behaviour tests) the storage is made when a device first draws with the buffer.
  if (RenderDevice::Current()) buffer->Create();
  paintSDFBuffer_ = buffer;

  if (!renderer) {
    Log::Warning("PaintablePart \"{}\": no mesh renderer to show the paint buffer", name());
    return;
  }
  if (std::shared_ptr<Material> own = renderer->material()) {
    own->SetMainTexture(paintSDFBuffer_);
  } else {
    Log::Warning("PaintablePart \"{}\": its mesh renderer has no material", name());
  }
}

void PaintablePart::OnDestroy() {
  // A finished toy loses its paint components when it goes on display but keeps showing its
  // paint: the materials that draw the buffer keep it. Its storage is freed at once only when
  // the part's object itself goes.
  if (paintSDFBuffer_ && ObjectGoing()) paintSDFBuffer_->Release();
  paintSDFBuffer_.reset();
}

bool PaintablePart::ObjectGoing() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (t->object().destroyRequested()) return true;
  return false;
}

}  // namespace tf
