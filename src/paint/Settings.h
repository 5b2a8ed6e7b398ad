#pragma once
// Settings: the painting settings record prepared with the scene. It holds the template render
// texture whose format every paint buffer copies. A record publishes itself in `self` when it
// is loaded, and the level flow publishes its own at start-up (Init), before any paint buffer is
// made; everything that makes paint buffers reads the published one.
#include <memory>
#include <optional>

#include "engine/data/RecordRef.h"
#include "engine/render/RenderTexture.h"
#include "engine/types/TypeDesc.h"

namespace tf {

struct Settings {
  // A template only (it never gets storage): its descriptor is the format of every paint buffer.
  std::shared_ptr<RenderTexture> paintSDFBufferPrefab;

  // The published record; empty until one is published or once it has been released.
  static std::weak_ptr<const Settings> self;

  static void Describe(TypeBuilder<Settings>& b);

  // Makes record the published one.
  static void Init(const RecordRef<Settings>& record) { self = record; }
  // A copy of the published template's descriptor; empty (with a logged error) when no record
  // is published or the published one has no template.
  static std::optional<RenderTextureDescriptor> GetSDFBufferSettings();
};

}  // namespace tf
