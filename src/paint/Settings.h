#pragma once
// Settings: the painting settings record prepared with the scene. It holds the template render
// texture whose format every paint buffer copies. A record publishes itself in `self` when it
// is loaded, and the level flow publishes its own at start-up (Init), before any paint buffer is
// made; everything that makes paint buffers reads the published one.
#include <memory>
#include <optional>
#include <string>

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

  // What keeps this record from being used as painting needs it: "/fields/...: why" (the path
  // inside the record's file), empty when nothing does. The editing tool refuses the file with
  // it (OnValidate); play says it once, with the file, and paints nothing.
  std::string Problem() const;
  void OnValidate();

  // Makes record the published one (whose fault, if it has one, is then said afresh).
  static void Init(const RecordRef<Settings>& record) {
    self = record;
    reported_.reset();
  }
  // A copy of the published template's descriptor; empty (with a logged error) when no record
  // is published or the published one has no template (said once per record, not per part).
  static std::optional<RenderTextureDescriptor> GetSDFBufferSettings();

 private:
  // The published record whose problem has been said.
  static std::weak_ptr<const Settings> reported_;
};

}  // namespace tf
