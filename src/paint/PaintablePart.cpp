#include "paint/PaintablePart.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "paint/KeptPaint.h"
#include "paint/Settings.h"

namespace tf {

void PaintablePart::Describe(TypeBuilder<PaintablePart>& b) {
  b.Field("brushScale", &PaintablePart::brushScale)
      .Field("virtualCamera", &PaintablePart::virtualCamera);
}

void PaintablePart::Awake() {
  const std::optional<RenderTextureDescriptor> format = Settings::GetSDFBufferSettings();
  if (!format) {
    // A published record without a usable template has said so once for every part.
    if (!Settings::self.lock()) {
      Log::Error("PaintablePart \"{}\": no paint buffer format, so the part cannot be painted",
                 name());
    }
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
  // A device that cannot make it has said why; the part then stays unpainted, like a part
  // without a format.
  if (RenderDevice::Current() && !buffer->Create()) return;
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
  // paint, baked. The storage is freed at once when the part's object itself goes.
  if (paintSDFBuffer_) {
    if (ObjectGoing()) {
      paintSDFBuffer_->Release();
    } else {
      BakeForDisplay();
    }
  }
  paintSDFBuffer_.reset();
}

void PaintablePart::BakeForDisplay() {
  RenderTexture& buffer = *paintSDFBuffer_;
  RenderDevice* device = RenderDevice::Current();
  KeptPaint* kept = KeptPaint::Find(scene());
  // Paint from a saved game is baked as the part's own would be; the buffer, never painted, is
  // not read.
  KeptPaint::Image given;
  const bool fromSave = kept && kept->Take(object(), given) && given.width > 0 &&
                        given.height > 0 &&
                        given.rgba.size() == static_cast<size_t>(given.width) * given.height * 4;
  int width = buffer.width(), height = buffer.height();
  std::vector<uint8_t> texels;
  if (fromSave) {
    width = given.width;
    height = given.height;
    texels = std::move(given.rgba);
  } else {
    if (!device || !buffer.IsCreated()) return;
    // A shelf full of toys would otherwise keep every part's half-float buffer and its sampling
    // copy (2 MB for a 256x256 part). The field read back in 8 bits draws the same edge: the
    // cover ramps over several texels, so a step of 1/255 moves it by a hundredth of a texel.
    device->SetRenderTarget(&buffer);
    const bool read = device->ReadPixels(0, 0, width, height, texels);
    device->SetRenderTarget(RenderTexture::active().get());
    if (!read) {
      Log::Warning("PaintablePart \"{}\": its paint buffer could not be read back, so it is kept",
                   name());
      return;
    }
  }
  // A part never painted holds one value everywhere, which one texel shows the same.
  const bool uniform =
      texels.size() <= 4 || std::equal(texels.begin() + 4, texels.end(), texels.begin());
  std::shared_ptr<Texture2D> baked =
      uniform ? std::make_shared<Texture2D>(1, 1) : std::make_shared<Texture2D>(width, height);
  if (uniform) {
    std::copy_n(texels.begin(), std::min<size_t>(texels.size(), 4), baked->mutablePixels().begin());
  } else {
    baked->mutablePixels() = std::move(texels);
  }
  baked->name = name() + " paint";
  baked->filterMode = buffer.filterMode;
  baked->wrapMode = buffer.wrapMode;
  // Nothing reads the baked paint back, unless the game keeps it for a save: once on the device
  // it needs no copy in memory.
  const bool keep = kept && kept->keep;
  if (!keep) baked->KeepOnDeviceOnly();
  baked->Apply();
  if (device) baked->DeviceId(*device);

  if (Renderer* renderer = GetComponent<Renderer>()) {
    for (const std::shared_ptr<Material>& material : renderer->sharedMaterials) {
      if (!material) continue;
      std::vector<ShaderPropertyId> showing;
      for (const Material::TextureValue& t : material->textures())
        if (t.value == paintSDFBuffer_) showing.push_back(t.id);
      for (ShaderPropertyId id : showing)
        material->SetTexture(id, baked);
    }
  }
  // Paint from a saved game keeps the PNG it was read from: it needs no encoding to be saved.
  const bool sameSize = baked->width() == given.width && baked->height() == given.height;
  if (keep) kept->Keep(object(), baked, fromSave && sameSize ? given.png : nullptr);
  buffer.Release();
}

bool PaintablePart::ObjectGoing() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (t->object().destroyRequested()) return true;
  return false;
}

}  // namespace tf
