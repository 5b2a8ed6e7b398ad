/*
 * Copies the paint buffers' format out of the published settings record, giving an empty result
 * and a logged error when the record or its template is missing.
 */
#include "paint/Settings.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderTextureData.h"

namespace tf {

std::weak_ptr<const Settings> Settings::self;

void Settings::Describe(TypeBuilder<Settings>& b) {
  b.Field("paintSDFBufferPrefab", &Settings::paintSDFBufferPrefab);
}

std::optional<RenderTextureDescriptor> Settings::GetSDFBufferSettings() {
  // self doesn't own the record, so this lock keeps it alive until the descriptor has been copied
  // out.
  const std::shared_ptr<const Settings> settings = self.lock();
  if (!settings) {
    Log::Error("Settings: no settings record is published (GetSDFBufferSettings)");
    return std::nullopt;
  }
  if (!settings->paintSDFBufferPrefab) {
    Log::Error("Settings {}: paintSDFBufferPrefab is not set (GetSDFBufferSettings)",
               RecordPathOf(settings.get()));
    return std::nullopt;
  }
  return settings->paintSDFBufferPrefab->descriptor();
}

}  // namespace tf
