/*
 * Hands out the paint-buffer format from whichever settings record is published at the moment of
 * the call. Problem is the single test of a record, shared by the editing check and by play, so
 * both give the same reason.
 */
#include "paint/Settings.h"

#include "core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/RenderTextureData.h"

namespace tf {

// Weak, so publishing does not keep a record alive; its owner must hold it for as long as buffers
// are made.
std::weak_ptr<const Settings> Settings::self;
std::weak_ptr<const Settings> Settings::reported_;

void Settings::Describe(TypeBuilder<Settings>& b) {
  b.Field("paintSDFBufferPrefab", &Settings::paintSDFBufferPrefab);
}

std::string Settings::Problem() const {
  if (!paintSDFBufferPrefab) {
    return "/fields/paintSDFBufferPrefab: the paint-buffer template is null, so no part can "
           "ever be painted";
  }
  return {};
}

void Settings::OnValidate() {
  if (const std::string problem = Problem(); !problem.empty()) Log::Error("{}", problem);
}

std::optional<RenderTextureDescriptor> Settings::GetSDFBufferSettings() {
  // The lock keeps the record alive until the descriptor has been copied out.
  const std::shared_ptr<const Settings> settings = self.lock();
  if (!settings) {
    Log::Error("Settings: no settings record is published (GetSDFBufferSettings)");
    return std::nullopt;
  }
  if (const std::string problem = settings->Problem(); !problem.empty()) {
    // Every part asks; the record's fault is said once, as the editing tool says it.
    if (reported_.lock() != settings) {
      // Remembers the record itself, not just that something was said, so a different faulty
      // record is still reported.
      reported_ = settings;
      const std::string file = RecordPathOf(settings.get());
      Log::Error("{}{}", file.empty() ? std::string("settings record: ") : file + ": ", problem);
    }
    return std::nullopt;
  }
  return settings->paintSDFBufferPrefab->descriptor();
}

}  // namespace tf
